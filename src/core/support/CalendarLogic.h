#pragma once
// The arithmetic behind the calendar dialog: the Sunday-first month grid, the month and year
// steps of its spin buttons, the quarter, and splitting a date-time value into its day and its
// time of day. No state, no clock: the dialog passes every date in.
#include <array>
#include <chrono>

namespace natalium {

// One month laid out Sunday first: six weeks of seven cells, each holding the day of the month
// or 0 for a cell outside the month.
using MonthCells = std::array<std::array<int, 7>, 6>;

struct GridCell {
    int week = 0;    // 0..5
    int weekday = 0; // 0 = Sunday .. 6 = Saturday
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A date-time value (days since 30 December 1899, time of day as the fraction) taken apart.
struct DateTimeParts {
    int dayNumber = 0;
    TimeOfDay time;
};

class CalendarLogic {
public:
    // The years a date may have; a step that would leave them leaves the date as it is.
    static constexpr int kFirstYear = 1;
    static constexpr int kLastYear = 9999;

    static MonthCells MonthGrid(std::chrono::year year, std::chrono::month month);

    // Where a valid date stands in the grid of its own month.
    static GridCell CellOf(std::chrono::year_month_day date);

    // The same day `months` months later (earlier when negative); when that month is shorter,
    // its last day.
    static std::chrono::year_month_day StepMonths(std::chrono::year_month_day date, int months);

    // The same month and day `years` years later (earlier when negative); 29 February becomes
    // 28 February first, whatever the target year.
    static std::chrono::year_month_day StepYears(std::chrono::year_month_day date, int years);

    // The date with its day of the month replaced, kept within the month.
    static std::chrono::year_month_day WithDay(std::chrono::year_month_day date, int day);

    // 1 for January to March up to 4 for October to December.
    static int Quarter(std::chrono::month month);

    // The whole-day part counts toward zero and the time comes from the fraction's size, as
    // date-time values before 1899 are written (-1.25 is 29 December 1899, 06:00). Rounded to
    // the nearest second.
    static DateTimeParts SplitDateTime(double value);

    // The inverse for non-negative day numbers (and the mirror rule below zero).
    static double JoinDateTime(int dayNumber, TimeOfDay time);
};

} // namespace natalium
