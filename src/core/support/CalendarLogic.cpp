/*
 * Implements the calendar dialog's date arithmetic on std::chrono dates. The month grid and a
 * date's cell use the same layout: day d sits in slot firstColumn + d - 1, which is split into the
 * week (slot / 7) and the column (slot % 7). The month and year steps check the target year with
 * InRange and return the date unchanged when it falls outside kFirstYear..kLastYear. Month lengths
 * come from DaysInMonth, so February 3000 has 29 days here too. The date-time split and join build
 * the time from the size of the fraction, ignoring its sign.
 */
#include "core/support/CalendarLogic.h"

#include "core/support/DateHelpers.h"

#include <algorithm>
#include <cmath>

namespace natalium {

using namespace std::chrono;

namespace {

// The unknown-age year 3000 has a 29 February too (core/support/DateHelpers.h).
int DaysIn(year y, month m)
{
    return DaysInMonth(static_cast<int>(y), static_cast<int>(static_cast<unsigned>(m)));
}

int SundayFirstColumn(year_month_day date)
{
    return static_cast<int>(weekday(sys_days(date)).c_encoding()); // 0 = Sunday
}

bool InRange(year y)
{
    return static_cast<int>(y) >= CalendarLogic::kFirstYear &&
           static_cast<int>(y) <= CalendarLogic::kLastYear;
}

} // namespace

MonthCells CalendarLogic::MonthGrid(year y, month m)
{
    MonthCells cells{};
    // Example: a month starting on a Wednesday has firstColumn 3, so its 31st lands in slot 33,
    // which is week 4, column 5. The largest slot possible is 6 + 31 - 1 = 36, week 5, so six rows
    // always suffice.
    const int firstColumn = SundayFirstColumn(y / m / day(1));
    const int length = DaysIn(y, m);
    for (int d = 1; d <= length; ++d) {
        const int slot = firstColumn + d - 1;
        cells[static_cast<std::size_t>(slot / 7)][static_cast<std::size_t>(slot % 7)] = d;
    }
    return cells;
}

GridCell CalendarLogic::CellOf(year_month_day date)
{
    const int slot = SundayFirstColumn(date.year() / date.month() / day(1)) +
                     static_cast<int>(static_cast<unsigned>(date.day())) - 1;
    return {slot / 7, slot % 7};
}

year_month_day CalendarLogic::StepMonths(year_month_day date, int months)
{
    // year_month arithmetic carries into the year, so December + 1 gives January of the next year.
    // Example: 31 January 2024 + 1 targets February 2024, and the day becomes min(31, 29) = 29.
    const year_month target = year_month(date.year(), date.month()) + std::chrono::months(months);
    if (!InRange(target.year()))
        return date;
    const int lastDay = DaysIn(target.year(), target.month());
    const int wanted = static_cast<int>(static_cast<unsigned>(date.day()));
    return target / day(static_cast<unsigned>(std::min(wanted, lastDay)));
}

year_month_day CalendarLogic::StepYears(year_month_day date, int years)
{
    day d = date.day();
    // The 29th is lowered before the range check, so an out-of-range step returns the original 29
    // February unchanged.
    if (date.month() == February && d == day(29))
        d = day(28);
    const year target = date.year() + std::chrono::years(years);
    if (!InRange(target))
        return date;
    return year_month_day(target, date.month(), d);
}

year_month_day CalendarLogic::WithDay(year_month_day date, int dayOfMonth)
{
    const int lastDay = DaysIn(date.year(), date.month());
    // Example: 31 in an April gives 30, and 0 or a negative value gives 1.
    const int clamped = std::clamp(dayOfMonth, 1, lastDay);
    return year_month_day(date.year(), date.month(), day(static_cast<unsigned>(clamped)));
}

int CalendarLogic::Quarter(month m)
{
    // Example: April (4) gives (4 + 2) / 3 = 2.
    return (static_cast<int>(static_cast<unsigned>(m)) + 2) / 3;
}

DateTimeParts CalendarLogic::SplitDateTime(double value)
{
    DateTimeParts parts;
    // trunc rounds toward zero, so -1.25 gives day -1, and fabs(-0.25) * 86400 = 21600 seconds,
    // which is 06:00.
    const double whole = std::trunc(value);
    parts.dayNumber = static_cast<int>(whole);
    // A full day after rounding stays on the last second of the same day.
    const long seconds = std::min(std::lround(std::fabs(value - whole) * 86400.0), 86400L - 1);
    parts.time.hour = static_cast<int>(seconds / 3600);
    parts.time.minute = static_cast<int>(seconds / 60 % 60);
    parts.time.second = static_cast<int>(seconds % 60);
    return parts;
}

double CalendarLogic::JoinDateTime(int dayNumber, TimeOfDay time)
{
    const double fraction = (time.hour * 3600 + time.minute * 60 + time.second) / 86400.0;
    // Mirrors SplitDateTime: day -1 at 06:00 gives -1 - 0.25 = -1.25.
    return dayNumber < 0 ? dayNumber - fraction : dayNumber + fraction;
}

} // namespace natalium
