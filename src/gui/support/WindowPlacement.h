#pragma once
// Dialogs opened by a window centre themselves on that window, and where the window system places
// windows itself (Wayland), they are tied to that window so that it puts them there.
#include "core/settings/WindowGeometry.h"

#include <QByteArray>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QScreen;

namespace natalium {

// The rectangle of `window` on screen, frame included: what dialogs it opens centre on.
QRect OuterRectOf(const QWidget& window);
// The same for a window that may not be there: then an empty rectangle.
QRect OuterRectOf(const QWidget* window);

// Moves `dialog` so that its outer rectangle (frame included once it has one) is centred on
// `area`: top := area top + (area height - dialog height) div 2, the same for left.
// Where that would put part of it off the usable area of the area's screen, it is moved (and
// shrunk, if it may be) into that area, as FitOnScreen does.
void CentreOn(QWidget& dialog, const QRect& area);

// What the dialogs a window opens centre on: its outer rectangle, or its place with the size of
// its client area (the main window's and the about window's dialogs have always come there).
enum class DialogCentring { OuterRect, PlaceAndClientSize };

// The window a dialog belongs to and how the dialog centres on it. Without a window the dialog
// centres on an empty rectangle (the top left of the screen) and belongs to none.
struct DialogOwner {
    DialogOwner(QWidget* ownerWindow = nullptr,
                DialogCentring ownerCentring = DialogCentring::OuterRect)
        : window(ownerWindow), centring(ownerCentring)
    {
    }
    QPointer<QWidget> window;
    DialogCentring centring;
};

// The rectangle the dialogs of `owner` centre on: empty without a window.
QRect DialogAreaOf(const DialogOwner& owner);

// Centres `dialog` on its owner (DialogAreaOf, CentreOn). A dialog without a parent widget that
// is not on screen yet becomes a transient child of the owner's window, which is all a Wayland
// compositor goes by to place it there (of the active window while the owner is not on screen).
void CentreOnOwner(QWidget& dialog, const DialogOwner& owner);

// Makes the top-level `window` a transient child of `owner`'s window (none: no owner). Takes
// effect at the next time the window is shown.
void SetTransientOwner(QWidget& window, QWidget* owner);

// Where a window whose outer rectangle is `wanted` is shown on a screen whose usable area is
// `available`: no larger than that area (but not below `minimum`, the least outer size the window
// allows) and moved as little as needed to lie inside it. A window too large even at its least
// size keeps its top-left corner at the area's.
QRect FitWithin(const QRect& wanted, const QRect& available, QSize minimum = {});

// The screen a window with the outer rectangle `outer` is on: the one under its centre, failing
// that the one under its top-left corner, finally the primary screen. Null without any screen.
QScreen* ScreenOf(const QRect& outer);

// Shows the top-level `window`, as placed and sized now, within the usable area of its screen
// (the desktop's panels left free): moved in where it reaches past that area, and shrunk where
// it is larger. Its frame counts once it is known (after the first showing), before that the
// frame of another window of the program stands in for it. Call it before showing a window and
// again once shown. The place and size it had before are what GeometryToStore and
// PlaceToStore/SizeToStore hand back until the user moves or resizes the window.
void FitOnScreen(QWidget& window);

// The place (outer top-left) and the client size of `window` to store: its own, except where
// FitOnScreen changed them and the user has not moved or resized it since; then the ones it
// had before, so that a small screen does not overwrite what the user chose elsewhere.
QPoint PlaceToStore(const QWidget& window);
QSize SizeToStore(const QWidget& window);

// Whether a window can place itself and learn where it is. A Wayland client can do neither:
// what Qt reports there as a window's place is only the offset of its own title bar.
bool WindowPositionsKnown();

// The geometry of `window` to store: its place and size (PlaceToStore, SizeToStore), but on a
// window system that does not tell places, the place from `stored` (the one read at the start).
WindowGeometry GeometryToStore(const QWidget& window, const WindowGeometry& stored);

// Brings `window` to the front at the request of a later start or of a notification's default
// action, with the activation token the desktop gave for it (a start's XDG_ACTIVATION_TOKEN;
// may be empty); a hidden window is shown first. Without one a Wayland
// compositor refuses to activate a window the user did not just click.
void RaiseAtRequest(QWidget& window, const QByteArray& activationToken);

} // namespace natalium
