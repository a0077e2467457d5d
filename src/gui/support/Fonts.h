#pragma once
// The fonts of the windows. "Verdana" is the font of nearly every window; where it is not
// installed DejaVu Sans stands in, which has the same wide, open letter shapes.
#include <QFont>

namespace natalium {

// Verdana, 14 pixels high.
QFont VerdanaFont();

// Arial (Liberation Sans or DejaVu Sans where Arial is missing), 14 pixels high.
QFont ArialFont();

// The size of `font` in points, as the sizing rules of the dialogs count it: a font set in pixels
// counts 96 pixels to the inch, whatever the screen says, so layouts do not depend on the display.
double FontPoints(const QFont& font);

} // namespace natalium
