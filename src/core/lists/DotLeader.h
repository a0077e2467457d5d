#pragma once
#include <functional>
#include <string>

namespace natalium {

// Width of a text as the window draws it, in pixels.
using TextWidth = std::function<double(const std::string& text)>;

// The dots between a name and the next column: the fewest dots (at least one) that make
// name + two spaces + dots wider than `limit`.
std::string DotLeader(const std::string& name, double limit, const TextWidth& width);

} // namespace natalium
