#include "core/model/SortGrid.h"

#include "core/support/DateHelpers.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace natalium {

namespace {

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

struct DateKey {
    std::optional<int> monthDay; // day number of the month and day in 2000; none without a date
    int dayNumber = 0;           // the date of birth itself
};

} // namespace

SortOutcome SortGrid(EntryList& list, int sortOrder, std::size_t currentRow, bool editEnabled,
                     std::string_view shortDateFormat, std::string_view languageCode)
{
    SortOutcome outcome;
    const std::size_t lastRow = list.RowCount() - 1; // the empty entry row
    outcome.currentRow = std::clamp<std::size_t>(currentRow, 1, lastRow);
    if (!editEnabled || sortOrder < kSortByName || sortOrder > kSortByAge)
        return outcome;

    const std::size_t entries = list.EntryCount();
    std::vector<std::size_t> order(entries);
    std::iota(order.begin(), order.end(), std::size_t{1});

    if (sortOrder == kSortByDate) {
        // Every date is parsed before anything moves, so a bad one leaves the list untouched.
        std::vector<DateKey> keys(lastRow + 1);
        for (std::size_t row = 1; row <= entries; ++row) {
            const std::string& text = list.Cell(kDateColumn, row);
            if (IsBlank(text))
                continue;
            int dayNumber = 0;
            if (!TryParseDate(text, shortDateFormat, dayNumber)) {
                outcome.error = NotAValidDateMessage(languageCode, text);
                return outcome;
            }
            const CivilDate date = CivilFromDayNumber(dayNumber);
            keys[row] = {DayNumberFromCivil(2000, date.month, date.day), dayNumber};
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const auto& ka = keys[a].monthDay;
            const auto& kb = keys[b].monthDay;
            if (!kb)
                return ka.has_value();
            return ka && *ka < *kb;
        });
        for (std::size_t row = 1; row <= entries; ++row)
            if (keys[row].monthDay)
                list.SetCell(kDayNumberColumn, row, std::to_string(keys[row].dayNumber));
    } else {
        const std::size_t column = sortOrder == kSortByName ? kNameColumn : kAgeColumn;
        // std::string compares as unsigned bytes: by character code (UTF-8 keeps code point
        // order), a shorter text before a longer one that starts with it.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return list.Cell(column, a) < list.Cell(column, b);
        });
    }
    list.Reorder(order);
    outcome.sorted = true;
    return outcome;
}

} // namespace natalium
