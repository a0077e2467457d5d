#pragma once
// Dialogs opened by a window centre themselves on that window's rectangle, and where the window
// system places windows itself (Wayland), they are tied to that window so that it puts them there.
#include "core/app/UserDialogs.h"
#include "core/settings/WindowGeometry.h"

#include <QByteArray>

class QWidget;

namespace natalium {

// The rectangle of `window` on screen, frame included, as dialogs expect it from their caller.
CallerRect CallerRectOf(const QWidget& window);

// Moves `dialog` so that its outer rectangle (frame included once it has one) is centred on
// `caller`: top := caller top + (caller height - dialog height) div 2, the same for left.
// A dialog without a parent widget that is not on screen yet becomes a transient child of the
// caller's window (CallerWindow), which is all a Wayland compositor goes by.
void CentreOnCaller(QWidget& dialog, const CallerRect& caller);

// The window whose rectangle `caller` is: a visible top-level other than `except` with that
// place and that size (frame included, or the client size at the frame's corner, as callers
// give it); failing that, the active window. Null when there is none.
QWidget* CallerWindow(const CallerRect& caller, const QWidget* except = nullptr);

// Makes the top-level `window` a transient child of `owner`'s window (none: no owner). Takes
// effect at the next time the window is shown.
void SetTransientOwner(QWidget& window, QWidget* owner);

// Whether a window can place itself and learn where it is. A Wayland client can do neither:
// what Qt reports there as a window's place is only the offset of its own title bar.
bool WindowPositionsKnown();

// The geometry of `window` to store: its place and size, but on a window system that does not
// tell places, the place from `stored` (the one read at the start) with the current size.
WindowGeometry GeometryToStore(const QWidget& window, const WindowGeometry& stored);

// Brings `window` to the front at the request of a later start, with the activation token that
// start got from the desktop (its XDG_ACTIVATION_TOKEN; may be empty). Without one a Wayland
// compositor refuses to activate a window the user did not just click.
void RaiseAtRequest(QWidget& window, const QByteArray& activationToken);

} // namespace natalium
