// The question, input and timed message dialogs as the user meets them.
#include "ScreenshotRegistry.h"

#include "core/model/ProgramIdentity.h"
#include "core/support/Language.h"
#include "gui/dialogs/TAskDlg.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/dialogs/TYesNoDlg.h"

namespace {

using natalium::EnNl;

// Picks the English or Dutch text for the language code through EnNl and converts the result to a
// QString.
QString Text(const QString& code, const char* english, const char* dutch)
{
    return QString::fromStdString(EnNl(code.toStdString(), english, dutch));
}

// A three-button question about unsaved changes; the caption is the program's main caption for the
// language followed by a translated suffix.
natalium::shots::Registration yesNo("TYesNoDlg", [](const QString& code) {
    auto dlg = std::make_unique<natalium::TYesNoDlg>();
    const QString caption = QString::fromStdString(natalium::MainCaption(code.toStdString())) +
                            Text(code, " - Changes", " - Wijzigingen");
    // After the parent and two flags come the texts in the order Cancel, No, Yes, then the
    // message, then the caption.
    dlg->PrepareQuestion(nullptr, true, true, Text(code, "Cancel", "Annuleren"),
                         Text(code, "No", "Nee"), Text(code, "Yes", "Ja"),
                         Text(code, "The birthday data have been changed. Save Changes?",
                              "De gegevens zijn gewijzigd. Wilt u de wijzigingen bewaren?"),
                         caption);
    return std::unique_ptr<QWidget>(std::move(dlg));
});

// An input dialog asking for the name of a new data file, with the fixed text "Family" passed
// ahead of the translated prompt and title.
natalium::shots::Registration ask("TAskDlg", [](const QString& code) {
    auto dlg = std::make_unique<natalium::TAskDlg>();
    // SetLanguage takes the raw language code before PrepareText fills in the texts.
    dlg->SetLanguage(code);
    dlg->PrepareText(nullptr, QStringLiteral("Family"),
                     Text(code, "Give the name of the new data file (without extension):",
                          "Geef de naam van het nieuwe gegevensbestand (zonder extensie):"),
                     Text(code, "New file", "Nieuw bestand"));
    return std::unique_ptr<QWidget>(std::move(dlg));
});

// A timed message form: a translated sentence followed by a fixed sample folder path, not one the
// shots create.
natalium::shots::Registration timed("TMessageForm", [](const QString& code) {
    auto form = std::make_unique<natalium::TMessageForm>();
    form->PrepareMessage(
        nullptr, 10000,
        Text(code, "The backup has been written to", "De reservekopie is geschreven naar"),
        QStringLiteral("/home/anna/Backup/Natalium/2024-05-17/"));
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
