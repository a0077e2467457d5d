#include "gui/dialogs/QtUserDialogs.h"

#include "core/model/AppState.h"
#include "gui/dialogs/TAskDlg.h"
#include "gui/dialogs/TMessageForm.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>

namespace natalium {

namespace {

// The innermost DialogCaller's rectangle; the dialogs run on the GUI thread only.
QRect currentCaller;

// Room that a title bar's own controls take on each side of a caption centred between them:
// the window menu on one side, three buttons on the other.
constexpr int kTitleBarControls = 100;

// A message box is as wide as its text needs, which for a short text leaves a title bar too
// narrow for the caption: the window manager cuts it ("Prin… ror"). It is widened so that the
// whole caption shows, in a bold title font.
void ShowBox(QMessageBox::Icon icon, const std::string& caption, const QString& text)
{
    QMessageBox box(icon, Q(caption), text, QMessageBox::Ok, QApplication::activeWindow());
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int least =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 2 * kTitleBarControls;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

} // namespace

QtUserDialogs::QtUserDialogs(std::function<std::string()> languageCode)
    : languageCode_(std::move(languageCode))
{
}

TYesNoDlg& QtUserDialogs::YesNoDlg()
{
    if (!yesNoDlg_)
        yesNoDlg_ = std::make_unique<TYesNoDlg>();
    return *yesNoDlg_;
}

TAskDlg& QtUserDialogs::AskDlg()
{
    if (!askDlg_)
        askDlg_ = std::make_unique<TAskDlg>();
    return *askDlg_;
}

TMessageForm& QtUserDialogs::MessageForm()
{
    if (!messageForm_)
        messageForm_ = std::make_unique<TMessageForm>();
    return *messageForm_;
}

QtUserDialogs::~QtUserDialogs() = default;

Answer QtUserDialogs::AskQuestion(const Question& question)
{
    bool cancel = question.offerCancel;
    const bool yes = YesNoDlg().AskQuestion(
        DialogCaller::Current(), cancel, question.defaultYes, Q(question.cancelText),
        Q(question.noText), Q(question.yesText), Q(question.message), Q(question.caption));
    if (cancel)
        return Answer::Cancel;
    return yes ? Answer::Yes : Answer::No;
}

bool QtUserDialogs::AskText(std::string& text, const std::string& prompt, const std::string& title)
{
    if (languageCode_)
        AskDlg().SetLanguage(Q(languageCode_()));
    QString value = Q(text);
    const bool ok = AskDlg().AskText(DialogCaller::Current(), value, Q(prompt), Q(title));
    text = value.toStdString();
    return ok;
}

void QtUserDialogs::ShowTimedMessage(int milliseconds, const std::string& firstLine,
                                     const std::string& secondLine)
{
    MessageForm().ShowTimedMessage(DialogCaller::Current(), milliseconds, Q(firstLine),
                                   Q(secondLine));
}

void QtUserDialogs::WaitForTimedMessages()
{
    if (!messageForm_ || !messageForm_->isVisible())
        return;
    // The message closes itself (or on a click or Enter); meanwhile everything else runs on.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (!messageForm_->isVisible())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
}

void QtUserDialogs::ShowMessage(const std::string& text)
{
    ShowCaptionedMessage(text, kProductName);
}

void QtUserDialogs::ShowCaptionedMessage(const std::string& text, const std::string& caption)
{
    ShowBox(QMessageBox::NoIcon, caption, WithNewlines(text));
}

void QtUserDialogs::ShowInformation(const std::string& text, const std::string& caption)
{
    ShowBox(QMessageBox::Information, caption, Q(text));
}

void QtUserDialogs::ShowError(const std::string& text, const std::string& caption)
{
    ShowBox(QMessageBox::Critical, caption, Q(text));
}

std::string QtUserDialogs::ChooseOpenFile(const std::string& title, const std::string& folder,
                                          const std::string& fileName, const std::string& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(title),
                                        Q(folder + fileName), Q(filter))
        .toStdString();
}

DialogCaller::DialogCaller(const QRect& caller) : previous_(currentCaller)
{
    currentCaller = caller;
}

DialogCaller::~DialogCaller()
{
    currentCaller = previous_;
}

QRect DialogCaller::Current()
{
    if (!currentCaller.isEmpty())
        return currentCaller;
    // Dialogs that no window was bound to come over the window that asked: the one the user is
    // working in (a window's own dialogs, as the editor's import asks them), or the modal window
    // that the system has not made active again yet after a file dialog over it closed.
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr)
        window = QApplication::activeModalWidget();
    if (window != nullptr && (window->windowType() == Qt::Popup ||
                              window->windowType() == Qt::ToolTip || !window->isVisible()))
        window = nullptr;
    return OuterRectOf(window);
}

namespace {

// Binding dialogs that are bound already binds what they forward to, so that the new caller,
// not the old one, is the innermost.
UserDialogs& Unbound(UserDialogs& dialogs)
{
    auto* bound = dynamic_cast<CallerDialogs*>(&dialogs);
    return bound != nullptr ? bound->Target() : dialogs;
}

} // namespace

CallerDialogs::CallerDialogs(UserDialogs& dialogs, std::function<QRect()> caller)
    : dialogs_(Unbound(dialogs)), caller_(std::move(caller))
{
}

Answer CallerDialogs::AskQuestion(const Question& question)
{
    const DialogCaller caller(caller_());
    return dialogs_.AskQuestion(question);
}

bool CallerDialogs::AskText(std::string& text, const std::string& prompt, const std::string& title)
{
    const DialogCaller caller(caller_());
    return dialogs_.AskText(text, prompt, title);
}

void CallerDialogs::ShowTimedMessage(int milliseconds, const std::string& firstLine,
                                     const std::string& secondLine)
{
    const DialogCaller caller(caller_());
    dialogs_.ShowTimedMessage(milliseconds, firstLine, secondLine);
}

std::string CallerDialogs::ChooseOpenFile(const std::string& title, const std::string& folder,
                                          const std::string& fileName, const std::string& filter)
{
    const DialogCaller caller(caller_());
    return dialogs_.ChooseOpenFile(title, folder, fileName, filter);
}

} // namespace natalium
