#include "core/integration/update/PingReply.h"

#include <algorithm>

namespace natalium {

int PingReplyMilliseconds(std::string_view output)
{
    constexpr std::string_view marker = "time=";
    const auto at = output.find(marker);
    if (at == std::string_view::npos)
        return -2;
    std::string_view line = output.substr(at + marker.size());
    line = line.substr(0, line.find('\n'));
    const auto ms = line.find("ms");
    if (ms == std::string_view::npos)
        return 0;
    std::string_view number = line.substr(0, ms);
    while (!number.empty() && number.back() == ' ')
        number.remove_suffix(1);
    // Digits with at most one decimal point between digits; anything else is no time.
    bool point = false;
    bool digit = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point && digit && i + 1 < number.size()) {
            point = true;
        } else {
            return 0;
        }
    }
    const auto dot = number.find('.');
    const std::string_view whole = number.substr(0, dot);
    if (!digit || whole.size() > 6)
        return 0;
    int milliseconds = 0;
    for (const char c : whole)
        milliseconds = milliseconds * 10 + (c - '0');
    // Rounded up: any fraction above zero adds a millisecond (read by hand, as the decimal
    // point of the program's locale need not be ".").
    if (dot != std::string_view::npos &&
        number.substr(dot + 1).find_first_not_of('0') != std::string_view::npos)
        ++milliseconds;
    return std::max(1, milliseconds);
}

} // namespace natalium
