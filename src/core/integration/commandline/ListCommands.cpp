/*
 * Runs the command-line import and iCalendar export on the list as the windows would load it at
 * start-up. Both go through LoadList first, report every problem on `errors` after "natalium: ",
 * and return 0 or 1 as the exit code. The import reads and plans before anything changes, checks
 * the plan against the import limit, prints the report, applies the plan, and then saves either
 * just the UIDs or the whole list. The export builds the session's calendar and writes it to
 * standard output or to a file, and unreadable dates only affect the exit code.
 */
#include "core/integration/commandline/ListCommands.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/OwnFiles.h"
#include "core/app/PersonUids.h"
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportLimit.h"
#include "core/support/Language.h"

namespace natalium {
namespace {

// The list as the windows would have it after their start-up; false when there is none.
bool LoadList(ProgramSession& session, const SettingsEnvironment& environment,
              ConsoleDialogs& dialogs, std::ostream& errors)
{
    // The settings are applied before the start-up work that reads the list; `editEnabled` still
    // being false afterwards is taken to mean the list could not be read.
    session.ApplyStartupSettings(environment);
    session.RunStartupWork(dialogs);
    if (!session.App().editEnabled) {
        errors << "natalium: the birthday list could not be read\n";
        return false;
    }
    return true;
}

} // namespace

int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    if (!LoadList(session, environment, dialogs, errors))
        return 1;
    const std::string& language = session.LanguageCode();
    ImportReading reading;
    std::string error;
    if (!ReadImportFile(file, language, session.Today(), reading, error)) {
        errors << "natalium: " << error << '\n';
        return 1;
    }
    // Only the plan is made here; `entries_` and `personUids` stay untouched until ApplyImport, so
    // every return before it leaves the session as it was loaded.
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
    // The report comes from the plan, so it is printed even when the saves below fail, and the
    // return code then tells the script.
    out << ImportReportText(plan, language, kWholeReport) << '\n';
    ApplyImport(session.entries_, session.app_.personUids, plan);
    // An unchanged list is not saved. The UID file is written only when the plan brings new UIDs;
    // with none, the command succeeds without writing anything.
    if (!plan.ChangesList()) {
        // The list stays as it is on disk; only UIDs met for the first time are kept.
        if (!plan.ChangesUids() ||
            WritePersonUids(session.settings_.DataFolder, session.app_.personUids, error))
            return 0;
        errors << "natalium: " << error << '\n';
        return 1;
    }
    // Both flags are set as an edit in the window would set them before the normal save, and the
    // exit code follows SpeedSaveClick's result.
    session.app_.dataChanged = true;
    session.app_.saveEnabled = true;
    DataFileContext context = session.DataContext(dialogs);
    return SpeedSaveClick(context) ? 0 : 1;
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
    // Rows with unreadable dates are reported but do not stop the export; they only turn the exit
    // code into 1 at the end.
    for (const std::string& message : calendar.unreadable)
        errors << "natalium: " << message << '\n';
    // "-" sends the whole text to `out`. The flush and the good() check catch a failed write, such
    // as a closed pipe. The own-files check applies only to a named file.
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
