/*
 * Builds the windows' fonts from family lists tried in order, each fixed at 14 pixels with a
 * sans-serif hint, and reports a font's size in points.
 */
#include "gui/support/Fonts.h"

#include <QStringList>

namespace natalium {

namespace {

constexpr int kPixelSize = 14;

QFont FontOf(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kPixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont VerdanaFont()
{
    return FontOf({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
}

QFont ArialFont()
{
    return FontOf({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
}

double FontPoints(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A font sized in pixels reports no point size, so pixels convert at 96 per inch: 14 pixels
    // gives 14 × 72 / 96 = 10.5 points.
    return font.pixelSize() * 72.0 / 96.0;
}

} // namespace natalium
