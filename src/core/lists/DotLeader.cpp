#include "core/lists/DotLeader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace natalium {

namespace {

// A width function that stops growing (an empty font, a broken measurement) must not keep
// the list from being built; no real line needs more dots than this.
constexpr std::size_t kMostDots = 400;
constexpr std::size_t kSampleDots = 10;

// The fewest dots that are too wide, starting the search at `dots`. The answer lies above
// `fits` (0: none known to fit) and at or below `wide` (kMostDots + 1: none known too wide).
// From the estimate, steps twice as long each time enclose it, and halving finds it: even a
// strange measurement needs few checks. A longer leader is never narrower, so the answer is
// the one that adding a dot at a time would find.
template <typename TooWide> std::size_t FewestTooWide(std::size_t dots, const TooWide& tooWide)
{
    std::size_t fits = 0;
    std::size_t wide = kMostDots + 1;
    if (tooWide(dots)) {
        wide = dots;
        for (std::size_t step = 1; fits == 0 && wide > 1; step *= 2) {
            const std::size_t fewer = wide > step ? wide - step : 0;
            if (fewer == 0 || !tooWide(fewer))
                fits = fewer;
            else
                wide = fewer;
            if (fewer == 0)
                break;
        }
    } else {
        fits = dots;
        for (std::size_t step = 1; wide == kMostDots + 1 && fits < kMostDots; step *= 2) {
            const std::size_t more = std::min(fits + step, kMostDots);
            if (tooWide(more))
                wide = more;
            else
                fits = more;
        }
    }
    while (wide - fits > 1) {
        const std::size_t middle = fits + (wide - fits) / 2;
        if (tooWide(middle))
            wide = middle;
        else
            fits = middle;
    }
    return std::min(wide, kMostDots);
}

// Where the search starts: the room past the name in widths of a dot.
std::size_t EstimatedDots(double room, double dot)
{
    if (!(dot > 0) || !std::isfinite(dot))
        return 1;
    const double dots = room / dot;
    if (dots >= static_cast<double>(kMostDots))
        return kMostDots;
    return dots > 0 ? static_cast<std::size_t>(dots) + 1 : 1;
}

} // namespace

std::string DotLeader(const std::string& name, double limit, const TextWidth& width)
{
    // Measuring the line once for every dot added made a long list take seconds: the count is
    // estimated from the widths of the name and of a dot, and then only checked and corrected.
    const std::string prefix = name + "  ";
    const double dot = width(std::string(kSampleDots, '.')) / kSampleDots;
    const std::size_t dots =
        FewestTooWide(EstimatedDots(limit - width(prefix), dot), [&](std::size_t count) {
            return !(width(prefix + std::string(count, '.')) <= limit);
        });
    return std::string(dots, '.');
}

DotLeaders::DotLeaders(double limit, TextWidth width)
    : limit_(limit), width_(std::move(width)),
      dotsWidths_(kMostDots + 1, std::numeric_limits<double>::quiet_NaN())
{
    // Exact sums only: a font's widths are whole fractions of a pixel, and anything else (a
    // kerned pair, a measurement that is no sum) takes the careful way.
    const std::string dots(kSampleDots, '.');
    const double apart = width_("  ") + DotsWidth(kSampleDots);
    additive_ = std::isfinite(apart) && width_("  " + dots) == apart &&
                width_("A  " + dots) == width_("A  ") + DotsWidth(kSampleDots);
}

double DotLeaders::DotsWidth(std::size_t dots)
{
    double& known = dotsWidths_[dots];
    if (std::isnan(known))
        known = width_(std::string(dots, '.'));
    return known;
}

std::string DotLeaders::For(const std::string& name)
{
    if (!additive_)
        return DotLeader(name, limit_, width_);
    const double prefix = width_(name + "  ");
    const std::size_t dots =
        FewestTooWide(EstimatedDots(limit_ - prefix, DotsWidth(kSampleDots) / kSampleDots),
                      [&](std::size_t count) { return !(prefix + DotsWidth(count) <= limit_); });
    return std::string(dots, '.');
}

} // namespace natalium
