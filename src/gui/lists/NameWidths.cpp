#include "gui/lists/NameWidths.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace natalium {

NameWidths::NameWidths(const QFont& font)
    : font_(font), metrics_(font), raw_(QRawFont::fromFont(font))
{
    advances_.fill(std::numeric_limits<double>::quiet_NaN());
}

double NameWidths::Advance(int index)
{
    double& known = advances_[static_cast<std::size_t>(index)];
    if (std::isnan(known))
        known = Measured(QString(QChar(kFirst + index)));
    return known;
}

const NameWidths::Pair& NameWidths::PairOf(int first, int second)
{
    Pair& pair = pairs_[static_cast<std::size_t>(first * kCount + second)];
    if (pair.known)
        return pair;
    pair.known = true;
    const QString text = QString(QChar(kFirst + first)) + QChar(kFirst + second);
    // Qt shapes a text as its glyphs' advances plus the kerning of each two neighbours; a pair
    // the font draws otherwise (a ligature such as "fi", a contextual form) changes the glyphs,
    // and a name holding it is measured whole.
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> shaped;
    for (const QGlyphRun& run : layout.glyphRuns())
        shaped += run.glyphIndexes();
    pair.plain = raw_.isValid() && shaped == raw_.glyphIndexesForString(text);
    pair.kerning = Measured(text) - Advance(first) - Advance(second);
    return pair;
}

double NameWidths::operator()(const std::string& text)
{
    // Qt adds up advances in 64ths of a pixel, so these sums are exact, not approximations:
    // every part is such a fraction, far from the limits of a double.
    double width = 0;
    int previous = -1;
    for (const char c : text) {
        const int index = static_cast<unsigned char>(c) - kFirst;
        if (index < 0 || index >= kCount)
            return Measured(QString::fromStdString(text));
        width += Advance(index);
        if (previous >= 0) {
            const Pair& pair = PairOf(previous, index);
            if (!pair.plain)
                return Measured(QString::fromStdString(text));
            width += pair.kerning;
        }
        previous = index;
    }
    return width;
}

} // namespace natalium
