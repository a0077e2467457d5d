#pragma once
// The colours all windows share: the light yellow window background, which coloured buttons
// also use as their face, and the brighter yellow a button takes under the mouse pointer.
#include <QColor>
#include <QPalette>

namespace natalium {

inline const QColor kWindowColour{255, 255, 227};
inline const QColor kButtonHoverColour{255, 255, 136};

// The whole palette of a window drawn on `background` (also the button face), with its text
// fields, lists and tables on `paper`. Each text colour is picked for the surface it is drawn
// on. A window takes this instead of the desktop's palette with only the background changed:
// under a dark desktop style that would keep light text on the light yellow.
QPalette WindowPalette(const QColor& background, const QColor& paper = QColor(Qt::white));

// The contrast of two colours as WCAG reckons it, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace natalium
