#pragma once
#include <functional>
#include <string>
#include <vector>

namespace natalium {

// Width of a text as the window draws it, in pixels.
using TextWidth = std::function<double(const std::string& text)>;

// The dots between a name and the next column: the fewest dots (at least one) that make
// name + two spaces + dots wider than `limit`.
std::string DotLeader(const std::string& name, double limit, const TextWidth& width);

// The same leaders for many names against one limit, measuring each name once: measuring a
// line costs a text shaping, and a long list has thousands. Where the font puts a dot after a
// space as it puts it alone (no kerning between them, the usual case), a line is as wide as
// its name and spaces plus its dots, and the widths of the dot runs are measured once for the
// whole list. A font where that does not hold gets the leaders of DotLeader, measured per line.
class DotLeaders {
public:
    DotLeaders(double limit, TextWidth width);
    std::string For(const std::string& name);

private:
    double DotsWidth(std::size_t dots);

    double limit_;
    TextWidth width_;
    bool additive_ = false;
    std::vector<double> dotsWidths_; // by count of dots; NaN until measured
};

} // namespace natalium
