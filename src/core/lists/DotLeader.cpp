#include "core/lists/DotLeader.h"

#include <algorithm>
#include <cmath>

namespace natalium {

namespace {

// A width function that stops growing (an empty font, a broken measurement) must not keep
// the list from being built; no real line needs more dots than this.
constexpr std::size_t kMostDots = 400;

} // namespace

std::string DotLeader(const std::string& name, double limit, const TextWidth& width)
{
    // Measuring the line once for every dot added made a long list take seconds: the count is
    // estimated from the widths of the name and of a dot, and then only checked and corrected
    // a dot at a time. A longer leader is never narrower, so the answer is the same.
    const std::string prefix = name + "  ";
    const auto tooWide = [&](std::size_t dots) {
        return !(width(prefix + std::string(dots, '.')) <= limit);
    };
    constexpr std::size_t kSampleDots = 10;
    const double dot = width(std::string(kSampleDots, '.')) / kSampleDots;
    std::size_t dots = 1;
    if (dot > 0 && std::isfinite(dot)) {
        const double room = (limit - width(prefix)) / dot;
        if (room >= static_cast<double>(kMostDots))
            dots = kMostDots;
        else if (room > 0)
            dots = static_cast<std::size_t>(room) + 1;
    }
    // The fewest dots that are too wide lie above `fits` (0: none known to fit) and at or below
    // `wide` (kMostDots + 1: none known too wide). From the estimate, steps twice as long each
    // time enclose them, and halving finds them: even a strange measurement needs few checks.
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
    dots = std::min(wide, kMostDots);
    return std::string(dots, '.');
}

} // namespace natalium
