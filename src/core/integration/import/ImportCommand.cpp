#include "core/integration/import/ImportCommand.h"

#include "core/editing/EditorCommands.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportLimit.h"
#include "core/model/ReminderView.h"
#include "core/support/Language.h"
#include "core/support/QuietDialogs.h"

namespace natalium {

Question ImportPreviewQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption)
{
    Question question;
    question.caption = caption;
    question.message = EnNl(languageCode, "Import from ", "Importeren uit ") +
                       std::string(sourceName) + ":\n\n" + ImportReportText(plan, languageCode) +
                       "\n\n" +
                       EnNl(languageCode, "Do you want to make these changes?",
                            "Wilt u deze wijzigingen aanbrengen?");
    question.yesText = EnNl(languageCode, "Yes", "Ja");
    question.noText = EnNl(languageCode, "No", "Nee");
    return question;
}

bool ImportFromSource(ImportTarget& target, UserDialogs& dialogs, const ImportSource& source)
{
    const std::string& code = target.languageCode;
    ImportReading reading;
    std::string error;
    if (!ReadSourceBirthdays(source, code, target.today, reading, error)) {
        dialogs.ShowError(error, target.caption);
        return false;
    }
    const ImportPlan plan = PlanImport(target.entries, target.state.personUids, reading,
                                       target.state.shortDateFormat, code);
    if (const std::string problem =
            plan.ChangesList() ? ImportLimitProblem(target.entries, plan, code, target.sizeLimit)
                               : std::string();
        !problem.empty()) {
        dialogs.ShowError(EnNl(code, "Import from ", "Importeren uit ") + source.displayName +
                              ":\n\n" + problem + "\n" +
                              EnNl(code, "Nothing was imported.", "Er is niets geïmporteerd."),
                          target.caption);
        return false;
    }
    if (!plan.ChangesList()) {
        ApplyImport(target.entries, target.state.personUids, plan);
        dialogs.ShowInformation(EnNl(code, "Import from ", "Importeren uit ") + source.displayName +
                                    ":\n\n" + ImportReportText(plan, code),
                                target.caption);
        return true;
    }
    if (dialogs.AskQuestion(
            ImportPreviewQuestion(plan, source.displayName, code, target.caption)) != Answer::Yes)
        return false;
    if (target.beforeChange)
        target.beforeChange();
    ApplyImport(target.entries, target.state.personUids, plan);
    // The new and changed rows show their ages at once, as the rows read from the file do. A
    // date in the future is told when the view is built after the editor closes.
    ReminderInputs inputs;
    inputs.today = target.today;
    inputs.shortDateFormat = target.state.shortDateFormat;
    inputs.languageCode = code;
    QuietDialogs quiet;
    ComputeDayOffsets(target.entries, inputs, quiet);
    if (target.afterChange)
        target.afterChange();
    MarkListChanged(target.state);
    if (target.sort)
        target.sort();
    return true;
}

bool ImportBirthdays(ImportTarget& target, UserDialogs& dialogs, const std::string& path)
{
    ImportSource source;
    std::string error;
    if (!ReadImportSource(path, target.languageCode, source, error)) {
        dialogs.ShowError(error, target.caption);
        return false;
    }
    return ImportFromSource(target, dialogs, source);
}

} // namespace natalium
