#include "core/lists/DotLeader.h"

namespace natalium {

namespace {

// A width function that stops growing (an empty font, a broken measurement) must not keep
// the list from being built; no real line needs more dots than this.
constexpr std::size_t kMostDots = 400;

} // namespace

std::string DotLeader(const std::string& name, double limit, const TextWidth& width)
{
    std::string dots;
    do {
        dots += '.';
    } while (width(name + "  " + dots) <= limit && dots.size() < kMostDots);
    return dots;
}

} // namespace natalium
