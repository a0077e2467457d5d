/*
 * Turns help numbers into shown topics. A number is kept as a dynamic property on widgets and
 * actions, and HelpContextOf walks up the parent chain to find the nearest one. Only one HelpHook
 * is current at a time: a file-level pointer that each new hook saves and replaces, and that its
 * destructor restores. The hook filters the application's key presses; F1 picks a topic from the
 * highlighted menu item or the focused widget and hands it to HelpCommand. ShowTopic then shows
 * that topic in one THelpViewer, which the hook creates on first use and deletes when it is
 * destroyed.
 */
#include "gui/help/HelpHook.h"

#include "core/model/ProgramIdentity.h"
#include "core/support/Language.h"
#include "gui/help/RightClickHelp.h"
#include "gui/help/THelpViewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <filesystem>
#include <system_error>

namespace natalium {
namespace {

// Each hook keeps the value it replaced in previous_ and puts it back on destruction, but only if
// it is still the current one then.
HelpHook* g_currentHook = nullptr;

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The size check comes first so substr never starts past the end; "Natalium_n.chm" ends with
    // "_n.chm", "Natalium_e.chm" does not.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::string HelpFilePath(const std::string& programFolder, std::string_view languageCode)
{
    return HelpFilePathFor(programFolder, languageCode);
}

void SetHelpContext(QObject* object, int context)
{
    if (object != nullptr)
        object->setProperty(kHelpContextProperty, context);
}

int OwnHelpContext(const QObject* object)
{
    // Both a missing property and one that does not convert to int give 0, so 0 means "no topic"
    // everywhere.
    if (object == nullptr)
        return 0;
    bool ok = false;
    const int context = object->property(kHelpContextProperty).toInt(&ok);
    return ok ? context : 0;
}

int HelpContextOf(const QWidget* widget)
{
    // The widget itself is checked before its parents, and the first non-zero number wins; a
    // widget explicitly given 0 counts as having none.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const int context = OwnHelpContext(w); context != 0)
            return context;
    }
    return 0;
}

bool ShowHelpTopic(int context)
{
    HelpHook* hook = HelpHook::Current();
    if (hook == nullptr)
        return false;
    // HelpCommand always returns true, so the only false result is the missing hook.
    hook->HelpCommand(kHelpCommandContext, context);
    return true;
}

void InstallRightClickHelp(QAbstractButton* button, int context, std::function<void()> before)
{
    if (button == nullptr)
        return;
    SetHelpContext(button, context);
    // RightClickHelp makes itself a child of the button, so Qt deletes it together with the button
    // and nothing here keeps the pointer.
    new RightClickHelp(button, context, std::move(before));
}

HelpHook::HelpHook(std::string helpFilePath, QObject* parent)
    : QObject(parent), helpFilePath_(std::move(helpFilePath)), previous_(g_currentHook)
{
    g_currentHook = this;
    // With no application object yet, no filter is installed and F1 does nothing for this hook.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

HelpHook::~HelpHook()
{
    if (g_currentHook == this)
        g_currentHook = previous_;
    // The viewer may have been parented to a modal dialog and deleted with it; the QPointer is
    // then null and deleting null does nothing.
    delete viewer_.data();
}

HelpHook* HelpHook::Current()
{
    return g_currentHook;
}

void HelpHook::SetHelpFilePath(std::string path)
{
    helpFilePath_ = std::move(path);
}

void HelpHook::SetLanguageCode(std::string languageCode)
{
    languageCode_ = std::move(languageCode);
}

std::string HelpHook::LanguageCode() const
{
    if (!languageCode_.empty())
        return languageCode_;
    // An explicitly set code wins; otherwise the file name decides: "_n.chm" gives Dutch, any
    // other name English.
    return std::string(EndsWith(helpFilePath_, "_n.chm") ? kDutch : kEnglish);
}

THelpViewer* HelpHook::Viewer() const
{
    return viewer_.data();
}

bool HelpHook::HelpCommand(int command, int context)
{
    // Other commands are ignored but still reported as handled.
    if (command == kHelpCommandContext || command == kHelpCommandPopup)
        ShowTopic(context);
    return true;
}

void HelpHook::ShowTopic(int context)
{
    std::error_code error;
    // The error_code overload makes an unreadable or missing path simply fail the check instead of
    // throwing.
    if (helpFilePath_.empty() || !std::filesystem::is_regular_file(helpFilePath_, error))
        return; // reported once at start-up; a request now shows nothing

    // While a modal dialog runs, every other window is blocked; the viewer then becomes a window
    // of that dialog so that it can be read and scrolled.
    QWidget* modal = QApplication::activeModalWidget();
    // The viewer is never made a child of itself when it is the active modal window.
    if (modal != nullptr && modal->window() == viewer_.data())
        modal = nullptr;
    if (viewer_.isNull())
        viewer_ = new THelpViewer(modal);
    THelpViewer* viewer = viewer_.data();
    // Reparenting happens only when the blocking dialog changed; setParent hides the widget, so a
    // window that was visible gets its old position and size back.
    if (viewer->parentWidget() != modal) {
        const QRect geometry = viewer->geometry();
        const bool wasShown = viewer->isVisible();
        viewer->setParent(modal, Qt::Window);
        if (wasShown)
            viewer->setGeometry(geometry);
    }
    viewer->SetLanguageCode(LanguageCode());
    // OpenFile returns at once when the same path is already open, so repeated requests keep the
    // contents and history.
    if (!viewer->OpenFile(QString::fromStdString(helpFilePath_)))
        return;
    viewer->ShowContext(context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

bool HelpHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeat is skipped so that holding F1 asks for the topic once.
    if (key->key() != Qt::Key_F1 || key->isAutoRepeat())
        return false;

    // A highlighted menu item carries its own topic; otherwise the focused control, its nearest
    // enclosing widget with a number, finally the window's own.
    int context = 0;
    QWidget* about = nullptr;
    // An open popup menu comes first: its highlighted action's number, else the menu's own or one
    // of its parents'.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        about = menu;
        context = OwnHelpContext(menu->activeAction());
        if (context == 0)
            context = HelpContextOf(menu);
    }
    if (about == nullptr) {
        // Fallback order is focused widget, then active window, then the widget that received the
        // key.
        about = QApplication::focusWidget();
        if (about == nullptr)
            about = QApplication::activeWindow();
        if (about == nullptr)
            about = static_cast<QWidget*>(watched);
        if (!viewer_.isNull() && about->window() == viewer_.data())
            return false; // F1 inside the help window itself asks for nothing new
        context = HelpContextOf(about);
    }
    // Nothing on the way up had a number: the main topic, 1000.
    if (context == 0)
        context = kMainHelpContext;
    // The signal goes out before the topic is shown, so listeners see the request even when no
    // help file exists.
    emit helpKeyPressed(about, context);
    HelpCommand(kHelpCommandContext, context);
    return true;
}

} // namespace natalium
