// The question an import asks before it changes the list: where from, the counts, the changes.
#include "ScreenshotRegistry.h"

#include "core/app/EntryList.h"
#include "core/app/PersonUids.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/support/Language.h"
#include "gui/editing/TYesNoDlg.h"

namespace {

natalium::shots::Registration preview("ImportPreview", [](const QString& code) {
    const std::string language = code.toStdString();
    natalium::EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    list.AppendRow({"Peter de Vries", "14-12-1986"});
    list.AppendRow({"Anna Smit", "12-03-1980"});
    list.AppendRow({"Oma", "01-05-1960"});
    list.AppendRow();
    natalium::PersonUids uids;
    uids.Bind("uid-anna", "Anna Smit");
    natalium::ImportReading reading;
    reading.birthdays = {{"Peter de Vries", 1986, 12, 15, "uid-peter"},
                         {"Anna de Vries", 1980, 3, 12, "uid-anna"},
                         {"Oma", 1960, 5, 1, "uid-oma"},
                         {"Joe Blow", 1974, 4, 25, "uid-joe"},
                         {"Kees", 3000, 11, 2, "uid-kees"}};
    reading.unreadable = 1;
    reading.withoutBirthday = 12;
    reading.reasons = {natalium::EnNl(language, "Bad Date: '2023-02-29' is not a valid date",
                                      "Bad Date: '2023-02-29' is geen geldige datum")};
    const natalium::ImportPlan plan =
        natalium::PlanImport(list, uids, reading, "dd-mm-yyyy", language);
    const natalium::Question question = natalium::ImportPreviewQuestion(
        plan, "/home/anna/.contacts/personal", language, "Natalium - Edit");
    auto dlg = std::make_unique<natalium::TYesNoDlg>();
    dlg->PrepareQuestion(
        QRect(100, 100, 700, 500), false, question.defaultYes, {},
        QString::fromStdString(question.noText), QString::fromStdString(question.yesText),
        QString::fromStdString(question.message), QString::fromStdString(question.caption));
    return std::unique_ptr<QWidget>(std::move(dlg));
});

} // namespace
