#pragma once
// Widths of the names of a long list in one font, as QFontMetricsF::horizontalAdvance gives
// them, without shaping every name: the dot leaders measure each of thousands of names, and a
// shaping costs microseconds where adding up a few known widths costs nanoseconds.
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

#include <array>
#include <string>

namespace natalium {

class NameWidths {
public:
    explicit NameWidths(const QFont& font);

    // The width of `text` (UTF-8) in pixels: exactly what horizontalAdvance says.
    double operator()(const std::string& text);

private:
    static constexpr int kFirst = 0x20; // the printable ASCII characters, space to tilde
    static constexpr int kCount = 0x7F - kFirst;

    struct Pair {
        bool known = false;
        bool plain = false; // shaped as its two characters' own glyphs, side by side
        double kerning = 0; // its width less the widths of its characters
    };

    double Measured(const QString& text) const { return metrics_.horizontalAdvance(text); }
    double Advance(int index);
    const Pair& PairOf(int first, int second);

    QFont font_;
    QFontMetricsF metrics_;
    QRawFont raw_;
    std::array<double, kCount> advances_{}; // NaN until measured
    std::array<Pair, kCount * kCount> pairs_{};
};

} // namespace natalium
