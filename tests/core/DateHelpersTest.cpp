/*
 * Unit tests for the date helpers. These helpers count days as signed integers from day 0 on 30
 * December 1899 and convert them to and from year-month-day triples, weekdays, week numbers and
 * texts. Each test feeds fixed dates through the helpers and checks exact results, often by round
 * trips: a day number is turned into a civil date or a text and back, and must come out unchanged.
 * The year 3000 is a marker year whose 29 February must stay valid in every conversion. Parsing is
 * checked both through the strict short-format parser and through ParseDateText, whose failures
 * throw DateConversionError with a message in the requested language.
 */
#include "core/support/DateHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium {
namespace {

// Shorthand used throughout so that expected values can be written as calendar dates instead of
// raw day numbers.
int Day(int year, int month, int day)
{
    return DayNumberFromCivil(year, month, day);
}

TEST(DateHelpers, DayNumbersAndWeekdays)
{
    EXPECT_EQ(Day(1899, 12, 30), 0);
    EXPECT_EQ(Day(2000, 1, 1), kDayNumberOf2000);
    // Dates before the epoch give negative day numbers, so every conversion must handle values
    // below zero.
    EXPECT_EQ(Day(1899, 12, 29), -1);
    // Each listed day number, including negative and large values, must survive the trip to a
    // civil date and back.
    for (const int dayNumber : {-693593, -1, 0, 36526, 60000, 401768, 2958465}) {
        const CivilDate date = CivilFromDayNumber(dayNumber);
        EXPECT_EQ(Day(date.year, date.month, date.day), dayNumber);
    }

    // Day 0 fell on a Saturday, which is 7 when Sunday counts as 1.
    EXPECT_EQ(WeekdaySundayFirst(0), 7);                 // Saturday
    EXPECT_EQ(WeekdaySundayFirst(Day(2024, 12, 29)), 1); // Sunday
    // Negative day numbers still wrap into the range 1 to 7 rather than yielding 0 or a negative
    // weekday.
    EXPECT_EQ(WeekdaySundayFirst(-1), 6);                // Friday, before day 0
    // The same Sunday is 7 when Monday counts as 1, and the next day starts again at 1.
    EXPECT_EQ(WeekdayMondayFirst(Day(2024, 12, 29)), 7);
    EXPECT_EQ(WeekdayMondayFirst(Day(2024, 12, 30)), 1);
}

// 29-02-3000 is a 29 February birthday of unknown age; 3000 itself is no leap year.
TEST(DateHelpers, TheUnknownAgeYearHasA29FebruaryThatSurvivesEveryRoundTrip)
{
    EXPECT_TRUE(IsValidCivilDate(3000, 2, 29));
    EXPECT_EQ(DaysInMonth(3000, 2), 29);
    // Ordinary years keep the usual leap rules; only 3000 gets the extra day.
    for (const int year : {2100, 2999, 3001})
        EXPECT_FALSE(IsValidCivilDate(year, 2, 29)) << year;
    // Day numbers around the added day stay contiguous, so 29 February sits between 28 February
    // and 1 March with no gap or overlap.
    EXPECT_EQ(Day(3000, 2, 29), Day(3000, 2, 28) + 1);
    EXPECT_EQ(Day(3000, 3, 1), Day(3000, 2, 29) + 1);
    for (const int dayNumber : {Day(3000, 2, 28), Day(3000, 2, 29), Day(3000, 3, 1),
                                Day(3000, 12, 31), Day(3001, 1, 1)}) {
        const CivilDate date = CivilFromDayNumber(dayNumber);
        EXPECT_EQ(Day(date.year, date.month, date.day), dayNumber);
    }

    const std::pair<const char*, const char*> texts[] = {
        {"dd-mm-yyyy", "29-02-3000"}, {"mm-dd-yyyy", "02-29-3000"}, {"yyyy-mm-dd", "3000-02-29"}};
    for (const auto& [format, text] : texts) {
        int dayNumber = 0;
        ASSERT_TRUE(TryParseDate(text, format, dayNumber)) << text;
        EXPECT_EQ(CivilFromDayNumber(dayNumber), (CivilDate{3000, 2, 29})) << text;
        EXPECT_EQ(FormatDate(dayNumber, format), text);
        // The date-format conversion: from one format into every other and back.
        for (const auto& [other, otherText] : texts)
            EXPECT_EQ(FormatDate(ParseDate(FormatDate(dayNumber, other), other, "ENU"), format),
                      text)
                << other;
    }
}

TEST(DateHelpers, ValidCivilDates)
{
    EXPECT_TRUE(IsValidCivilDate(2000, 2, 29));
    // Year 3000 is valid, while year 0, month 13 and day 0 below are not.
    EXPECT_TRUE(IsValidCivilDate(3000, 12, 31));
    EXPECT_FALSE(IsValidCivilDate(1900, 2, 29));
    EXPECT_FALSE(IsValidCivilDate(1980, 2, 30));
    EXPECT_FALSE(IsValidCivilDate(1980, 4, 31));
    EXPECT_FALSE(IsValidCivilDate(0, 1, 1));
    EXPECT_FALSE(IsValidCivilDate(1980, 13, 1));
    EXPECT_FALSE(IsValidCivilDate(1980, 1, 0));
}

TEST(DateHelpers, WeekNumberFollowsTheCalendarRule)
{
    struct Case {
        int year, month, day, week;
    };
    const Case cases[] = {
        {2024, 12, 31, 53}, // year began on Monday: late December stays in week 53
        {2025, 12, 29, 53}, // a Monday
        {2026, 1, 1, 1},    // a Thursday
        {2027, 1, 1, 53},   // a Friday: last week of 2026
        {2021, 1, 4, 1},    {2021, 1, 3, 53}, // a Sunday in a year that began on Friday
        {2022, 1, 1, 52},                     // a Saturday: last week of 2021
        {2023, 1, 1, 52},                     // a Sunday: last week of 2022
        {2024, 1, 1, 1},    {2024, 6, 15, 24},
    };
    // The streamed date identifies the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(WeekNumber(Day(c.year, c.month, c.day)), c.week)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateHelpers, NumberTexts)
{
    // PadNumber right-aligns the number in the given width, counts a minus sign as a character and
    // never truncates a wider number, as 1234 shows.
    EXPECT_EQ(PadNumber(7, 3), "  7");
    EXPECT_EQ(PadNumber(-12, 2), "-12");
    EXPECT_EQ(PadNumber(1234, 2), "1234");
    EXPECT_EQ(PadNumber(-5, 5), "   -5");
    // TwoDigitNumber pads with a leading zero.
    EXPECT_EQ(TwoDigitNumber(3), "03");
    EXPECT_EQ(TwoDigitNumber(12), "12");
    EXPECT_EQ(TwoDigitNumber(0), "00");
}

TEST(DateHelpers, FormatsAndPatterns)
{
    // A format outside the known list, such as one with slashes, gives index -1.
    EXPECT_EQ(ShortDateFormatIndex("mm-dd-yyyy"), 1);
    EXPECT_EQ(ShortDateFormatIndex("dd/mm/yyyy"), -1);
    EXPECT_EQ(ShortDateFormat(0), "yyyy-mm-dd");
    EXPECT_EQ(ShortDateFormat(7), "dd-mm-yyyy");
    // The patterns write the year as "jjjj" where the format strings use "yyyy".
    EXPECT_EQ(DateFormatPattern(0), "jjjj-mm-dd");
    EXPECT_EQ(DateFormatPattern(1), "mm-dd-jjjj");
    EXPECT_EQ(DateFormatPattern(2), "dd-mm-jjjj");

    const int date = Day(1965, 3, 7);
    EXPECT_EQ(FormatDate(date, "yyyy-mm-dd"), "1965-03-07");
    EXPECT_EQ(FormatDate(date, "mm-dd-yyyy"), "03-07-1965");
    EXPECT_EQ(FormatDate(date, "dd-mm-yyyy"), "07-03-1965");
    // "d" drops the leading zero, "mmm" gives the lowercase month abbreviation and "yy" keeps the
    // last two year digits, so 1965 becomes 65.
    EXPECT_EQ(FormatDate(date, "d-mmm-yy"), "7-mar-65");
    // 28 February 3000 formats normally next to the special 29th.
    EXPECT_EQ(FormatDate(Day(3000, 2, 29 - 1), "dd-mm-yyyy"), "28-02-3000");
}

TEST(DateHelpers, StrictParsingByShortDateFormat)
{
    struct Case {
        const char* text;
        const char* format;
        int expected; // -1: not a date
    };
    // One-digit day and month and surrounding spaces are accepted, while a two-digit year under
    // "yyyy", another separator, trailing text or a three-digit day is rejected; under "yy", 65
    // maps to 1965 and 05 to 2005.
    const Case cases[] = {
        {"12-03-1965", "dd-mm-yyyy", Day(1965, 3, 12)},
        {"12-03-1965", "mm-dd-yyyy", Day(1965, 12, 3)},
        {"1965-03-12", "yyyy-mm-dd", Day(1965, 3, 12)},
        {"1-3-1965", "dd-mm-yyyy", Day(1965, 3, 1)},
        {" 12-03-1965 ", "dd-mm-yyyy", Day(1965, 3, 12)},
        {"29-02-2000", "dd-mm-yyyy", Day(2000, 2, 29)},
        {"01-01-3000", "dd-mm-yyyy", Day(3000, 1, 1)},
        {"31-02-1980", "dd-mm-yyyy", -1},
        {"29-02-1900", "dd-mm-yyyy", -1},
        {"00-00-0000", "dd-mm-yyyy", -1},
        {"25-03-1965", "mm-dd-yyyy", -1},
        {"12-03-65", "dd-mm-yyyy", -1},
        {"12-03", "dd-mm-yyyy", -1},
        {"12/03/1965", "dd-mm-yyyy", -1},
        {"12-03-1965x", "dd-mm-yyyy", -1},
        {"123-03-1965", "dd-mm-yyyy", -1},
        {"", "dd-mm-yyyy", -1},
        {"1965-03-12", "dd-mm-yyyy", -1},
        {"12-mar-1965", "dd-mmm-yyyy", -1}, // month names are not numbers
        {"12-03-65", "dd-mm-yy", Day(1965, 3, 12)},
        {"12-03-05", "dd-mm-yy", Day(2005, 3, 12)},
    };
    for (const auto& c : cases) {
        int dayNumber = -1;
        const bool parsed = TryParseDate(c.text, c.format, dayNumber);
        // Success or failure is compared for every case, but the day number is checked only when a
        // date was both expected and parsed.
        EXPECT_EQ(parsed, c.expected != -1) << c.text << " by " << c.format;
        if (parsed && c.expected != -1) {
            EXPECT_EQ(dayNumber, c.expected) << c.text << " by " << c.format;
        }
    }
}

// Returns the exception message from ParseDateText, or "(no error)" when it returns normally, so
// that error texts can be compared as strings; other exception types are not caught.
std::string ErrorOf(std::string_view text, std::string_view format, std::string_view language)
{
    try {
        ParseDateText(text, format, language);
    } catch (const DateConversionError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(DateHelpers, ParseDateText)
{
    EXPECT_EQ(ParseDateText("1965-03-12", "yyyy-mm-dd", "ENU"), Day(1965, 3, 12));
    // Without "mmm" in the format the plain parser's error applies.
    EXPECT_EQ(ErrorOf("hello", "yyyy-mm-dd", "ENU"), "'hello' is not a valid date");
    // The message language follows the language code: "NLD" gives Dutch and "ENU" gives English.
    EXPECT_EQ(ErrorOf("31-02-1980", "dd-mm-yyyy", "NLD"), "'31-02-1980' is geen geldige datum");

    // With "mmm": the abbreviation is looked up, case-insensitively.
    EXPECT_EQ(ParseDateText("12-Mar-1965", "dd-mmm-yyyy", "ENU"), Day(1965, 3, 12));
    // The format letters are matched case-insensitively too.
    EXPECT_EQ(ParseDateText("12-MAR-1965", "DD-MMM-YYYY", "ENU"), Day(1965, 3, 12));
    // A copy of the English table in which the zero-based slots for March, May and October are
    // replaced by Dutch abbreviations.
    MonthNames dutch = EnglishShortMonthNames();
    dutch[2] = "mrt";
    dutch[4] = "mei";
    dutch[9] = "okt";
    EXPECT_EQ(ParseDateText("12-mrt-1965", "dd-mmm-yyyy", "NLD", dutch), Day(1965, 3, 12));
    // "oct" still resolves to October although that slot now holds "okt", so the English
    // abbreviation is accepted as well.
    EXPECT_EQ(ParseDateText("01-oct-1999", "dd-mmm-yyyy", "NLD", dutch), Day(1999, 10, 1));
    // No letter at all, or no known month: 0 without an error.
    EXPECT_EQ(ParseDateText("12-03-1965", "dd-mmm-yyyy", "ENU"), 0);
    EXPECT_EQ(ParseDateText("12-xyz-1965", "dd-mmm-yyyy", "ENU"), 0);
    // A known month in a text that still does not fit.
    EXPECT_EQ(ErrorOf("31-feb-1980", "dd-mmm-yyyy", "ENU"),
              "31-feb-1980 has a not valid date format");
    EXPECT_EQ(ErrorOf("1-mar-1965", "dd-mmm-yyyy", "NLD"),
              "1-mar-1965 heeft geen geldig datumformaat");
}

} // namespace
} // namespace natalium
