#include "core/integration/update/CompareVersionTexts.h"

#include <string>

namespace natalium {

namespace {

struct VersionParts {
    std::string number; // digits, dots and commas, compared as text
    char letter = ' ';
};

VersionParts Parts(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    const std::string_view rest =
        blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    VersionParts parts;
    // "2.34a" carries its letter in the fifth place; other spellings have none.
    if (rest.size() == 5)
        parts.letter = rest[4];
    for (const char c : rest)
        if ((c >= '0' && c <= '9') || c == '.' || c == ',')
            parts.number += c;
    return parts;
}

} // namespace

int CompareVersionTexts(std::string_view a, std::string_view b)
{
    const VersionParts first = Parts(a);
    const VersionParts second = Parts(b);
    if (second.number > first.number ||
        (second.number == first.number && second.letter > first.letter))
        return -1;
    if (second.number == first.number && second.letter == first.letter)
        return 0;
    return 1;
}

} // namespace natalium
