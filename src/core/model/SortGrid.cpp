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

// The entry rows in sorted order; for a sort by date also each row's parsed date.
EntryOrder OrderOf(const EntryList& list, int sortOrder, std::string_view shortDateFormat,
                   std::string_view languageCode, std::vector<DateKey>& keys)
{
    EntryOrder order;
    const std::size_t entries = list.EntryCount();
    order.rows.resize(entries);
    std::iota(order.rows.begin(), order.rows.end(), std::size_t{1});

    if (sortOrder == kSortByDate) {
        // Every date is parsed before anything moves, so a bad one leaves the list untouched.
        keys.assign(list.RowCount(), DateKey{});
        for (std::size_t row = 1; row <= entries; ++row) {
            const std::string& text = list.Cell(kDateColumn, row);
            if (IsBlank(text))
                continue;
            int dayNumber = 0;
            if (!TryParseDate(text, shortDateFormat, dayNumber)) {
                order.error = NotAValidDateMessage(languageCode, text);
                order.rows.clear();
                return order;
            }
            const CivilDate date = CivilFromDayNumber(dayNumber);
            keys[row] = {DayNumberFromCivil(2000, date.month, date.day), dayNumber};
        }
        std::stable_sort(order.rows.begin(), order.rows.end(), [&](std::size_t a, std::size_t b) {
            const auto& ka = keys[a].monthDay;
            const auto& kb = keys[b].monthDay;
            if (!kb)
                return ka.has_value();
            return ka && *ka < *kb;
        });
    } else {
        const std::size_t column = sortOrder == kSortByName ? kNameColumn : kAgeColumn;
        const std::vector<EntryRow>& rows = list.Rows(); // every sorted row is there
        // std::string compares as unsigned bytes: by character code (UTF-8 keeps code point
        // order), a shorter text before a longer one that starts with it.
        std::stable_sort(order.rows.begin(), order.rows.end(), [&](std::size_t a, std::size_t b) {
            return rows[a][column] < rows[b][column];
        });
    }
    return order;
}

// Puts the rows in `order` by swapping them along its cycles: a row moves, no text is copied,
// and a list already in order is not touched at all.
void MoveRows(EntryList& list, const std::vector<std::size_t>& order)
{
    std::vector<bool> placed(order.size() + 1, false);
    for (std::size_t start = 1; start <= order.size(); ++start) {
        // Row `at` takes the row that belongs there; the row that stood there moves on to the
        // place left, until the cycle comes back to its start.
        for (std::size_t at = start; !placed[at];) {
            placed[at] = true;
            const std::size_t from = order[at - 1];
            if (from == start)
                break;
            list.SwapRows(at, from);
            at = from;
        }
    }
}

} // namespace

EntryOrder SortedEntryOrder(const EntryList& list, int sortOrder, std::string_view shortDateFormat,
                            std::string_view languageCode)
{
    std::vector<DateKey> keys;
    return OrderOf(list, sortOrder, shortDateFormat, languageCode, keys);
}

SortOutcome SortGrid(EntryList& list, int sortOrder, std::size_t currentRow, bool editEnabled,
                     std::string_view shortDateFormat, std::string_view languageCode)
{
    SortOutcome outcome;
    const std::size_t lastRow = list.RowCount() - 1; // the empty entry row
    outcome.currentRow = std::clamp<std::size_t>(currentRow, 1, lastRow);
    if (!editEnabled || sortOrder < kSortByName || sortOrder > kSortByAge)
        return outcome;

    std::vector<DateKey> keys;
    const EntryOrder order = OrderOf(list, sortOrder, shortDateFormat, languageCode, keys);
    if (!order.error.empty()) {
        outcome.error = order.error;
        return outcome;
    }
    if (sortOrder == kSortByDate)
        for (std::size_t row = 1; row < keys.size(); ++row)
            if (keys[row].monthDay)
                list.SetCell(kDayNumberColumn, row, std::to_string(keys[row].dayNumber));
    MoveRows(list, order.rows);
    outcome.sorted = true;
    return outcome;
}

} // namespace natalium
