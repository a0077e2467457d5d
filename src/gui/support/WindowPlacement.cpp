#include "gui/support/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace natalium {

namespace {

// What FitOnScreen changed, kept on the window: the place and size it had before, and the
// ones it was given.
constexpr const char* kPlaceBeforeFit = "natalium_placeBeforeFit";
constexpr const char* kSizeBeforeFit = "natalium_sizeBeforeFit";
constexpr const char* kFittedPlace = "natalium_fittedPlace";
constexpr const char* kFittedSize = "natalium_fittedSize";

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins MarginsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

bool Framed(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint) && type != Qt::Popup &&
           type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The window's frame; before it is known (the window was never shown), that of another window
// of the program on screen: the window manager decorates them alike.
QMargins FrameMarginsOf(const QWidget& window)
{
    if (!Framed(window))
        return {};
    if (const QMargins own = MarginsOf(window); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !Framed(*other))
            continue;
        if (const QMargins margins = MarginsOf(*other); !margins.isNull())
            return margins;
    }
    return {};
}

// Gives `window` the outer rectangle `fitted` (its frame being `frame`), remembering what it
// had before unless it is still where the previous fit put it.
void ApplyFit(QWidget& window, const QRect& fitted, const QMargins& frame)
{
    const QSize client = fitted.size().shrunkBy(frame);
    if (window.property(kFittedPlace).toPoint() != window.pos() ||
        !window.property(kPlaceBeforeFit).isValid())
        window.setProperty(kPlaceBeforeFit, window.pos());
    if (window.property(kFittedSize).toSize() != window.size() ||
        !window.property(kSizeBeforeFit).isValid())
        window.setProperty(kSizeBeforeFit, window.size());
    if (client != window.size())
        window.resize(client);
    window.move(fitted.topLeft());
    window.setProperty(kFittedPlace, fitted.topLeft());
    window.setProperty(kFittedSize, client);
}

} // namespace

QRect FitWithin(const QRect& wanted, const QRect& available, QSize minimum)
{
    if (!available.isValid())
        return wanted;
    const auto length = [](int want, int room, int least) {
        return want <= room ? want : std::max(room, least);
    };
    const auto start = [](int want, int size, int roomStart, int room) {
        return size >= room ? roomStart : std::clamp(want, roomStart, roomStart + room - size);
    };
    const int width = length(wanted.width(), available.width(), minimum.width());
    const int height = length(wanted.height(), available.height(), minimum.height());
    return {start(wanted.left(), width, available.left(), available.width()),
            start(wanted.top(), height, available.top(), available.height()), width, height};
}

QScreen* ScreenOf(const QRect& outer)
{
    if (QScreen* screen = QGuiApplication::screenAt(outer.center()))
        return screen;
    if (QScreen* screen = QGuiApplication::screenAt(outer.topLeft()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void FitOnScreen(QWidget& window)
{
    if (!window.isWindow())
        return;
    const QMargins frame = FrameMarginsOf(window);
    const QRect outer(window.pos(), window.size().grownBy(frame));
    const QScreen* screen = ScreenOf(outer);
    if (screen == nullptr)
        return;
    const QRect fitted =
        FitWithin(outer, screen->availableGeometry(), window.minimumSize().grownBy(frame));
    if (fitted != outer)
        ApplyFit(window, fitted, frame);
}

QPoint PlaceToStore(const QWidget& window)
{
    const QVariant before = window.property(kPlaceBeforeFit);
    if (before.isValid() && window.property(kFittedPlace).toPoint() == window.pos())
        return before.toPoint();
    return window.pos();
}

QSize SizeToStore(const QWidget& window)
{
    const QVariant before = window.property(kSizeBeforeFit);
    if (before.isValid() && window.property(kFittedSize).toSize() == window.size())
        return before.toSize();
    return window.size();
}

QRect OuterRectOf(const QWidget& window)
{
    return window.frameGeometry();
}

QRect OuterRectOf(const QWidget* window)
{
    return window != nullptr ? OuterRectOf(*window) : QRect();
}

void CentreOn(QWidget& dialog, const QRect& area)
{
    // Before the first show the frame is not known yet; the client size is the best guess and
    // the dialog centres itself again once shown.
    const QSize outer = dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
    // Integer division truncating toward zero, as the windows' arithmetic does for small
    // windows whose rectangle is narrower than the dialog.
    const QPoint centred(area.left() + (area.width() - outer.width()) / 2,
                         area.top() + (area.height() - outer.height()) / 2);
    dialog.move(centred);
    // On the area's screen, the whole dialog within its usable area.
    const QMargins frame = FrameMarginsOf(dialog);
    const QRect wanted(centred, dialog.size().grownBy(frame));
    if (const QScreen* screen = ScreenOf(area)) {
        const QRect fitted =
            FitWithin(wanted, screen->availableGeometry(), dialog.minimumSize().grownBy(frame));
        if (fitted != wanted)
            ApplyFit(dialog, fitted, frame);
    }
}

QRect DialogAreaOf(const DialogOwner& owner)
{
    const QWidget* window = owner.window;
    if (window == nullptr)
        return {};
    if (owner.centring == DialogCentring::PlaceAndClientSize)
        return {window->pos(), window->size()};
    return OuterRectOf(*window);
}

void CentreOnOwner(QWidget& dialog, const DialogOwner& owner)
{
    // A compositor that places windows itself ignores the move; it places a transient child
    // over its parent. The tie is made before the window is on screen, as it is read then.
    // A window that is not on screen (hidden until a notification calls it) cannot hold it:
    // then the window the user works in does.
    if (!dialog.isVisible() && dialog.parentWidget() == nullptr && dialog.isWindow()) {
        QWidget* holder = owner.window;
        if (holder == nullptr || !holder->window()->isVisible())
            holder = QApplication::activeWindow();
        SetTransientOwner(dialog, holder != &dialog ? holder : nullptr);
    }
    CentreOn(dialog, DialogAreaOf(owner));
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
    const QPoint place = PlaceToStore(window);
    const QSize size = SizeToStore(window);
    WindowGeometry geometry{place.y(), place.x(), size.width(), size.height()};
    if (!WindowPositionsKnown()) {
        geometry.top = stored.top;
        geometry.left = stored.left;
    }
    return geometry;
}

void RaiseAtRequest(QWidget& window, const QByteArray& activationToken)
{
    // Hidden, it waits for a notification's action (QtDesktopAlerts).
    if (window.isHidden())
        window.show();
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
