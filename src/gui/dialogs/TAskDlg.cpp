/*
 * Runs the modal one-line input dialog for QtUserDialogs. PrepareText fills in the title, prompt
 * and initial text, sizes the prompt label to the prompt, moves the field and the buttons under
 * it, shrinks the window to fit and centres it on the asking window. AskText then runs the modal
 * loop and always hands back the field's text. showEvent centres the dialog once more and gives
 * the field the focus with its whole text selected. The Cancel caption starts in English;
 * SetLanguage changes it.
 */
#include "gui/dialogs/TAskDlg.h"
#include "gui/support/Colours.h"

#include "core/model/AppState.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace natalium {

namespace {

constexpr int kLabelWidth = 301;

} // namespace

// The custom hint together with only the title hint gives a title bar without the buttons the
// default window hints add.
TAskDlg::TAskDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TAskDlg"));
    setModal(true);
    setFont(ArialFont());
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);

    AskLabel = new QLabel(this);
    AskLabel->setObjectName(QStringLiteral("AskLabel"));
    AskLabel->setWordWrap(true);
    AskLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The prompt is shown literally, so markup in it is never read as rich text.
    AskLabel->setTextFormat(Qt::PlainText);
    AskLabel->setGeometry(9, 8, kLabelWidth, 48);

    AskEdit = new QLineEdit(this);
    AskEdit->setObjectName(QStringLiteral("AskEdit"));
    AskEdit->setGeometry(13, 64, 291, AskEdit->sizeHint().height());
    AskLabel->setBuddy(AskEdit); // the prompt names the field

    BtnOK = new TClrBtn(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(45, 100, 104, 28);
    BtnOK->SetColors(kWindowColour, kButtonHoverColour);
    // Return in the field presses OK and accepts the dialog.
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    BtnCancel = new TClrBtn(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(166, 100, 104, 28);
    BtnCancel->SetColors(kWindowColour, kButtonHoverColour);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only a starting caption; QtUserDialogs asks the current language each time the dialog opens.
    SetLanguage(QString::fromLatin1(kEnglish.data(), qsizetype(kEnglish.size())));
    setFixedSize(319, 139);
}

void TAskDlg::SetLanguage(const QString& languageCode)
{
    BtnCancel->setText(
        QString::fromStdString(EnNl(languageCode.toStdString(), "Cancel", "Annuleren")));
}

void TAskDlg::PrepareText(const DialogOwner& owner, const QString& text, const QString& prompt,
                          const QString& title)
{
    // Kept so that showEvent can centre on the same window again.
    owner_ = owner;
    setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral(" - ") + title);
    AskLabel->setText(prompt);
    AskEdit->setText(text);

    // About 30 pixels per wrapped line of the prompt, but never less than the wrapped prompt
    // really needs, so a short prompt is not cut off.
    const int promptPixels = QFontMetrics(AskLabel->font()).horizontalAdvance(prompt);
    // Example: a prompt 602 pixels wide on one line gives 602 * 30 / 301 = 60 pixels;
    // heightForWidth wins whenever the wrapped text needs more.
    const int labelHeight =
        std::max(promptPixels * 30 / kLabelWidth, AskLabel->heightForWidth(kLabelWidth));
    AskLabel->setGeometry(9, 8, kLabelWidth, labelHeight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1; then a 10 pixel gap.
    // With the label at y 8 and 60 high, bottom is 67, so the field's top is 78.
    const int editTop = AskLabel->geometry().bottom() + 1 + 10;
    AskEdit->move(AskEdit->x(), editTop);
    const int buttonTop = AskEdit->geometry().bottom() + 1 + 10;
    BtnOK->move(BtnOK->x(), buttonTop);
    BtnCancel->move(BtnCancel->x(), buttonTop);
    // The height follows the layout, with 10 pixels below the buttons; the width stays fixed.
    setFixedSize(width(), buttonTop + BtnOK->height() + 10);
    CentreOnOwner(*this, owner_);
}

bool TAskDlg::AskText(const DialogOwner& owner, QString& text, const QString& prompt,
                      const QString& title)
{
    PrepareText(owner, text, prompt, title);
    const bool ok = exec() == Accepted;
    // Read after the loop ends, so on Cancel too the caller gets what was typed.
    text = AskEdit->text();
    return ok;
}

void TAskDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnOwner(*this, owner_);
    // The text field takes the focus and the dialog comes to the front each time it is shown;
    // once shown, the user may move the focus to the buttons with Tab.
    AskEdit->setFocus(Qt::OtherFocusReason);
    AskEdit->selectAll();
    raise();
    activateWindow();
}

} // namespace natalium
