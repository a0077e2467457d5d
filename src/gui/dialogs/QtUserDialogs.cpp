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

#include <typeinfo>

namespace natalium {

namespace {

// Room that a title bar's own controls take on each side of a caption centred between them:
// the window menu on one side, three buttons on the other.
constexpr int kTitleBarControls = 100;

// The window the user is working in: the active one, or the modal one that the system has not
// made active again yet after a file dialog over it closed. Menus and tool tips are none.
QWidget* WorkingWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr)
        window = QApplication::activeModalWidget();
    if (window != nullptr && (window->windowType() == Qt::Popup ||
                              window->windowType() == Qt::ToolTip || !window->isVisible()))
        window = nullptr;
    return window;
}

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

// The dialog windows, one of each for all windows: a new timed message replaces the one on
// screen, whichever window asked for either.
struct QtUserDialogs::Shared {
    std::function<std::string()> languageCode;
    std::unique_ptr<TYesNoDlg> yesNoDlg;
    std::unique_ptr<TAskDlg> askDlg;
    std::unique_ptr<TMessageForm> messageForm;
};

QtUserDialogs::QtUserDialogs(std::function<std::string()> languageCode)
    : shared_(std::make_shared<Shared>())
{
    shared_->languageCode = std::move(languageCode);
}

QtUserDialogs::QtUserDialogs(QWidget& owner, std::function<std::string()> languageCode,
                             DialogCentring centring)
    : QtUserDialogs(std::move(languageCode))
{
    owner_ = &owner;
    centring_ = centring;
}

QtUserDialogs::QtUserDialogs(const QtUserDialogs& shared, QWidget& owner, DialogCentring centring)
    : shared_(shared.shared_), owner_(&owner), centring_(centring)
{
}

TYesNoDlg& QtUserDialogs::YesNoDlg()
{
    if (!shared_->yesNoDlg)
        shared_->yesNoDlg = std::make_unique<TYesNoDlg>();
    return *shared_->yesNoDlg;
}

TAskDlg& QtUserDialogs::AskDlg()
{
    if (!shared_->askDlg)
        shared_->askDlg = std::make_unique<TAskDlg>();
    return *shared_->askDlg;
}

TMessageForm& QtUserDialogs::MessageForm()
{
    if (!shared_->messageForm)
        shared_->messageForm = std::make_unique<TMessageForm>();
    return *shared_->messageForm;
}

DialogOwner QtUserDialogs::Owner() const
{
    // A window that is gone leaves its dialogs nowhere in particular: they come over the window
    // the user is working in.
    if (owner_ != nullptr)
        return {owner_, centring_};
    return {WorkingWindow(), DialogCentring::OuterRect};
}

QtUserDialogs::~QtUserDialogs() = default;

Answer QtUserDialogs::AskQuestion(const Question& question)
{
    bool cancel = question.offerCancel;
    const bool yes = YesNoDlg().AskQuestion(
        Owner(), cancel, question.defaultYes, Q(question.cancelText), Q(question.noText),
        Q(question.yesText), Q(question.message), Q(question.caption));
    if (cancel)
        return Answer::Cancel;
    return yes ? Answer::Yes : Answer::No;
}

bool QtUserDialogs::AskText(std::string& text, const std::string& prompt, const std::string& title)
{
    if (shared_->languageCode)
        AskDlg().SetLanguage(Q(shared_->languageCode()));
    QString value = Q(text);
    const bool ok = AskDlg().AskText(Owner(), value, Q(prompt), Q(title));
    text = value.toStdString();
    return ok;
}

void QtUserDialogs::ShowTimedMessage(int milliseconds, const std::string& firstLine,
                                     const std::string& secondLine)
{
    MessageForm().ShowTimedMessage(Owner(), milliseconds, Q(firstLine), Q(secondLine));
}

void QtUserDialogs::WaitForTimedMessages()
{
    TMessageForm* message = shared_->messageForm.get();
    if (message == nullptr || !message->isVisible())
        return;
    // The message closes itself (or on a click or Enter); meanwhile everything else runs on.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [message, &loop] {
        if (!message->isVisible())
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
    // Over the window that asks, as the other dialogs.
    return QFileDialog::getOpenFileName(Owner().window, Q(title), Q(folder + fileName), Q(filter))
        .toStdString();
}

namespace {

// The Qt dialogs that `dialogs` are, also where they are a window's already; none for any
// other dialogs. A class derived from them (a test's, which answers the file chooser itself)
// counts as other dialogs: bound anew, its own answers would be lost.
QtUserDialogs* QtDialogsOf(UserDialogs& dialogs)
{
    if (auto* window = dynamic_cast<WindowDialogs*>(&dialogs))
        return QtDialogsOf(window->Target());
    auto* qt = dynamic_cast<QtUserDialogs*>(&dialogs);
    return qt != nullptr && typeid(*qt) == typeid(QtUserDialogs) ? qt : nullptr;
}

} // namespace

WindowDialogs::WindowDialogs(UserDialogs& dialogs, QWidget* window, DialogCentring centring)
    : other_(dialogs)
{
    if (QtUserDialogs* qt = QtDialogsOf(dialogs); qt != nullptr && window != nullptr)
        own_ = std::make_unique<QtUserDialogs>(*qt, *window, centring);
}

WindowDialogs::~WindowDialogs() = default;

} // namespace natalium
