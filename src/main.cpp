// Program entry: parses the command line, prints the reminders as text when asked to or when
// there is no display, and otherwise makes sure one instance runs, creates the windows once and
// runs the event loop.
#include "core/app/CommandLine.h"
#include "core/app/ProgramIdentity.h"
#include "core/app/ProgramSession.h"
#include "core/app/TextMode.h"
#include "core/app/WindowsEntry.h"
#include "core/integration/CheckUpdateCommand.h"
#include "core/integration/ListCommands.h"
#include "core/integration/UpdateCheck.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Today's day number from the local clock.
int TodayFromClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return natalium::DayNumberFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    // A platform chosen explicitly (offscreen, for instance) needs no display server.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && *platform != '\0';
}

// A session as the start-up of either mode begins it.
natalium::ProgramSession* NewSession(bool autoMode, natalium::SettingsEnvironment& environment)
{
    using namespace natalium;
    environment = SettingsEnvironment::FromSystem({});
    auto* session = new ProgramSession(ProgramFolder(), ConfigStore());
    session->Create(autoMode, SystemShortDateFormat(), environment.defaultDataFolder);
    session->today = TodayFromClock();
    return session;
}

int RunAsText(bool autoMode, std::string note = {})
{
    using namespace natalium;
    SettingsEnvironment environment;
    // The session lives until the process ends: a list of many thousands of people is not
    // taken apart piece by piece just before the system frees it all at once.
    static ProgramSession* const session = NewSession(autoMode, environment);
    TextModeOptions options;
    options.colour = isatty(STDOUT_FILENO) != 0;
    options.note = std::move(note);
    return RunTextMode(*session, environment, options, std::cout, std::cerr);
}

// --year-calendar and --name-list: the windows module measures the text as the window does,
// on Qt's offscreen platform, so no display is needed.
int WriteList(const natalium::CommandLine& commandLine, int argc, char** argv)
{
    using namespace natalium;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string module = ProgramFolder() + kWindowsModuleName;
    void* windows = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = windows != nullptr
                     ? reinterpret_cast<WriteListEntry>(dlsym(windows, kWriteListEntryName))
                     : nullptr;
    if (entry == nullptr) {
        const char* reason = dlerror();
        std::fprintf(stderr, "natalium: the lists cannot be made (%s)\n",
                     reason != nullptr ? reason : module.c_str());
        return 1;
    }
    const bool calendar = !commandLine.yearCalendarFile.empty();
    const std::string& file = calendar ? commandLine.yearCalendarFile : commandLine.nameListFile;
    return entry(&argc, argv, calendar ? 0 : 1, file.c_str(), &TodayFromClock);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace natalium;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLine commandLine = ParseCommandLine(arguments);

    if (commandLine.help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("%s\n", MainCaption(SystemLanguageCode()).c_str());
        return 0;
    }
    if (!commandLine.unknown.empty()) {
        std::fprintf(stderr, "natalium: unknown option %s\n%s", commandLine.unknown.c_str(),
                     CommandLineHelp().c_str());
        return 2;
    }

    if (!commandLine.importFile.empty() || !commandLine.exportIcsFile.empty()) {
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(false, environment));
        if (!commandLine.importFile.empty())
            return RunImportCommand(*session, environment, commandLine.importFile, std::cout,
                                    std::cerr);
        return RunExportIcsCommand(*session, environment, commandLine.exportIcsFile,
                                   static_cast<long long>(std::time(nullptr)), std::cout,
                                   std::cerr);
    }

    if (!commandLine.yearCalendarFile.empty() || !commandLine.nameListFile.empty())
        return WriteList(commandLine, argc, argv);

    if (commandLine.checkUpdate) {
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(false, environment));
        session->ApplyStartupSettings(environment);
        return RunCheckUpdateCommand(UpdateEnvironmentFor(session->store,
                                                          session->app.programFolder,
                                                          session->LanguageCode()),
                                     std::cout);
    }

    if (commandLine.reminders || !HasDisplay()) {
        return RunAsText(commandLine.autoMode,
                         commandLine.reminders
                             ? std::string()
                             : "natalium: no display found; showing the reminders as text");
    }

    // Started at log-on with no birthday due: end before any window exists, so that nothing
    // flashes on the screen and the log-on is not slowed down.
    if (commandLine.autoMode) {
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(true, environment));
        if (session->NothingDueQuietly(
                environment, HelpFilePathFor(session->app.programFolder, SystemLanguageCode())))
            return 0;
    }

    const std::string module = ProgramFolder() + kWindowsModuleName;
    // Symbols are bound as they are first called: binding all of Qt's at once would add to
    // every start. A missing library still fails here, and the text mode takes over.
    void* windows = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    auto entry = windows != nullptr
                     ? reinterpret_cast<WindowsEntry>(dlsym(windows, kWindowsEntryName))
                     : nullptr;
    if (entry == nullptr) {
        const char* reason = dlerror();
        return RunAsText(commandLine.autoMode,
                         std::string("natalium: the windows cannot be shown (") +
                             (reason != nullptr ? reason : module.c_str()) +
                             "); showing the reminders as text");
    }
    return entry(&argc, argv, commandLine.autoMode ? 1 : 0, &TodayFromClock);
}
