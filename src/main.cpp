// Program entry: parses the command line, prints the reminders as text when asked to or when
// there is no display, and otherwise makes sure one instance runs, creates the windows once and
// runs the event loop.
#include "core/app/CommandLine.h"
#include "core/app/ImportExportCommands.h"
#include "core/app/ProgramSession.h"
#include "core/app/SyncCommand.h"
#include "core/app/TextMode.h"
#include "core/app/WindowsEntry.h"
#include "core/integration/update/CheckUpdateCommand.h"
#include "core/integration/update/UpdateCheck.h"
#include "core/model/ProgramIdentity.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/ConfigStore.h"
#include "platform/DisplayProbe.h"
#include "platform/InstanceLock.h"
#include "platform/PrintableText.h"
#include "platform/SystemInfo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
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

// Where a window could be shown. Without QT_QPA_PLATFORM, each display the environment names
// is tried, since a name alone (a server that has gone, a socket that was never there) would
// end the program inside Qt's start-up with no reminder shown.
struct DisplayCheck {
    bool usable = false;
    bool named = false;   // DISPLAY or WAYLAND_DISPLAY is set
    std::string platform; // the one reachable platform, for Qt, when another is named too
    std::string names;    // "DISPLAY=:1, WAYLAND_DISPLAY=wayland-0", for the message
};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> QtPluginFolders()
{
    std::vector<std::string> folders;
    const std::string paths = Environment("QT_PLUGIN_PATH");
    for (std::size_t start = 0; start <= paths.size();) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos)
            end = paths.size();
        folders.push_back(paths.substr(start, end - start));
        start = end + 1;
    }
    folders.emplace_back(NATALIUM_QT_PLUGIN_DIR);
    return folders;
}

DisplayCheck CheckDisplay()
{
    using namespace natalium;
    DisplayCheck check;
    // A platform chosen explicitly (offscreen, for instance) is Qt's business alone.
    if (!Environment("QT_QPA_PLATFORM").empty()) {
        check.usable = true;
        return check;
    }
    const std::string x11 = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    check.named = !x11.empty() || !wayland.empty();
    if (!x11.empty())
        check.names = "DISPLAY=" + ReplaceControlCharacters(x11);
    if (!wayland.empty())
        check.names += (check.names.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") +
                       ReplaceControlCharacters(wayland);
    // Wayland counts only where Qt has its plugin; without it Qt would use X all the same.
    const bool waylandReachable = !wayland.empty() &&
                                  HasPlatformPlugin(QtPluginFolders(), "libqwayland") &&
                                  CanConnectWayland(wayland, Environment("XDG_RUNTIME_DIR"));
    const bool x11Reachable = CanConnectX11(x11);
    check.usable = waylandReachable || x11Reachable;
    // One reachable while the other is named: Qt is told, or it might choose the other one.
    if (x11Reachable && !waylandReachable && !wayland.empty())
        check.platform = "xcb";
    else if (waylandReachable && !x11Reachable && !x11.empty())
        check.platform = "wayland";
    return check;
}

// A session as the start-up of either mode begins it.
natalium::ProgramSession* NewSession(bool autoMode, natalium::SettingsEnvironment& environment)
{
    using namespace natalium;
    environment = SettingsEnvironment::FromSystem({});
    auto* session = new ProgramSession(ProgramFolder(), ConfigStore());
    session->Create(autoMode, SystemShortDateFormat(), environment.defaultDataFolder);
    session->SetToday(TodayFromClock());
    return session;
}

// The instance lock for an import: an open window would save its own list over the import's,
// so beside one the import is refused; another import (or a window just ending) is waited for,
// as it ends by itself. 0 when the import may go on, else the exit status, after the message.
// `--sync` takes it the same way.
int TakeInstanceForImport(natalium::InstanceLock& lock, bool sync = false)
{
    using namespace natalium;
    const std::string folder = InstanceFolder();
    const std::string lockPath = InstanceLockPath(folder);
    const std::string& code = SystemLanguageCode();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kImportLockWaitMilliseconds);
    for (;;) {
        const InstanceLock::Result result = lock.TryTake(lockPath);
        if (result == InstanceLock::Result::Taken)
            lock.WriteHolder("import");
        if (result != InstanceLock::Result::HeldElsewhere)
            return 0;
        // Only a window listens on the socket; an import never does.
        if (SocketListens(InstanceSocketPath(folder))) {
            std::fprintf(
                stderr, "%s\n",
                sync ? EnNl(code,
                            "natalium: Natalium is open, and the list may only be "
                            "changed there; close it to synchronise from the command "
                            "line. Nothing was synchronised.",
                            "natalium: Natalium is geopend, en alleen daar mag de lijst "
                            "veranderen; sluit het om vanaf de opdrachtregel te "
                            "synchroniseren. Er is niets gesynchroniseerd.")
                           .c_str()
                     : EnNl(code,
                            "natalium: Natalium is open; import the file in its editor "
                            "(Edit Birthdays, then Import...). Nothing was imported.",
                            "natalium: Natalium is geopend; importeer het bestand in de "
                            "editor (Wijzig de verjaardagen, dan Importeren...). Er is niets "
                            "ge\xc3\xafmporteerd.")
                           .c_str());
            return 1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const std::string seconds = std::to_string(kImportLockWaitMilliseconds / 1000);
            const bool import = InstanceLock::HolderRole(lockPath) == "import";
            std::fprintf(
                stderr, "%s\n",
                (import
                     ? EnNl(code,
                            "natalium: another import is busy and did not end within " + seconds +
                                " seconds. Nothing was imported; try again later.",
                            "natalium: een andere import is bezig en was niet binnen " + seconds +
                                " seconden klaar. Er is niets ge\xc3\xafmporteerd; probeer "
                                "het later opnieuw.")
                     : EnNl(code,
                            "natalium: another Natalium holds " + lockPath +
                                " and did not let go within " + seconds +
                                " seconds. Nothing was imported; try again later.",
                            "natalium: een andere Natalium houdt " + lockPath +
                                " vast en liet het niet binnen " + seconds +
                                " seconden los. Er is niets ge\xc3\xafmporteerd; probeer het "
                                "later opnieuw."))
                    .c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
    if (!commandLine.missingFile.empty()) {
        const std::string& option = commandLine.missingFile;
        std::fprintf(stderr, "%s\n%s",
                     EnNl(SystemLanguageCode(), "natalium: " + option + " needs a FILE",
                          "natalium: " + option + " heeft een BESTAND nodig")
                         .c_str(),
                     CommandLineHelp().c_str());
        return 2;
    }

    if (!commandLine.importFile.empty() || !commandLine.exportIcsFile.empty()) {
        // The import holds the instance lock while it reads, merges and saves, so that a window
        // started meanwhile waits until the import has saved. (The list itself has a lock of its
        // own in the data folder, which the import takes as well: that one also keeps apart
        // runs that do not share this runtime folder.)
        InstanceLock lock;
        if (!commandLine.importFile.empty()) {
            const int status = TakeInstanceForImport(lock);
            if (status != 0)
                return status;
        }
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(false, environment));
        if (!commandLine.importFile.empty())
            return RunImportCommand(*session, environment, commandLine.importFile, std::cout,
                                    std::cerr, kImportLockWaitMilliseconds,
                                    commandLine.removeDeleted);
        return RunExportIcsCommand(*session, environment, commandLine.exportIcsFile,
                                   static_cast<long long>(std::time(nullptr)), std::cout,
                                   std::cerr);
    }

    if (commandLine.sync) {
        // As the import: a window started meanwhile waits until the sync has saved.
        InstanceLock lock;
        if (const int status = TakeInstanceForImport(lock, true); status != 0)
            return status;
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(false, environment));
        SyncCommandOptions options;
        options.removeDeleted = commandLine.removeDeleted;
        return RunSyncCommand(*session, environment, options, &LoadAccountPassword,
                              static_cast<long long>(std::time(nullptr)), std::cout, std::cerr);
    }

    if (!commandLine.yearCalendarFile.empty() || !commandLine.nameListFile.empty())
        return WriteList(commandLine, argc, argv);

    if (commandLine.checkUpdate) {
        SettingsEnvironment environment;
        const std::unique_ptr<ProgramSession> session(NewSession(false, environment));
        session->ApplyStartupSettings(environment);
        return RunCheckUpdateCommand(UpdateEnvironmentFor(session->Store(),
                                                          session->App().programFolder,
                                                          session->LanguageCode()),
                                     std::cout);
    }

    if (commandLine.reminders)
        return RunAsText(commandLine.autoMode);
    const DisplayCheck display = CheckDisplay();
    if (!display.usable) {
        const std::string& code = SystemLanguageCode();
        return RunAsText(
            commandLine.autoMode,
            display.named
                ? EnNl(code,
                       "natalium: the display cannot be reached (" + display.names +
                           "); showing the reminders as text",
                       "natalium: het beeldscherm is niet bereikbaar (" + display.names +
                           "); de herinneringen volgen als tekst")
                : EnNl(code, "natalium: no display found; showing the reminders as text",
                       "natalium: geen beeldscherm gevonden; de herinneringen volgen als tekst"));
    }

    // Started at log-on with no birthday due: end before any window exists, so that nothing
    // flashes on the screen and the log-on is not slowed down.
    // A start that goes on hands its session to the windows, which then read neither the
    // settings, nor the words, nor the list again.
    std::unique_ptr<ProgramSession> checked;
    if (commandLine.autoMode) {
        SettingsEnvironment environment;
        checked.reset(NewSession(true, environment));
        if (checked->NothingDueQuietly(
                environment, HelpFilePathFor(checked->App().programFolder, SystemLanguageCode())))
            return 0;
    }

    const std::string module = ProgramFolder() + kWindowsModuleName;
    // A hardened build links the module with immediate binding, which wins over RTLD_LAZY; the
    // start-up benchmark shows no difference (Debian's Qt is bound at load as well). A missing
    // library fails here either way, and the text mode takes over.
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
    if (checked) {
        auto layout = reinterpret_cast<CoreLayoutEntry>(dlsym(windows, kCoreLayoutName));
        if (layout == nullptr || std::strcmp(layout(), CoreLayout()) != 0)
            checked.reset();
    }
    // The platform goes to Qt as its own argument rather than through the environment, which
    // every program opened from the windows would inherit.
    std::vector<char*> qtArguments(argv, argv + argc);
    std::string platformOption = "-platform";
    std::string platform = display.platform;
    if (!platform.empty()) {
        qtArguments.push_back(platformOption.data());
        qtArguments.push_back(platform.data());
    }
    int qtArgumentCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    return entry(&qtArgumentCount, qtArguments.data(), commandLine.autoMode ? 1 : 0,
                 &TodayFromClock, checked.release());
}
