#pragma once
// Dates as day numbers (whole days since 30 December 1899, so 1 January 2000 is 36526), the
// calendar's week number, the three short date formats and the parsing and writing of date texts
// in them. Nothing here keeps state: the current short date format lives in AppState and is
// passed in by whoever converts a date.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace natalium {

inline constexpr int kDayNumberOf2000 = 36526; // 1 January 2000

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A date of birth in this year means the age is unknown: only day and month count.
inline constexpr int kUnknownAgeYear = 3000;

// A year of birth after the current year is refused wherever a date of birth comes in (the
// reminder scan warns about it, an import leaves it out); the unknown-age year is no year.
inline bool IsFutureBirthYear(int birthYear, int currentYear)
{
    return birthYear > currentYear && birthYear != kUnknownAgeYear;
}

// Proleptic Gregorian calendar, years 1 to 9999, with one exception: the unknown-age year 3000
// counts as a leap year, so that a 29 February birthday of unknown age (29-02-3000) is a date
// and survives every conversion to a day number and back. From 1 March 3000 on, day numbers are
// therefore one higher than a plain Gregorian count; no real date lies there.
bool IsValidCivilDate(int year, int month, int day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The date must be valid (see IsValidCivilDate).
int DayNumberFromCivil(int year, int month, int day);
CivilDate CivilFromDayNumber(int dayNumber);

// 1 = Sunday ... 7 = Saturday.
int WeekdaySundayFirst(int dayNumber);
// 1 = Monday ... 7 = Sunday.
int WeekdayMondayFirst(int dayNumber);

// The calendar's week number (1 to 53). Weeks start on Monday and week 1 is the week holding
// 1 January when that falls on Monday to Thursday; late-December days are never moved into
// week 1 of the next year, so 31 December 2024 is week 53.
int WeekNumber(int dayNumber);

// The decimal text of n with blanks in front up to `width` characters (never cut).
std::string PadNumber(long long n, int width);
// n with a leading "0" when n is 9 or less; at most two characters.
std::string TwoDigitNumber(int n);

// ---- short date formats ----------------------------------------------------------------------

// The three formats, numbered as the settings number them.
inline constexpr std::array<const char*, 3> kShortDateFormats = {"yyyy-mm-dd", "mm-dd-yyyy",
                                                                 "dd-mm-yyyy"};
// Index of a format in kShortDateFormats, or -1.
int ShortDateFormatIndex(std::string_view format);
// The format of an index; indexes outside 0..2 give "dd-mm-yyyy".
std::string ShortDateFormat(int index);
// How the format is shown to the user: "jjjj-mm-dd", "mm-dd-jjjj" or "dd-mm-jjjj" in both
// languages; indexes outside 0..2 give the last.
std::string DateFormatPattern(int index);

// A date text that cannot be converted; what() is the message for the user.
class DateConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'<text>' is not a valid date" in the interface language.
std::string NotAValidDateMessage(std::string_view languageCode, std::string_view text);

// Parses `text` by `format`, a pattern of "d"/"dd", "m"/"mm", "yy"/"yyyy" fields and literal
// separators such as the three short date formats. Day and month take one or two digits, a
// "yyyy" year four digits, a "yy" year two digits (00-49 in 2000-2049, 50-99 in 1950-1999).
// Surrounding blanks are ignored; anything else that does not fit, and dates that do not exist
// (31-02-1980, 00-00-0000), give false.
bool TryParseDate(std::string_view text, std::string_view format, int& dayNumber);
// The same, raising DateConversionError with NotAValidDateMessage when the text is no date.
int ParseDate(std::string_view text, std::string_view format, std::string_view languageCode);

// Writes the date by `format` ("yyyy", "yy", "mmm" month abbreviation, "mm", "m", "dd", "d";
// other characters as they stand).
using MonthNames = std::array<std::string, 12>;
const MonthNames& EnglishShortMonthNames();
std::string FormatDate(int dayNumber, std::string_view format,
                       const MonthNames& shortMonthNames = EnglishShortMonthNames());

// The date of a text written in the short date format, also when the format spells the month as
// a three-letter abbreviation ("mmm"): the abbreviation is looked up in `shortMonthNames` and in
// the English ones. Raises DateConversionError: with NotAValidDateMessage for a format without
// "mmm", else with "<text> has a not valid date format" / "<text> heeft geen geldig
// datumformaat". With an "mmm" format, a text without any letter or with an unknown month
// gives 0 without an error.
int ParseDateText(std::string_view text, std::string_view shortDateFormat,
                  std::string_view languageCode,
                  const MonthNames& shortMonthNames = EnglishShortMonthNames());

} // namespace natalium
