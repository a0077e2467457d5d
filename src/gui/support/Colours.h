#pragma once
// The colours all windows share: the light yellow window background, which coloured buttons
// also use as their face, and the brighter yellow a button takes under the mouse pointer.
#include <QColor>

namespace natalium {

inline const QColor kWindowColour{255, 255, 227};
inline const QColor kButtonHoverColour{255, 255, 136};

} // namespace natalium
