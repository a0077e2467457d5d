#include "core/integration/import/ImportCommand.h"

#include "core/app/QuietDialogs.h"
#include "core/app/ReminderView.h"
#include "core/editing/EditorCommands.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/support/Language.h"

namespace natalium {

bool ImportBirthdays(ImportTarget& target, UserDialogs& dialogs, const std::string& path)
{
    const std::string& code = target.languageCode;
    ImportReading reading;
    std::string error;
    if (!ReadImportFile(path, code, target.today, reading, error)) {
        dialogs.ShowError(error, target.caption);
        return false;
    }
    if (target.beforeChange)
        target.beforeChange();
    const ImportReport report =
        MergeImport(target.entries, reading, target.state.shortDateFormat, code);
    if (report.added > 0) {
        // The new rows show their ages at once, as the rows read from the file do. A date in
        // the future is told when the view is built after the editor closes.
        ReminderInputs inputs;
        inputs.today = target.today;
        inputs.shortDateFormat = target.state.shortDateFormat;
        inputs.languageCode = code;
        QuietDialogs quiet;
        ComputeDayOffsets(target.entries, inputs, quiet);
    }
    if (target.afterChange)
        target.afterChange();
    if (report.added > 0) {
        MarkListChanged(target.state);
        if (target.sort)
            target.sort();
    }
    dialogs.ShowInformation(EnNl(code, "Import of ", "Importeren van ") + path + "\n\n" +
                                ImportReportText(report, code),
                            target.caption);
    return true;
}

} // namespace natalium
