/*
 * Converts between civil dates and day numbers using chrono sys_days counted from kDayZero. One
 * extra day is slotted in at 29-02-3000 so that the unknown-age year keeps its leap day. Weekdays
 * and week numbers are all derived from the day number. Date texts are handled through
 * SplitFormat, which breaks a format into field and literal pieces and caches the last format per
 * thread. TryParseDate walks those pieces consuming digits, and FormatDate writes them.
 * ParseDateText first turns a month abbreviation into two digits, then parses numerically.
 */
#include "core/support/DateHelpers.h"

#include "core/support/Language.h"
#include "platform/Utf8Text.h"

#include <chrono>
#include <vector>

namespace natalium {

namespace {

using std::chrono::sys_days;

constexpr sys_days kDayZero = std::chrono::year{1899} / std::chrono::December / 30;

// Rounds toward negative infinity, unlike "/". Example: FloorDiv(-1, 7) is 0 - 1 = -1, so
// FloorMod(-1, 7) is 6.
int FloorDiv(int a, int b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int FloorMod(int a, int b)
{
    return a - FloorDiv(a, b) * b;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One piece of a date format: a run of 'd', 'm' or 'y' (a field), or one literal character.
struct FormatPiece {
    char field = 0; // 'd', 'm', 'y' or 0 for a literal
    std::size_t width = 1;
    char literal = 0;
};

char LowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The pieces of a date format. Every date of a list is read by the same format, so the last
// one split is kept; the result stays valid until the next call.
const std::vector<FormatPiece>& SplitFormat(std::string_view format)
{
    // thread_local keeps threads from sharing the cache. The returned reference is overwritten as
    // soon as the same thread splits a different format.
    thread_local std::string lastFormat;
    thread_local std::vector<FormatPiece> pieces;
    thread_local bool split = false;
    if (split && lastFormat == format)
        return pieces;
    pieces.clear();
    for (std::size_t i = 0; i < format.size();) {
        // Field letters match in either case; a literal keeps the character as written.
        const char c = LowerChar(format[i]);
        if (c == 'd' || c == 'm' || c == 'y') {
            std::size_t j = i;
            // A run becomes one piece with its length, so "yyyy" gives {'y', 4}.
            while (j < format.size() && LowerChar(format[j]) == c)
                ++j;
            pieces.push_back({c, j - i, 0});
            i = j;
        } else {
            pieces.push_back({0, 1, format[i]});
            ++i;
        }
    }
    lastFormat.assign(format);
    split = true;
    return pieces;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsLeapYear(int year)
{
    // 3000 is divisible by 100 but not by 400, so only the first test makes it a leap year.
    return year == kUnknownAgeYear || (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1..12 has 0 days, which makes IsValidCivilDate refuse every day of it.
    if (month < 1 || month > 12)
        return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

bool IsValidCivilDate(int year, int month, int day)
{
    // Keeps the year within the range that chrono year_month_day conversions here are given.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= DaysInMonth(year, month);
}

namespace {

int GregorianDayNumber(int year, int month, int day)
{
    const sys_days date = std::chrono::year{year} /
                          std::chrono::month{static_cast<unsigned>(month)} /
                          std::chrono::day{static_cast<unsigned>(day)};
    return static_cast<int>((date - kDayZero).count());
}

// The day number of 29-02-3000, the day the unknown-age year has beyond the Gregorian calendar.
const int kUnknownAgeLeapDay = GregorianDayNumber(kUnknownAgeYear, 3, 1);

} // namespace

int DayNumberFromCivil(int year, int month, int day)
{
    // 29-02-3000 takes the number plain Gregorian counting gives to 1 March 3000. Every later date
    // is then shifted up by one: 28 Feb 3000 is N - 1, 29 Feb is N, and 1 Mar is N + 1.
    if (year == kUnknownAgeYear && month == 2 && day == 29)
        return kUnknownAgeLeapDay;
    const int gregorian = GregorianDayNumber(year, month, day);
    return year > kUnknownAgeYear || (year == kUnknownAgeYear && month > 2) ? gregorian + 1
                                                                            : gregorian;
}

CivilDate CivilFromDayNumber(int dayNumber)
{
    if (dayNumber == kUnknownAgeLeapDay)
        return {kUnknownAgeYear, 2, 29};
    // The inverse shift: numbers above the leap day are lowered by one before chrono reads them as
    // plain Gregorian days.
    const int gregorian = dayNumber > kUnknownAgeLeapDay ? dayNumber - 1 : dayNumber;
    const std::chrono::year_month_day date{kDayZero + std::chrono::days{gregorian}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Example: day 0 gives FloorMod(6, 7) + 1 = 7 (Saturday), and day -1 gives 6 (Friday); FloorMod
// keeps negative numbers in range.
int WeekdaySundayFirst(int dayNumber)
{
    // Day 0, 30 December 1899, was a Saturday.
    return FloorMod(dayNumber + 6, 7) + 1;
}

int WeekdayMondayFirst(int dayNumber)
{
    // Shifts Sunday (1) to (1 + 5) % 7 + 1 = 7, and Monday (2) to 1.
    return ((WeekdaySundayFirst(dayNumber) + 5) % 7) + 1;
}

int WeekNumber(int dayNumber)
{
    const int year = CivilFromDayNumber(dayNumber).year;
    const int januaryFirst = DayNumberFromCivil(year, 1, 1);
    const int firstWeekday = WeekdayMondayFirst(januaryFirst);
    const int firstWeekCounts = firstWeekday <= 4 ? 1 : 0;
    const int daysIn = dayNumber - januaryFirst;
    // Example: 1 January 2021 is a Friday (firstWeekday 5, so the first week does not count),
    // giving (0 + 5 + 6) / 7 + 0 - 1 = 0. That triggers the fallback to 25 December 2020: 2020
    // began on a Wednesday, so (359 + 3 + 6) / 7 + 1 - 1 = 52, and adding one gives week 53.
    const int week = (daysIn + firstWeekday + 6) / 7 + firstWeekCounts - 1;
    if (week == 0)
        return WeekNumber(dayNumber - 7) + 1;
    return week;
}

std::string PadNumber(long long n, int width)
{
    std::string text = std::to_string(n);
    // Only pads; a number wider than `width` is kept whole.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string TwoDigitNumber(int n)
{
    const std::string text = (n <= 9 ? "0" : "") + std::to_string(n);
    // Values 0..99 come out as two digits; 123 becomes "12".
    return text.substr(0, 2);
}

int ShortDateFormatIndex(std::string_view format)
{
    for (std::size_t i = 0; i < kShortDateFormats.size(); ++i)
        if (format == kShortDateFormats[i])
            return static_cast<int>(i);
    return -1;
}

std::string ShortDateFormat(int index)
{
    // Any index outside 0..2 falls back to the third format.
    return kShortDateFormats[index >= 0 && index <= 2 ? static_cast<std::size_t>(index) : 2];
}

std::string DateFormatPattern(int index)
{
    static constexpr std::array<const char*, 3> kPatterns = {"jjjj-mm-dd", "mm-dd-jjjj",
                                                             "dd-mm-jjjj"};
    return kPatterns[index >= 0 && index <= 2 ? static_cast<std::size_t>(index) : 2];
}

std::string NotAValidDateMessage(std::string_view languageCode, std::string_view text)
{
    const std::string quoted = "'" + std::string(text) + "'";
    return quoted + EnNl(languageCode, " is not a valid date", " is geen geldige datum");
}

bool TryParseDate(std::string_view text, std::string_view format, int& dayNumber)
{
    // Only spaces and tabs are trimmed.
    text = TrimBlanks(text);
    int year = -1;
    int month = -1;
    int day = -1;
    std::size_t pos = 0;
    for (const FormatPiece& piece : SplitFormat(format)) {
        if (piece.field == 0) {
            if (pos >= text.size() || text[pos] != piece.literal)
                return false;
            ++pos;
            continue;
        }
        std::size_t minDigits = 1;
        std::size_t maxDigits = 2;
        if (piece.field == 'y') {
            // Any year run of three or more letters demands four digits; "y" or "yy" demands two.
            minDigits = maxDigits = piece.width >= 3 ? 4 : 2;
        } else if (piece.width > 2) {
            // A day or month run of three or more letters means a name, which is refused here;
            // ParseDateText converts it to digits first.
            return false; // a month name must be replaced by its number first
        }
        std::size_t digits = 0;
        int value = 0;
        // Reading is greedy up to maxDigits. With "dd-mm-yyyy", the text "1-2-1990" reads day "1"
        // and stops at the "-".
        while (pos < text.size() && digits < maxDigits && IsDigit(text[pos])) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits < minDigits)
            return false;
        if (piece.field == 'y') {
            // Example: 49 becomes 2049, and 50 becomes 1950.
            if (digits == 2)
                value += value < 50 ? 2000 : 1900;
            year = value;
        } else if (piece.field == 'm') {
            month = value;
        } else {
            day = value;
        }
    }
    // Leftover text fails. So does a format that lacks a field, since that field stays -1 and is
    // rejected as a date.
    if (pos != text.size() || !IsValidCivilDate(year, month, day))
        return false;
    // dayNumber is written only on success; on false it keeps the caller's value.
    dayNumber = DayNumberFromCivil(year, month, day);
    return true;
}

int ParseDate(std::string_view text, std::string_view format, std::string_view languageCode)
{
    int dayNumber = 0;
    if (!TryParseDate(text, format, dayNumber))
        throw DateConversionError(NotAValidDateMessage(languageCode, text));
    return dayNumber;
}

const MonthNames& EnglishShortMonthNames()
{
    static const MonthNames kNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    return kNames;
}

std::string FormatDate(int dayNumber, std::string_view format, const MonthNames& shortMonthNames)
{
    const CivilDate date = CivilFromDayNumber(dayNumber);
    std::string out;
    for (const FormatPiece& piece : SplitFormat(format)) {
        switch (piece.field) {
        case 'y': {
            const std::string year = std::to_string(date.year);
            // Years are zero-padded to four digits, so year 5 gives "0005".
            if (piece.width >= 3)
                out += std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
            else
                out += TwoDigitNumber(date.year % 100);
            break;
        }
        case 'm':
            if (piece.width >= 3)
                out += shortMonthNames[static_cast<std::size_t>(date.month - 1)];
            else
                out += piece.width == 2 ? TwoDigitNumber(date.month) : std::to_string(date.month);
            break;
        case 'd':
            out += piece.width >= 2 ? TwoDigitNumber(date.day) : std::to_string(date.day);
            break;
        default:
            out += piece.literal;
        }
    }
    return out;
}

int ParseDateText(std::string_view text, std::string_view shortDateFormat,
                  std::string_view languageCode, const MonthNames& shortMonthNames)
{
    // Lowercasing finds "mmm" whatever its case in the format.
    const std::string format = LowerAscii(shortDateFormat);
    if (format.find("mmm") == std::string::npos)
        return ParseDate(text, shortDateFormat, languageCode);

    std::size_t letter = 0;
    // The first ASCII letter in the text is taken as the start of the month, and the same offset
    // is used in the format. Example: "05-Mar-1990" with "dd-mmm-yyyy" has its letter at 3 and
    // becomes "05-03-1990" with "dd-mm-yyyy".
    while (letter < text.size() && !((text[letter] >= 'A' && text[letter] <= 'Z') ||
                                     (text[letter] >= 'a' && text[letter] <= 'z')))
        ++letter;
    if (letter == text.size())
        return 0;

    const std::string abbreviation = Utf8Left(text.substr(letter), 3);
    const std::string wanted = LowerAscii(abbreviation);
    int month = 0;
    for (std::size_t i = 0; i < 12 && month == 0; ++i)
        if (wanted == LowerAscii(shortMonthNames[i]) || wanted == EnglishShortMonthNames()[i])
            month = static_cast<int>(i) + 1;
    if (month == 0)
        return 0;

    std::string numericFormat(shortDateFormat);
    // std::min keeps the replacement position within the format when the text's letter lies beyond
    // its end.
    numericFormat.replace(std::min(letter, numericFormat.size()), 3, "mm");
    std::string numericText(text);
    numericText.replace(letter, abbreviation.size(), TwoDigitNumber(month));
    int dayNumber = 0;
    if (!TryParseDate(numericText, numericFormat, dayNumber))
        dayNumber = 0;
    if (dayNumber == 0)
        throw DateConversionError(std::string(text) + EnNl(languageCode,
                                                           " has a not valid date format",
                                                           " heeft geen geldig datumformaat"));
    return dayNumber;
}

} // namespace natalium
