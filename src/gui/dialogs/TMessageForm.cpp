#include "gui/dialogs/TMessageForm.h"

#include "gui/support/AccessibleRole.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace natalium {

namespace {

constexpr int kMaxWidth = 500;
constexpr int kReleaseCheckMilliseconds = 20;

// Enter does not add a line to the message.
class MessageEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

} // namespace

TMessageForm::TMessageForm(QWidget* parent, const TimerSource& timers)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus)
{
    // A tool tip's window is never activated, by no window system: any window that is, even for
    // a moment with the keyboard handed straight back, makes Qt tell a screen reader of a focus
    // change, which cuts the alert short. On Wayland it is also a pop-up of the window below it,
    // so it appears where it is placed, over that window, instead of where the compositor puts
    // new windows.
    setObjectName(QStringLiteral("TMessageForm"));
    // It never takes the focus, so a screen reader learns of it only as an alert, which it
    // reads out when it appears.
    SetAccessibleRole(*this, QAccessible::AlertMessage);
    // The message only warns: it never takes the keyboard. An activated message takes the focus
    // from the button just pressed (a field is checked as a click leaves it), which then drops
    // the click, and the focus does not come back when the message closes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(VerdanaFont());

    MessageMemo = new MessageEdit(this);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    MessageMemo->setFocusPolicy(Qt::NoFocus);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The colour of a plain window, as the main window has before its own colours are set; the
    // text is chosen for it, light on a dark desktop's button face.
    const QColor face = QApplication::palette().color(QPalette::Button);
    MessageMemo->setPalette(WindowPalette(face, face));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MessageMemo);

    Timer = timers(*this, [this] { TimerTimer(); });
    releaseWatch_.setInterval(kReleaseCheckMilliseconds);
    connect(&releaseWatch_, &QTimer::timeout, this, &TMessageForm::WaitForRelease);

    resize(678, 190);
}

QString TMessageForm::Text() const
{
    return MessageMemo->toPlainText();
}

void TMessageForm::PrepareMessage(const DialogOwner& owner, int milliseconds,
                                  const QString& firstLine, const QString& secondLine)
{
    owner_ = owner;
    const QFontMetrics metrics(MessageMemo->font());

    // A text may hold several lines (a report, one line per file, ended by CR LF); each is a
    // line of the memo and counts for its height.
    QStringList lines{QString()};
    for (const QString& part : {firstLine, secondLine}) {
        if (part.isEmpty())
            continue;
        lines << WithNewlines(part).split(QLatin1Char('\n'));
    }
    // The longest line by characters decides the width; on a tie, the later line.
    QString longer;
    for (const QString& line : lines)
        if (line.size() >= longer.size())
            longer = line;
    const int pixels = metrics.horizontalAdvance(longer);
    const int clientWidth = pixels <= kMaxWidth ? pixels + 50 : kMaxWidth;
    MessageMemo->setPlainText(lines.join(QLatin1Char('\n')));
    // The alert is named by its text: that is what is read out.
    setAccessibleName(QStringList{firstLine, secondLine}.join(QLatin1Char(' ')).simplified());

    const int points = static_cast<int>(std::lround(FontPoints(MessageMemo->font())));
    int clientHeight = (static_cast<int>(lines.size()) + 4) * points;
    // Never lower than the lines need, wrapped ones included, so a long report is not cut off.
    const int margins = 2 * MessageMemo->frameWidth() +
                        2 * static_cast<int>(MessageMemo->document()->documentMargin());
    const int textWidth = std::max(1, clientWidth - margins);
    int shownLines = 0;
    for (const QString& line : lines)
        shownLines += std::max(1, (metrics.horizontalAdvance(line) + textWidth - 1) / textWidth);
    clientHeight = std::max(clientHeight, (shownLines + 1) * metrics.lineSpacing() + margins);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        clientHeight = std::min(clientHeight, screen->geometry().height() - 200);
    setFixedSize(clientWidth, clientHeight);

    QTextCursor cursor = MessageMemo->textCursor();
    cursor.movePosition(QTextCursor::End);
    MessageMemo->setTextCursor(cursor);

    interval_ = std::max(0, milliseconds);
    CentreOnOwner(*this, owner_);
}

void TMessageForm::ShowTimedMessage(const DialogOwner& owner, int milliseconds,
                                    const QString& firstLine, const QString& secondLine)
{
    PrepareMessage(owner, milliseconds, firstLine, secondLine);
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != this)
        keeper_ = active;
    // Asked for in the middle of a click (a field is checked as the press takes the focus from
    // it): the click is finished first, and the message comes after it.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        releaseChecks_ = 0;
        releaseWatch_.start();
        return;
    }
    ShowNow();
}

void TMessageForm::WaitForRelease()
{
    // A release that never reaches this program (a grab elsewhere) holds the message up for a
    // second at most.
    if (QGuiApplication::mouseButtons() != Qt::NoButton &&
        ++releaseChecks_ < 1000 / kReleaseCheckMilliseconds)
        return;
    ShowNow();
}

void TMessageForm::ShowNow()
{
    releaseWatch_.stop();
    if (isVisible())
        Timer->Start(
            interval_); // a message already on screen gets its new text and a full new time
    else
        ShowWithoutFocus();
    raise();
    repaint();
    // Told as an alert also where a new text comes into a message already on screen. (The
    // AT-SPI bridge passes the alert's role and its showing on; bridges that know the event
    // announce it as well.)
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TMessageForm::ShowWithoutFocus()
{
    show();
    // Qt tells a screen reader of no tool tip's window appearing (a tool tip's text is read with
    // the control it belongs to); the message is an alert of its own.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void TMessageForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Where the window system activates the message all the same, the keyboard goes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && keeper_ != nullptr &&
        keeper_->isVisible())
        keeper_->activateWindow();
}

void TMessageForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer->Start(interval_);
}

void TMessageForm::TimerTimer()
{
    Timer->Stop();
    hide();
    close();
}

} // namespace natalium
