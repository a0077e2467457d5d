#pragma once
// Orders the entries of the birthday list by the sort setting: by name, by month and day of
// birth, or by age. Used by the editor's header click, by Save before writing and by the lists.
#include "core/model/EntryList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

inline constexpr int kSortByName = 0;
inline constexpr int kSortByDate = 1;
inline constexpr int kSortByAge = 2;

struct SortOutcome {
    // The entries were put in order; the caller enables its Save command.
    bool sorted = false;
    // A date text that does not parse stopped a sort by date before any row moved: the message
    // for the user ("'<text>' is not a valid date" in the interface language).
    std::string error;
    // The row to make current again: the same position, not the same person.
    std::size_t currentRow = 1;
};

// Sorts the entry rows 1 .. RowCount()-2 by `sortOrder` (kSortByName, kSortByDate,
// kSortByAge; any other value sorts nothing). Nothing happens while `editEnabled` is false
// (the main window's Edit command is disabled before a list was read or created).
//
// The keys are compared character by character by character code, then by length, so capitals
// come before small letters; rows with equal keys keep their order and move whole. By name the
// key is column 0, by age the age text of column 2, by date the month and day of birth (the
// year plays no part; 29 February counts as in 2000). A date sort also writes the day number
// of every parsed date of birth into column 7, as the reminder view does. Entries without a
// date follow the dated ones in their own order.
SortOutcome SortGrid(EntryList& list, int sortOrder, std::size_t currentRow, bool editEnabled,
                     std::string_view shortDateFormat, std::string_view languageCode);

struct EntryOrder {
    std::vector<std::size_t> rows; // the entries' current row numbers, in their sorted order
    std::string error;             // as SortOutcome's; `rows` is then empty
};

// The order SortGrid would put the entry rows in (`sortOrder` one of the three), without
// moving any: for a document that lists them sorted while the list keeps its order.
EntryOrder SortedEntryOrder(const EntryList& list, int sortOrder, std::string_view shortDateFormat,
                            std::string_view languageCode);

} // namespace natalium
