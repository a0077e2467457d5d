#pragma once
// The frame that shows which control has the keyboard focus, the same in every window: two
// pixels wide, in a colour that stands out 3:1 or more against what it is drawn on, in light and
// dark palettes alike. The styles' own focus marks are too faint for that (Fusion's is the
// highlight colour, about 2.4:1 on a dark window, and none on a selected item), and a tool
// button's looks like the pointer resting on it.
#include <QColor>
#include <QPalette>
#include <QRect>

#include <initializer_list>

class QPainter;
class QWidget;

namespace natalium {

// The palette's highlight where it stands out against every one of `backgrounds`, else the
// palette's text colours, else black or white, whichever stands out most.
QColor FocusFrameColour(const QPalette& palette, std::initializer_list<QColor> backgrounds);

// A two-pixel frame just inside `rect`.
void PaintFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour);

// Draws the frame over `control` whenever it has the focus, after the control has painted
// itself: round a list's, tree's or grid's current item, and just inside any other control.
// For controls whose painting is not our own.
void ShowFocusFrame(QWidget& control);

} // namespace natalium
