/*
 * Builds and drives the about dialog as two pages of the same size, stacked on one fixed-size
 * window, with only one page shown at a time. The first page shows the product, version, credits,
 * description and four buttons; the second holds a read-only contact text. FormCreate lays out
 * every widget once with fixed geometry, while FormShow fills every language-dependent text, so a
 * language change is picked up at each showing. The maker data is read once at construction and
 * feeds the credits, the contact page, the remark mail and the home page link. The ellipsis button
 * and the contact page's OK switch pages, title and help context back and forth.
 */
#include "gui/integration/TAboutForm.h"

#include "core/model/AppState.h"
#include "core/model/ProgramIdentity.h"
#include "core/support/Language.h"
#include "core/support/UserDialogs.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTextEdit>

namespace natalium {

namespace {

// Client size in pixels. The frames and the button row run from kFrameLeft to kFrameLeft +
// kFrameWidth, that is from 20 to 405, which leaves a 20 px margin on both sides.
constexpr int kClientWidth = 425;
constexpr int kClientHeight = 283;
constexpr int kFrameLeft = 20;
constexpr int kFrameWidth = 385;
// Help context numbers for SetHelpContext. The window's own context switches between the first two
// as the pages change.
constexpr int kAboutHelp = 50000;
constexpr int kContactHelp = 50100;
constexpr int kContactButtonHelp = 51000;
const QColor kAboutHoverColour{255, 255, 0};

// Every button of this window shares the window colour and the yellow hover colour. The parent
// widget owns the button.
TClrBtn* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TClrBtn(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetColors(kWindowColour, kAboutHoverColour);
    return button;
}

// The geometry is relative to the parent; the frame draws as a sunken box.
QFrame* MakeFrame(QWidget* parent, const char* name, QRect geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

} // namespace

// dialogs_ is bound to this window with PlaceAndClientSize, so the timed messages from the mail
// and home buttons appear over the about window. The whole widget tree is built here, before the
// first showing.
TAboutForm::TAboutForm(std::string programFolder, std::function<std::string()> languageCode,
                       std::function<std::string()> mainCaption, UserDialogs& dialogs,
                       std::function<void()> showNews, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)),
      languageCode_(std::move(languageCode)), mainCaption_(std::move(mainCaption)),
      dialogs_(dialogs, this, DialogCentring::PlaceAndClientSize), showNews_(std::move(showNews))
{
    FormCreate();
}

void TAboutForm::FormCreate()
{
    setObjectName(QStringLiteral("TAboutForm"));
    // A dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(VerdanaFont());
    setFixedSize(kClientWidth, kClientHeight);
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);
    SetHelpContext(this, kAboutHelp);

    // Loaded once per window. The folder string is joined to the file name as it stands, with no
    // separator added. The result fills the credits now, and the contact page, the mail and the
    // home page later.
    maker_ = MakerInfo::Load(programFolder_ + kMakerFileName);

    // Both pages cover the whole client area from (0,0). Switching pages hides one and shows the
    // other.
    Page1 = new QWidget(this);
    Page1->setObjectName(QStringLiteral("Page1"));
    Page1->setGeometry(0, 0, kClientWidth, kClientHeight);

    ProductLabel = new QLabel(Q(kProductName), Page1);
    ProductLabel->setObjectName(QStringLiteral("ProductLabel"));
    QFont large = VerdanaFont();
    large.setPixelSize(32);
    large.setBold(true);
    large.setItalic(true);
    ProductLabel->setFont(large);
    ProductLabel->setAlignment(Qt::AlignCenter);
    ProductLabel->setGeometry(kFrameLeft, 12, kFrameWidth, 44);
    QPalette title = ProductLabel->palette();
    title.setColor(QPalette::WindowText, QColor(0, 0, 160));
    ProductLabel->setPalette(title);

    VersionLabel = new QLabel(Page1);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setAlignment(Qt::AlignCenter);
    VersionLabel->setGeometry(kFrameLeft, 58, kFrameWidth, 22);

    CreditsFrame = MakeFrame(Page1, "CreditsFrame", QRect(kFrameLeft, 90, kFrameWidth, 34));
    CreditsLabel = new QLabel(Q(maker_.Credits), CreditsFrame);
    CreditsLabel->setObjectName(QStringLiteral("CreditsLabel"));
    CreditsLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The label stops 36 px short of the frame's right edge (width 341, ending at 349), so the 26
    // px button placed at 353 fits beside it.
    CreditsLabel->setGeometry(8, 2, kFrameWidth - 8 - 36, 30);
    AutorBtn = MakeButton(CreditsFrame, "AutorBtn", QStringLiteral("..."));
    AutorBtn->setGeometry(kFrameWidth - 32, 5, 26, 24);
    AutorBtn->setToolTip(QStringLiteral("Toon auteur"));
    SetHelpContext(AutorBtn, kContactButtonHelp);
    connect(AutorBtn, &QAbstractButton::clicked, this, &TAboutForm::AutorBtnClick);

    DescriptionFrame =
        MakeFrame(Page1, "DescriptionFrame", QRect(kFrameLeft, 134, kFrameWidth, 80));
    DescriptionLabel = new QLabel(DescriptionFrame);
    DescriptionLabel->setObjectName(QStringLiteral("DescriptionLabel"));
    DescriptionLabel->setAlignment(Qt::AlignCenter);
    DescriptionLabel->setWordWrap(true);
    DescriptionLabel->setGeometry(8, 4, kFrameWidth - 16, 72);

    // Four buttons across the width of the frames.
    const int buttonWidth = 88;
    // With 88 px buttons: (385 - 352) / 3 = 11 px gap. That puts the lefts at 20, 119, 218 and
    // 317, and the last button ends at 405, flush with the frames.
    const int gap = (kFrameWidth - 4 * buttonWidth) / 3;
    BtnMail = MakeButton(Page1, "BtnMail", QStringLiteral("Mail"));
    BtnHome = MakeButton(Page1, "BtnHome", QStringLiteral("Home"));
    // The caption stays empty here because FormShow sets it in the interface language.
    BtnNews = MakeButton(Page1, "BtnNews", QString());
    BtnOK = MakeButton(Page1, "BtnOK", QStringLiteral("OK"));
    int left = kFrameLeft;
    for (TClrBtn* button : {BtnMail, BtnHome, BtnNews, BtnOK}) {
        button->setGeometry(left, 234, buttonWidth, 31);
        left += buttonWidth + gap;
    }
    // As default button, OK answers Return anywhere on the first page and closes the dialog
    // through accept.
    BtnOK->setDefault(true);
    connect(BtnMail, &QAbstractButton::clicked, this, &TAboutForm::BtnMailClick);
    connect(BtnHome, &QAbstractButton::clicked, this, &TAboutForm::BtnHomeClick);
    connect(BtnNews, &QAbstractButton::clicked, this, &TAboutForm::BtnNewsClick);
    connect(BtnOK, &QAbstractButton::clicked, this, &QDialog::accept);

    Page2 = new QWidget(this);
    Page2->setObjectName(QStringLiteral("Page2"));
    Page2->setGeometry(0, 0, kClientWidth, kClientHeight);
    SetHelpContext(Page2, kContactHelp);
    ContactMemo = new QTextEdit(Page2);
    ContactMemo->setObjectName(QStringLiteral("ContactMemo"));
    ContactMemo->setReadOnly(true);
    ContactMemo->setGeometry(kFrameLeft, 12, kFrameWidth, 210);
    ContactMemo->setPalette(WindowPalette(kWindowColour, kWindowColour));
    BtnOK1 = MakeButton(Page2, "BtnOK1", QStringLiteral("OK"));
    // (425 - 88) / 2 = 168 centres the single button under the memo.
    BtnOK1->setGeometry((kClientWidth - buttonWidth) / 2, 234, buttonWidth, 31);
    connect(BtnOK1, &QAbstractButton::clicked, this, &TAboutForm::BtnOK1Click);
    // The window opens on the first page; the contact page appears only after the ellipsis button
    // is clicked.
    Page2->hide();
}

void TAboutForm::FormShow(const QRect& owner)
{
    // The language is read once, so all texts of one showing agree even if the setting changes
    // meanwhile.
    const std::string code = languageCode_();
    setWindowTitle(Q(mainCaption_() + EnNl(code, " - Information", " - Informatie")));
    VersionLabel->setText(Q(VersionText(code)));
    DescriptionLabel->setText(Q(EnNl(code, "Natalium reminds you in time of Birthdays.",
                                     "Natalium herinnert u op tijd aan verjaardagen.\n"
                                     "Vul als jaar 3000 in als de leeftijd onbekend is.")));
    BtnMail->setToolTip(Q(EnNl(code, "Send you remaks to the author of Natalium",
                               "Stuur uw opmerkingen naar de auteur van Natalium")));
    BtnHome->setToolTip(Q(EnNl(code, "Visit the site of Natalium", "Bezoek de site van Natalium")));
    BtnNews->setText(Q(EnNl(code, "News", "Nieuws")));
    BtnNews->setToolTip(
        Q(EnNl(code, "What is new in this version", "Wat is er nieuw in deze versie")));
    BtnOK->setToolTip(Q(EnNl(code, "Back to the Messages", "Terug naar de verjaardagen")));
    // The "..." caption says nothing to a screen reader.
    AutorBtn->setAccessibleName(Q(EnNl(code, "Show author", "Toon auteur")));
    ContactMemo->setAccessibleName(Q(EnNl(code, "Author", "Auteur")));

    // The contact text is a blank line, a heading and a blank line, then the maker's lines, then a
    // blank line and a closing sentence, all joined with newlines.
    QStringList contact{
        QString(),
        Q(EnNl(code, "Natalium has been written by:", "Het programma Natalium is geschreven door")),
        QString()};
    for (const std::string* value : {&maker_.Name, &maker_.Street, &maker_.PostcodeTown,
                                     &maker_.Telephone, &maker_.EMail, &maker_.WebSite})
        if (!value->empty()) // a value the maker's file leaves out takes no line
            contact << Q(*value);
    contact << QString()
            << Q(EnNl(code, "Write, Phone or Mail for more information.",
                      "Schrijf, bel of mail voor nadere informatie!"));
    ContactMemo->clear();
    ContactMemo->setPlainText(contact.join(QLatin1Char('\n')));
    QTextCursor all(ContactMemo->document());
    // Selecting the whole document and merging only the alignment centres every block, and leaves
    // the rest of the block formatting as setPlainText made it.
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    // Each showing starts on the first page, even if the window was last closed on the contact
    // page, and the help context is reset to match.
    Page2->hide();
    Page1->show();
    SetHelpContext(this, kAboutHelp);
    CentreOn(*this, owner);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // FormPaint runs after the base showEvent, so the visibility check sees the page as shown.
    QDialog::showEvent(event);
    FormPaint();
}

void TAboutForm::FormPaint()
{
    // The focus goes to BtnOK only on the first page. On the contact page, AutorBtnClick has
    // already put it on BtnOK1.
    if (Page1->isVisible())
        BtnOK->setFocus();
}

void TAboutForm::ShowAbout(const QRect& owner)
{
    FormShow(owner);
    // Blocks until the dialog closes; the dialog's result is not used.
    exec();
}

void TAboutForm::BtnMailClick()
{
    const std::string code = languageCode_();
    // The wait cursor covers only the sending and is restored before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = SendRemarkMail(RemarkMailTemplate(code, maker_), kProductName,
                                      VersionText(code), code, maker_, desktop_);
    QApplication::restoreOverrideCursor();
    // Any nonzero result counts as failure. The message stays for 5000 ms, with the number in its
    // first text and RemarkMailFailureReason plus a request to send the mail another way in its
    // second.
    if (result != 0)
        dialogs_.ShowTimedMessage(5000,
                                  EnNl(code, "Sending mail didn't succeed (Error ",
                                       "Het verzenden van de mail is niet gelukt (Fout ") +
                                      std::to_string(result) + ").",
                                  RemarkMailFailureReason(result, code) + " " +
                                      EnNl(code, "Send the mail in an other way please.",
                                           "Verstuur de mail op een andere manier s.v.p."));
}

void TAboutForm::BtnHomeClick()
{
    const std::string page = maker_.HomePage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty home page short-circuits, so desktop_.open is not called; it counts as a failure
    // just like a refused open, and either one brings up a 3000 ms message.
    const bool opened = !page.empty() && desktop_.open(page);
    QApplication::restoreOverrideCursor();
    if (!opened)
        dialogs_.ShowTimedMessage(
            3000, EnNl(languageCode_(), "Browser not opened.", "Browser niet geopend."), "");
}

void TAboutForm::BtnNewsClick()
{
    // An empty callback is skipped, so the button then does nothing.
    if (showNews_)
        showNews_();
}

void TAboutForm::AutorBtnClick()
{
    // The contact page's title uses the fixed product name rather than the main window's caption.
    setWindowTitle(Q(std::string(kProductName) + EnNl(languageCode_(), " - Author", " - Auteur")));
    Page1->hide();
    Page2->show();
    SetHelpContext(this, kContactHelp);
    // The focus moves to the contact page's only button, so the keyboard can go straight back.
    BtnOK1->setFocus();
}

void TAboutForm::BtnOK1Click()
{
    // Back on the first page its own caption returns.
    setWindowTitle(Q(mainCaption_() + EnNl(languageCode_(), " - Information", " - Informatie")));
    // These steps mirror AutorBtnClick in reverse order: the pages swap back, and the help context
    // and focus return to the first page.
    Page2->hide();
    Page1->show();
    SetHelpContext(this, kAboutHelp);
    BtnOK->setFocus();
}

} // namespace natalium
