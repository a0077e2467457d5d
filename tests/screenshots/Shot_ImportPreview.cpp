// The question an import asks before it changes the list, as the user meets it: over the editor
// it was started from, centred on it. Where from, the counts, who is new, what changes. And the
// question that follows when the source no longer holds someone it gave before.
#include "EditorShotData.h"
#include "ScreenshotRegistry.h"

#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/model/AppState.h"
#include "core/model/EntryList.h"
#include "core/model/PersonUids.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/Language.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/editing/TEditForm.h"
#include "platform/ConfigStore.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using namespace natalium;

// `removal`: Oma came from this folder and her card is gone from it; the question about her.
std::unique_ptr<QWidget> ImportQuestionShot(const QString& code, bool removal)
{
    auto& data = shots::KeptEditorData();
    const std::string language = code.toStdString();
    data.entries.Reset(language == "NLD" ? std::array<std::string, 3>{"Naam", "Datum", "Leeftijd"}
                                         : std::array<std::string, 3>{"Name", "Date", "Age"});
    for (const auto& [name, date, age] :
         {std::array<const char*, 3>{"Anna Smit", "12-03-1980", " 46"},
          std::array<const char*, 3>{"Oma", "01-05-1960", " 66"},
          std::array<const char*, 3>{"Peter de Vries", "14-12-1986", " 39"}}) {
        EntryRow row{};
        row[kNameColumn] = name;
        row[kDateColumn] = date;
        row[kAgeColumn] = age;
        data.entries.InsertRow(data.entries.RowCount() - 1, row);
    }
    data.edits.ListRead();
    data.state.productName = "Natalium";
    data.state.shortDateFormat = "dd-mm-yyyy";
    data.state.personUids.Bind("uid-anna", "Anna Smit");
    data.settings.LanguageCode = language;
    const std::string origin = "/home/anna/.contacts/personal";

    ImportReading reading;
    reading.birthdays = {{"Peter de Vries", 1986, 12, 15, "uid-peter"},
                         {"Anna de Vries", 1980, 3, 12, "uid-anna"},
                         {"Oma", 1960, 5, 1, "uid-oma"},
                         {"Joe Blow", 1974, 4, 25, "uid-joe"},
                         {"Kees", 3000, 11, 2, "uid-kees"},
                         {"Lotte Bakker", 1991, 7, 8, "uid-lotte"},
                         {"Mohammed El Amrani", 1983, 9, 30, "uid-mo"},
                         {"Nina Visser", 2015, 1, 17, "uid-nina"},
                         {"Olaf Jansen", 1958, 6, 3, "uid-olaf"},
                         {"Priya Raman", 1995, 10, 21, "uid-priya"}};
    reading.unreadable = 1;
    reading.withoutBirthday = 12;
    reading.reasons = {EnNl(language, "Bad Date: '2023-02-29' is not a valid date",
                            "Bad Date: '2023-02-29' is geen geldige datum")};
    if (removal) {
        data.entries.SetCell(kIdentityColumn, 2, "id-oma");
        data.state.personUids.Put({"id-oma", "Oma", "01-05-1960", origin, "uid-oma"});
        std::erase_if(reading.birthdays, [](const ImportedBirthday& b) { return b.name == "Oma"; });
        reading.origin = origin;
        reading.complete = true;
    }
    const ImportPlan plan =
        PlanImport(data.entries, data.state.personUids, reading, "dd-mm-yyyy", language);
    const std::string caption = "Natalium - Edit"; // the editor's
    const Question question = removal ? RemoveDeletedQuestion(plan, origin, language, caption)
                                      : ImportPreviewQuestion(plan, origin, language, caption);

    // Both windows in one picture, as on a desktop: the editor with the question centred over
    // it, each under a title bar of its own (child widgets get no frame from a window manager).
    auto host = std::make_unique<QWidget>();
    host->setAutoFillBackground(true);
    host->setBackgroundRole(QPalette::Mid);
    auto* editor = new TEditForm(
        ListEditing(data.entries, data.state, data.edits, data.settings, data.controls),
        ConfigStore());
    auto* dlg = new TYesNoDlg(host.get());
    dlg->PrepareQuestion(
        nullptr, false, question.defaultYes, {}, QString::fromStdString(question.noText),
        QString::fromStdString(question.yesText), QString::fromStdString(question.message),
        QString::fromStdString(question.caption));
    constexpr int kTitle = 24;
    constexpr int kMargin = 30;
    const QSize dialogSize = dlg->size();
    const QRect editorPlace(kMargin + std::max(0, (dialogSize.width() - editor->width()) / 2),
                            kMargin + kTitle, editor->width(), 520);
    editor->setParent(host.get(), Qt::Widget);
    editor->setGeometry(editorPlace);
    // Where the question is placed on the editor it belongs to: its centre on the editor's.
    const QRect dialogPlace(
        editorPlace.center() - QPoint(dialogSize.width(), dialogSize.height()) / 2, dialogSize);
    dlg->setWindowFlags(Qt::Widget);
    // The question centres on the window it belongs to; in the picture a hidden stand-in with
    // that place holds it there (also when it centres again as it is shown).
    auto* standIn = new QWidget(host.get());
    standIn->setGeometry(dialogPlace);
    standIn->hide();
    dlg->PrepareQuestion(
        standIn, false, question.defaultYes, {}, QString::fromStdString(question.noText),
        QString::fromStdString(question.yesText), QString::fromStdString(question.message),
        QString::fromStdString(question.caption));
    dlg->setGeometry(dialogPlace);
    const auto titleBar = [&host](const QRect& window, const QString& title) {
        auto* frame = new QFrame(host.get());
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setGeometry(window.adjusted(-1, -kTitle - 1, 1, 1));
        auto* bar = new QLabel(QStringLiteral(" ") + title, host.get());
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Button);
        bar->setForegroundRole(QPalette::ButtonText);
        QFont bold = bar->font();
        bold.setBold(true);
        bar->setFont(bold);
        bar->setGeometry(window.left(), window.top() - kTitle, window.width(), kTitle);
        frame->lower();
        return bar;
    };
    titleBar(editorPlace, editor->windowTitle());
    titleBar(dialogPlace, dlg->windowTitle())->raise();
    dlg->raise();
    host->resize(std::max(editorPlace.right(), dialogPlace.right()) + kMargin,
                 std::max(editorPlace.bottom(), dialogPlace.bottom()) + kMargin);
    return host;
}

shots::Registration preview("ImportPreview",
                            [](const QString& code) { return ImportQuestionShot(code, false); });
shots::Registration removal("ImportRemoval",
                            [](const QString& code) { return ImportQuestionShot(code, true); });

} // namespace
