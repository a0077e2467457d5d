#pragma once
// Dialogs opened by a window centre themselves on that window's rectangle.
#include "core/app/UserDialogs.h"

class QWidget;

namespace natalium {

// The rectangle of `window` on screen, frame included, as dialogs expect it from their caller.
CallerRect CallerRectOf(const QWidget& window);

// Moves `dialog` so that its outer rectangle (frame included once it has one) is centred on
// `caller`: top := caller top + (caller height - dialog height) div 2, the same for left.
void CentreOnCaller(QWidget& dialog, const CallerRect& caller);

} // namespace natalium
