#pragma once
// Work that a window does once, after the user has seen it: started from its first showing and
// run once the window system has drawn it, so that slow steps never hold up the first picture.
#include <functional>

class QWidget;

namespace natalium {

// Runs `work` from the event loop once `window` is on screen and drawn: at once (queued) when it
// already is, otherwise after the window system first exposes it. Call it from showEvent.
// Nothing runs when the window goes away first.
void AfterFirstDrawing(QWidget& window, std::function<void()> work);

} // namespace natalium
