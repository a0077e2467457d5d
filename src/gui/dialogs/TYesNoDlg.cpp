#include "gui/dialogs/TYesNoDlg.h"
#include "gui/support/Colours.h"

#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace natalium {

namespace {

constexpr int kPanelLeft = 16;
constexpr int kPanelTop = 10;
constexpr int kMinPanelWidth = 368; // the No button's right edge (384) minus the panel's left
constexpr int kTextLeft = 8;        // text area inside the panel
constexpr int kTextTop = 7;
constexpr int kButtonHeight = 30;

} // namespace

TYesNoDlg::TYesNoDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TYesNoDlg"));
    setProperty("helpContext", 90000);
    setModal(true);
    setFont(VerdanaFont());
    setPalette(WindowPalette(kWindowColour, kWindowColour));
    setAutoFillBackground(true);

    MessagePanel = new QFrame(this);
    MessagePanel->setObjectName(QStringLiteral("MessagePanel"));
    MessagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MessagePanel->setGeometry(13, 10, 370, 60);

    MessageMemo = new QPlainTextEdit(MessagePanel);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    MessageMemo->setFrameStyle(QFrame::NoFrame);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MessageMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MessageMemo->document()->setDocumentMargin(0);
    MessageMemo->setFocusPolicy(Qt::NoFocus);
    MessageMemo->setContextMenuPolicy(Qt::NoContextMenu);

    auto makeButton = [this](const char* name, int left, int width, void (TYesNoDlg::*slot)()) {
        auto* button = new TClrBtn(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 102, width, kButtonHeight);
        button->SetColors(kWindowColour, kButtonHoverColour);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    BtnYes = makeButton("BtnYes", 17, 111, &TYesNoDlg::BtnYesClick);
    BtnCancel = makeButton("BtnCancel", 146, 111, &TYesNoDlg::BtnCancelClick);
    BtnNo = makeButton("BtnNo", 274, 110, &TYesNoDlg::BtnNoClick);
    setTabOrder(BtnYes, BtnCancel);
    setTabOrder(BtnCancel, BtnNo);

    setFixedSize(401, 218);
}

QString TYesNoDlg::Message() const
{
    return MessageMemo->toPlainText();
}

int TYesNoDlg::LineHeight() const
{
    // Line height follows the font size; never less than the font's own line spacing, so no
    // line is cut off.
    const int byPoints = static_cast<int>(std::lround(FontPoints(font()) * 1.6));
    return std::max(byPoints, QFontMetrics(MessageMemo->font()).lineSpacing());
}

int TYesNoDlg::WrappedLineCount(const QStringList& lines, int width) const
{
    QTextOption option;
    option.setWrapMode(MessageMemo->wordWrapMode());
    int count = 0;
    for (const QString& line : lines) {
        QTextLayout layout(line, MessageMemo->font());
        layout.setTextOption(option);
        layout.beginLayout();
        int lineCount = 0;
        for (QTextLine textLine = layout.createLine(); textLine.isValid();
             textLine = layout.createLine()) {
            textLine.setLineWidth(width);
            ++lineCount;
        }
        layout.endLayout();
        count += std::max(1, lineCount);
    }
    return count;
}

void TYesNoDlg::PrepareQuestion(const DialogOwner& owner, bool showCancel, bool defaultYes,
                                const QString& cancelText, const QString& noText,
                                const QString& yesText, const QString& message,
                                const QString& caption)
{
    owner_ = owner;
    setWindowTitle(caption);
    BtnYes->setText(yesText);
    BtnNo->setText(noText);
    BtnCancel->setText(cancelText);
    BtnCancel->setVisible(showCancel);

    // Messages break lines with carriage returns; a line feed (alone or after the return) breaks
    // the line just the same.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    lines_ = message.split(lineBreak);

    // Long messages get a wider dialog, but only with the square root of their length, so the
    // dialog grows in both directions instead of becoming one long strip.
    QString measured = lines_.join(QLatin1Char(' '));
    const int textPixels = QFontMetrics(MessageMemo->font()).horizontalAdvance(measured);
    const int panelWidth = std::max(
        kMinPanelWidth, static_cast<int>(std::lround(10.0 * std::sqrt(double(textPixels)))));
    const int textWidth = panelWidth - 2 * kTextLeft;
    const int clientWidth = panelWidth + 2 * kPanelLeft;

    // A line too long for the text area wraps; the dialog grows to show every wrapped line.
    shownLines_ = WrappedLineCount(lines_, textWidth);
    const int textHeight = (shownLines_ + 1) * LineHeight();
    const int panelHeight = textHeight + 15;
    const int buttonTop = panelHeight + 27;
    const int clientHeight = buttonTop + kButtonHeight + 20;

    MessagePanel->setGeometry(kPanelLeft, kPanelTop, panelWidth, panelHeight);
    MessageMemo->setGeometry(kTextLeft, kTextTop, textWidth, textHeight);
    MessageMemo->setPlainText(lines_.join(QLatin1Char('\n')));
    // The text box never takes the focus, so a screen reader would not come to the question:
    // it is the dialog's description, which is read out with the dialog's title.
    setAccessibleDescription(MessageMemo->toPlainText());
    BtnYes->move(kPanelLeft, buttonTop);
    BtnNo->move(clientWidth - BtnNo->width() - kPanelLeft, buttonTop);
    BtnCancel->move((clientWidth - BtnCancel->width()) / 2, buttonTop);
    setFixedSize(clientWidth, clientHeight);

    defaultAnswer_ = defaultYes;
    answer_ = defaultYes;
    cancelled_ = false;
    BtnYes->setDefault(defaultYes);
    BtnNo->setDefault(!defaultYes);
    BtnCancel->setDefault(false);

    CentreOnOwner(*this, owner_);
}

bool TYesNoDlg::AskQuestion(const DialogOwner& owner, bool& cancel, bool defaultYes,
                            const QString& cancelText, const QString& noText,
                            const QString& yesText, const QString& message, const QString& caption)
{
    PrepareQuestion(owner, cancel, defaultYes, cancelText, noText, yesText, message, caption);
    exec();
    cancel = cancelled_;
    return answer_;
}

void TYesNoDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centre again now that the frame is known, and put the focus on the default answer.
    CentreOnOwner(*this, owner_);
    (defaultAnswer_ ? BtnYes : BtnNo)->setFocus(Qt::OtherFocusReason);
}

void TYesNoDlg::Answer(Choice choice)
{
    answer_ = choice == Choice::Yes;
    cancelled_ = choice == Choice::Third && BtnCancel->isVisibleTo(this);
    if (isVisible())
        done(answer_ ? Accepted : Rejected);
}

void TYesNoDlg::BtnYesClick()
{
    Answer(Choice::Yes);
}

void TYesNoDlg::BtnNoClick()
{
    Answer(Choice::No);
}

void TYesNoDlg::BtnCancelClick()
{
    Answer(Choice::Third);
}

void TYesNoDlg::reject()
{
    // Escape or the window manager's close: with a Cancel button that is Cancel; without one the
    // question keeps its default answer.
    if (BtnCancel->isVisibleTo(this)) {
        Answer(Choice::Third);
    } else {
        answer_ = defaultAnswer_;
        cancelled_ = false;
        QDialog::reject();
    }
}

} // namespace natalium
