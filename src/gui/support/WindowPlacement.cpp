#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace natalium {

namespace {
bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

CallerRect CallerRectOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

void CentreOnCaller(QWidget& dialog, const CallerRect& caller)
{
    // A compositor that places windows itself ignores the move below; it places a transient
    // child over its parent. The tie is made before the window is on screen, as it is read then.
    if (!dialog.isVisible() && dialog.parentWidget() == nullptr && dialog.isWindow())
        SetTransientOwner(dialog, CallerWindow(caller, &dialog));
    // Before the first show the frame is not known yet; the client size is the best guess and
    // the dialog centres itself again once shown.
    const QSize outer = dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
    // Integer division truncating toward zero, as the callers' arithmetic does for small
    // callers whose rectangle is narrower than the dialog.
    dialog.move(caller.left + (caller.width - outer.width()) / 2,
                caller.top + (caller.height - outer.height()) / 2);
}

QWidget* CallerWindow(const CallerRect& caller, const QWidget* except)
{
    const QSize size(caller.width, caller.height);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        const QRect frame = window->frameGeometry();
        if (frame.topLeft() == QPoint(caller.left, caller.top) &&
            (frame.size() == size || window->size() == size))
            return window;
    }
    QWidget* active = QApplication::activeWindow();
    return active != except ? active : nullptr;
}

void SetTransientOwner(QWidget& window, QWidget* owner)
{
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (ownerWindow == &window)
        return;
    window.winId(); // the native window, which carries the tie
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(ownerWindow != nullptr ? ownerWindow->windowHandle() : nullptr);
}

bool WindowPositionsKnown()
{
    return !OnWayland();
}

WindowGeometry GeometryToStore(const QWidget& window, const WindowGeometry& stored)
{
    WindowGeometry geometry{window.y(), window.x(), window.width(), window.height()};
    if (!WindowPositionsKnown()) {
        geometry.top = stored.top;
        geometry.left = stored.left;
    }
    return geometry;
}

void RaiseAtRequest(QWidget& window, const QByteArray& activationToken)
{
    if (window.isMinimized())
        window.showNormal();
    // Qt's Wayland plugin activates with the token it finds in this variable, and removes it
    // once used; elsewhere the variable means nothing to this process.
    if (!activationToken.isEmpty() && OnWayland())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window.raise();
    window.activateWindow();
}

} // namespace natalium
