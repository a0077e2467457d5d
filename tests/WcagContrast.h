#pragma once
// Contrast of two colours as WCAG 2 reckons it, 1:1 to 21:1; text wants 4.5:1 (level AA).
#include <QColor>

#include <algorithm>
#include <cmath>

namespace natalium::test {

inline constexpr double kMinimumTextContrast = 4.5;

inline double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

inline double Contrast(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace natalium::test
