#pragma once
// The words the reminder sentences are made of. Each word is stored exactly as read from the
// vocabulary file (only "No BirthDays" gets its first letter raised when it is loaded) and is
// used unchanged: the composer puts one blank after every word it uses.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace natalium {

// In the order the keys are read and written. The file keys keep their historic spelling
// ("Saterday", "No BirthDays"): existing vocabulary files depend on it.
enum class Word : std::size_t {
    In,
    TheDayBeforeYesterday,
    Yesterday,
    Today,
    Tomorrow,
    TheDayAfterTomorrow,
    Ago,
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saterday,
    Has,
    Had,
    Turns,
    Turned,
    Day, // kept in the file only: no sentence and no dialog uses it
    Days,
    Year,
    Birthday,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    NoBirthDays,
};

inline constexpr std::size_t kWordCount = 32;

inline constexpr std::array<std::string_view, kWordCount> kWordKeys = {
    "In",        "The day before yesterday",
    "Yesterday", "Today",
    "Tomorrow",  "The day after tomorrow",
    "Ago",       "Sunday",
    "Monday",    "Tuesday",
    "Wednesday", "Thursday",
    "Friday",    "Saterday",
    "Has",       "Had",
    "Turns",     "Turned",
    "Day",       "Days",
    "Year",      "Birthday",
    "One",       "Two",
    "Three",     "Four",
    "Five",      "Six",
    "Seven",     "Eight",
    "Nine",      "No BirthDays",
};

struct MessageWords {
    std::array<std::string, kWordCount> values;

    std::string& operator[](Word word) { return values[static_cast<std::size_t>(word)]; }
    const std::string& operator[](Word word) const
    {
        return values[static_cast<std::size_t>(word)];
    }

    static constexpr std::string_view KeyOf(Word word)
    {
        return kWordKeys[static_cast<std::size_t>(word)];
    }

    // Weekday name, 1 = Sunday ... 7 = Saturday.
    const std::string& WeekdayName(int sundayFirstWeekday) const
    {
        return values[static_cast<std::size_t>(Word::Sunday) +
                      static_cast<std::size_t>(sundayFirstWeekday - 1)];
    }

    // Counting word for 1 to 9.
    const std::string& CountingWord(int n) const
    {
        return values[static_cast<std::size_t>(Word::One) + static_cast<std::size_t>(n - 1)];
    }

    // The line shown when no birthday is near stands on its own, so a "No BirthDays" word that
    // starts with a letter a to z gets that letter upper-cased; any other start stays.
    void RaiseNoBirthDays()
    {
        std::string& none = (*this)[Word::NoBirthDays];
        if (!none.empty() && none[0] >= 'a' && none[0] <= 'z') {
            none[0] = static_cast<char>(none[0] - 'a' + 'A');
        }
    }

    bool operator==(const MessageWords&) const = default;
};

} // namespace natalium
