#include "core/app/ImportExportCommands.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/OwnFiles.h"
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportLimit.h"
#include "core/model/PersonUids.h"
#include "core/support/Language.h"
#include "platform/InstanceLock.h"

#include <functional>
#include <string>

namespace natalium {
namespace {

// The list as the start-up of the windows reads it, in settings already applied; false when
// there is none.
bool ReadLoadedList(ProgramSession& session, ConsoleDialogs& dialogs, std::ostream& errors)
{
    session.RunStartupWork(dialogs);
    if (!session.App().editEnabled) {
        errors << "natalium: the birthday list could not be read\n";
        return false;
    }
    return true;
}

// The list as the windows would have it after their start-up; false when there is none.
bool LoadList(ProgramSession& session, const SettingsEnvironment& environment,
              ConsoleDialogs& dialogs, std::ostream& errors)
{
    session.ApplyStartupSettings(environment);
    return ReadLoadedList(session, dialogs, errors);
}

} // namespace

int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors,
                     int lockWaitMilliseconds)
{
    ConsoleDialogs dialogs(errors);
    session.ApplyStartupSettings(environment);
    const std::string& language = session.LanguageCode();
    // One writer of the list from the read to the save: an import or a save of another run
    // (another session, a job started without this session's runtime folder) that came between
    // them would be overwritten by this save, or overwrite it.
    InstanceLock listLock;
    if (listLock.Take(ListLockPath(session.Settings().DataFolder), lockWaitMilliseconds) ==
        InstanceLock::Result::HeldElsewhere) {
        errors << EnNl(language, "natalium: the birthday list in ",
                       "natalium: de verjaardagslijst in ")
               << session.Settings().DataFolder
               << EnNl(language,
                       " is being saved by another run of Natalium, which did not finish within " +
                           std::to_string((lockWaitMilliseconds + 999) / 1000) +
                           " seconds. Nothing was imported; try again later.",
                       " wordt bewaard door een andere Natalium, die niet binnen " +
                           std::to_string((lockWaitMilliseconds + 999) / 1000) +
                           " seconden klaar was. Er is niets ge\xc3\xafmporteerd; probeer het "
                           "later opnieuw.")
               << '\n';
        return 1;
    }
    if (!ReadLoadedList(session, dialogs, errors))
        return 1;
    ImportReading reading;
    std::string error;
    if (!ReadImportFile(file, language, session.Today(), reading, error)) {
        errors << "natalium: " << error << '\n';
        return 1;
    }
    const ImportPlan plan = PlanImport(session.entries_, session.app_.personUids, reading,
                                       session.app_.shortDateFormat, language);
    // Refused before anything changes: a save would refuse the list as well.
    if (plan.ChangesList()) {
        const std::string problem = ImportLimitProblem(session.entries_, plan, language);
        if (!problem.empty()) {
            errors << "natalium: " << problem << ' '
                   << EnNl(language, "Nothing was imported.", "Er is niets geïmporteerd.") << '\n';
            return 1;
        }
    }
    out << ImportReportText(plan, language, kWholeReport) << '\n';
    ApplyImport(session.entries_, session.app_.personUids, plan);
    if (!plan.ChangesList()) {
        // The list stays as it is on disk; only UIDs met for the first time are kept.
        if (!plan.ChangesUids() ||
            WritePersonUids(session.settings_.DataFolder, session.app_.personUids, error))
            return 0;
        errors << "natalium: " << error << '\n';
        return 1;
    }
    session.app_.dataChanged = true;
    session.app_.saveEnabled = true;
    DataFileContext context = session.DataContext(dialogs);
    context.listLocked = true;
    // What follows the saved list (the calendar file) says so when it fails; a script learns
    // it from the status, while the saved list stays saved.
    bool followed = true;
    const std::function<void()> saved = context.saved;
    context.saved = [&] {
        const int before = dialogs.MessagesShown();
        if (saved)
            saved();
        followed = dialogs.MessagesShown() == before;
    };
    if (!SpeedSaveClick(context))
        return 1;
    return followed && !context.uidsUnsaved ? 0 : 1;
}

int RunExportIcsCommand(ProgramSession& session, const SettingsEnvironment& environment,
                        const std::string& file, long long nowUtc, std::ostream& out,
                        std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    if (!LoadList(session, environment, dialogs, errors))
        return 1;
    const std::string& language = session.LanguageCode();
    const CalendarExport calendar = SessionCalendar(session);
    for (const std::string& message : calendar.unreadable)
        errors << "natalium: " << message << '\n';
    if (file == "-") {
        std::string text;
        std::string error;
        if (!IcsCalendarText(calendar.events, nowUtc, text, error)) {
            errors << "natalium: " << error << '\n';
            return 1;
        }
        out << text;
        out.flush();
        if (!out.good())
            return 1;
    } else {
        std::string error;
        if (!WriteCalendarFile(file, calendar, nowUtc, language, OwnFilePlacesOf(session), error)) {
            errors << "natalium: " << error << '\n';
            return 1;
        }
    }
    return calendar.unreadable.empty() ? 0 : 1;
}

} // namespace natalium
