// The date parser on any text and format: a parsed date exists and writes back to the same day,
// every day of years 1 to 9999 survives FormatDate and parsing, and ParseDateText fails only with
// its own conversion error.
#include "FuzzCheck.h"
#include "core/support/DateHelpers.h"
#include "platform/Utf8Text.h"

#include <array>
#include <string>

using namespace natalium;
using natalium::fuzz::Check;

namespace {

// Formats whose written dates read back unambiguously (the month name at the same place in
// text and format, as ParseDateText needs).
constexpr std::array<const char*, 9> kFormats = {"yyyy-mm-dd",  "mm-dd-yyyy",  "dd-mm-yyyy",
                                                 "d-m-yy",      "dd/mm/yy",    "yyyy.m.d",
                                                 "dd-mmm-yyyy", "mmm-dd-yyyy", "yyyy mmm dd"};

const MonthNames kDutchMonths = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                 "jul", "aug", "sep", "okt", "nov", "dec"};

bool HasMonthName(std::string_view format)
{
    return format.find("mmm") != std::string_view::npos;
}

bool TwoDigitYear(std::string_view format)
{
    return format.find("yyyy") == std::string_view::npos;
}

void CheckDayNumber(int day, std::string_view context)
{
    const CivilDate civil = CivilFromDayNumber(day);
    Check(IsValidCivilDate(civil.year, civil.month, civil.day), "a day number gives a real date",
          context);
    Check(DayNumberFromCivil(civil.year, civil.month, civil.day) == day,
          "day number and calendar date convert both ways", context);
    const int sundayFirst = WeekdaySundayFirst(day);
    Check(sundayFirst >= 1 && sundayFirst <= 7, "weekday 1..7", context);
    Check(WeekdayMondayFirst(day) == (sundayFirst + 5) % 7 + 1, "weekday numberings agree",
          context);
    const int week = WeekNumber(day);
    Check(week >= 1 && week <= 53, "week number 1..53", context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    // Four bytes choose a day of years 1 to 9999, one byte a format (or the input's first line
    // is the format), the rest is the date text.
    static const int first = DayNumberFromCivil(1, 1, 1);
    static const int last = DayNumberFromCivil(9999, 12, 31);
    const std::uint32_t raw =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    const int day = first + static_cast<int>(raw % static_cast<std::uint32_t>(last - first + 1));
    std::string_view text = fuzz::AsText(data + 5, size - 5);
    std::string format;
    if (data[4] < kFormats.size()) {
        format = kFormats[data[4]];
    } else {
        const std::size_t end = text.find('\n');
        format = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    const bool knownFormat = data[4] < kFormats.size();

    // Writing a day and reading it back gives the same day.
    CheckDayNumber(day, "chosen day");
    for (const char* known : kFormats) {
        const CivilDate civil = CivilFromDayNumber(day);
        if (TwoDigitYear(known) && (civil.year < 1950 || civil.year > 2049))
            continue; // two-digit years stand for 1950-2049 only
        const std::string written = FormatDate(day, known);
        if (HasMonthName(known)) {
            Check(ParseDateText(written, known, "ENU") == day, "month-name date round trip",
                  written);
            const std::string dutch = FormatDate(day, known, kDutchMonths);
            Check(ParseDateText(dutch, known, "NLD", kDutchMonths) == day,
                  "Dutch month-name date round trip", dutch);
        } else {
            int back = 0;
            Check(TryParseDate(written, known, back) && back == day, "date round trip", written);
            Check(ParseDateText(written, known, "ENU") == day, "ParseDateText round trip", written);
        }
    }

    // Parsing the fuzzed text.
    int parsed = 0;
    const bool ok = TryParseDate(text, format, parsed);
    if (ok) {
        CheckDayNumber(parsed, text);
        if (knownFormat && !HasMonthName(format)) {
            int again = 0;
            const std::string written = FormatDate(parsed, format);
            Check(TryParseDate(written, format, again) && again == parsed,
                  "a parsed date writes back to the same day", written);
        }
    }
    try {
        const int viaText = ParseDateText(text, format, "NLD");
        if (HasMonthName(LowerAscii(format))) {
            if (viaText != 0)
                CheckDayNumber(viaText, text);
        } else {
            Check(ok && viaText == parsed, "ParseDateText succeeds exactly as TryParseDate", text);
        }
    } catch (const DateConversionError&) {
        if (!HasMonthName(LowerAscii(format)))
            Check(!ok, "ParseDateText fails only where TryParseDate does", text);
    }
    return 0;
}
