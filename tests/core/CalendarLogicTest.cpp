/*
 * Tests the pure date arithmetic behind the calendar view. The month grid is indexed as
 * [week][weekday], with Sunday in column 0 and 0 in every cell outside the month, and CellOf must
 * point into that same grid. Month and year steps clamp the day to the target month's length and
 * stop at years 1 and 9999. Day numbers with a fractional time split into a day and a clock time,
 * and join back again.
 */
#include "core/support/CalendarLogic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace natalium {
namespace {

using namespace std::chrono;

// Builds a date from plain numbers so the cases read as dates; chrono's operator/ does no validity
// check.
year_month_day Ymd(int y, unsigned m, unsigned d)
{
    return year(y) / month(m) / day(d);
}

TEST(CalendarLogic, MonthGridStartsOnSunday)
{
    // February 2015 begins on a Sunday and fills exactly four weeks.
    const MonthCells feb = CalendarLogic::MonthGrid(year(2015), February);
    // 1 February 2015 is a Sunday, so it sits at [0][0], and its 28 days fill rows 0 to 3 exactly,
    // leaving row 4 blank.
    EXPECT_EQ(feb[0][0], 1);
    EXPECT_EQ(feb[3][6], 28);
    EXPECT_EQ(feb[4][0], 0);

    // August 2015 begins on a Saturday and needs all six weeks.
    const MonthCells aug = CalendarLogic::MonthGrid(year(2015), August);
    // The 1st is a Saturday (column 6), so columns 0 to 5 of the first row stay blank.
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(aug[0][static_cast<std::size_t>(col)], 0) << col;
    EXPECT_EQ(aug[0][6], 1);
    EXPECT_EQ(aug[5][1], 31); // Monday 31 August
    EXPECT_EQ(aug[5][2], 0);

    // February 2024 (leap) ends on Thursday the 29th.
    const MonthCells leap = CalendarLogic::MonthGrid(year(2024), February);
    // 1 February 2024 is a Thursday (column 4), and the 29th falls 28 days later, four rows down
    // in the same column.
    EXPECT_EQ(leap[4][4], 29);

    // The unknown-age year shows a 29 February, so that such a birthday can be picked.
    int last = 0;
    // 3000 is not a Gregorian leap year, so a 29 here shows that MonthGrid treats this year
    // specially.
    for (const auto& week : CalendarLogic::MonthGrid(year(3000), February))
        for (const int day : week)
            last = std::max(last, day);
    EXPECT_EQ(last, 29);
}

TEST(CalendarLogic, CellOfAgreesWithGrid)
{
    for (const auto date : {Ymd(2015, 8, 1), Ymd(2015, 8, 31), Ymd(2024, 2, 29), Ymd(2021, 1, 4)}) {
        // For example, 31 August 2015 must map to week 5, weekday 1, where the grid holds 31.
        const GridCell cell = CalendarLogic::CellOf(date);
        const MonthCells grid = CalendarLogic::MonthGrid(date.year(), date.month());
        EXPECT_EQ(grid[static_cast<std::size_t>(cell.week)][static_cast<std::size_t>(cell.weekday)],
                  static_cast<int>(static_cast<unsigned>(date.day())));
    }
}

TEST(CalendarLogic, MonthAndYearSteps)
{
    struct Case {
        const char* what;
        year_month_day from;
        int months;
        int years;
        year_month_day expected;
    };
    const Case cases[] = {
        {"31 Jan up, common year", Ymd(2023, 1, 31), 1, 0, Ymd(2023, 2, 28)},
        {"31 Jan up, leap year", Ymd(2024, 1, 31), 1, 0, Ymd(2024, 2, 29)},
        {"31 Mar down", Ymd(2023, 3, 31), -1, 0, Ymd(2023, 2, 28)},
        {"31 May up to June", Ymd(2023, 5, 31), 1, 0, Ymd(2023, 6, 30)},
        {"December up crosses year", Ymd(2023, 12, 15), 1, 0, Ymd(2024, 1, 15)},
        {"January down crosses year", Ymd(2024, 1, 31), -1, 0, Ymd(2023, 12, 31)},
        {"29 Feb year up", Ymd(2024, 2, 29), 0, 1, Ymd(2025, 2, 28)},
        {"29 Feb year down", Ymd(2024, 2, 29), 0, -1, Ymd(2023, 2, 28)},
        {"29 Feb four years up still 28", Ymd(2024, 2, 29), 0, 4, Ymd(2028, 2, 28)},
        {"ordinary year up", Ymd(2023, 7, 14), 0, 1, Ymd(2024, 7, 14)},
        {"no year before 1", Ymd(1, 1, 10), -1, 0, Ymd(1, 1, 10)},
        {"no year after 9999", Ymd(9999, 5, 1), 0, 1, Ymd(9999, 5, 1)},
    };
    for (const Case& c : cases) {
        year_month_day got = c.from;
        // Months are stepped before years, though each case uses only one. 31 January 2023 plus
        // one month clamps to 28 February, and a step past year 1 or 9999 leaves the date
        // unchanged.
        if (c.months != 0)
            got = CalendarLogic::StepMonths(got, c.months);
        if (c.years != 0)
            got = CalendarLogic::StepYears(got, c.years);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(CalendarLogic, WithDayStaysInMonth)
{
    EXPECT_EQ(CalendarLogic::WithDay(Ymd(2023, 2, 10), 17), Ymd(2023, 2, 17));
    // A day beyond the month's length clamps to its last day, and 0 clamps to the 1st.
    EXPECT_EQ(CalendarLogic::WithDay(Ymd(2023, 2, 10), 31), Ymd(2023, 2, 28));
    EXPECT_EQ(CalendarLogic::WithDay(Ymd(2023, 2, 10), 0), Ymd(2023, 2, 1));
}

TEST(CalendarLogic, Quarters)
{
    const int expected[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (unsigned m = 1; m <= 12; ++m)
        EXPECT_EQ(CalendarLogic::Quarter(month(m)), expected[m - 1]) << m;
}

TEST(CalendarLogic, DateTimeSplitsIntoDayAndTime)
{
    struct Case {
        double value;
        int day;
        int hour, minute, second;
    };
    // The integer part is the day and the fraction is a share of 86400 seconds. For a negative
    // value the fraction counts as a magnitude, so -1.25 gives day -1 at 6 hours, not day -2 at
    // 18.
    const Case cases[] = {
        {36526.0, 36526, 0, 0, 0},
        {36526.5, 36526, 12, 0, 0},
        {45000.75 + 30.0 / 86400.0, 45000, 18, 0, 30},
        {-1.25, -1, 6, 0, 0},                       // 29 December 1899, 06:00
        {10.0 + 86399.9 / 86400.0, 10, 23, 59, 59}, // never rounds into the next day
    };
    for (const Case& c : cases) {
        const DateTimeParts parts = CalendarLogic::SplitDateTime(c.value);
        EXPECT_EQ(parts.dayNumber, c.day) << c.value;
        EXPECT_EQ(parts.time.hour, c.hour) << c.value;
        EXPECT_EQ(parts.time.minute, c.minute) << c.value;
        EXPECT_EQ(parts.time.second, c.second) << c.value;
    }
    // Joining day -1 with 06:00 must split back to the same day and hour, so join and split agree
    // on the sign of the time part.
    const DateTimeParts back =
        CalendarLogic::SplitDateTime(CalendarLogic::JoinDateTime(-1, {6, 0, 0}));
    EXPECT_EQ(back.dayNumber, -1);
    EXPECT_EQ(back.time.hour, 6);
}

} // namespace
} // namespace natalium
