#pragma once
// The order of the elements of the two reminder sentences. Each position holds a token with its
// trailing blanks removed and exactly one blank appended ("#Period ", "#Name ", "- "); the
// composer and the word-order dialog compare against these blank-terminated forms. An empty
// position (nothing loaded yet) contributes nothing.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace natalium {

inline constexpr std::size_t kUnknownAgePositions = 8; // keys "Textu1" to "Textu8"
inline constexpr std::size_t kKnownAgePositions = 9;   // keys "Textk1" to "Textk9"

// Positions 1 to this number of each row are offered for change in the word-order dialog.
// "Textk7" is written back too, so a change of the age-known position 7 is not lost.
inline constexpr std::size_t kUnknownAgePositionsSaved = 6;
inline constexpr std::size_t kKnownAgePositionsSaved = 7;

struct WordOrder {
    std::array<std::string, kUnknownAgePositions> unknownAge;
    std::array<std::string, kKnownAgePositions> knownAge;

    // The position text for a value read from the file: when the value holds anything but
    // blanks its trailing blanks go; a value of blanks only stays as it is. Then one blank is
    // appended. "#Name   " gives "#Name ", "   " gives "    " (which contributes nothing).
    static std::string PositionText(std::string_view value)
    {
        std::string text(value);
        const auto last = text.find_last_not_of(' ');
        if (last != std::string::npos) {
            text.erase(last + 1);
        }
        text += ' ';
        return text;
    }

    bool operator==(const WordOrder&) const = default;
};

} // namespace natalium
