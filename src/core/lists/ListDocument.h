#pragma once
// The two documents of the lists window, built from the birthday list as it stands: the year
// calendar (every birthday in calendar order under month headings) and the list of all names.
// The texts of both documents are Dutch whatever the interface language.
#include "core/lists/DotLeader.h"
#include "core/lists/RichText.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"

#include <string>
#include <vector>

namespace natalium {

enum class ListKind { YearCalendar, NameList };

struct ListEntry {
    std::string name;
    std::string dateText; // as the grid shows it, in the current short date format
};

struct ListSource {
    std::vector<ListEntry> entries; // in the order the document lists them
    std::string mainCaption;        // the main window's caption, for the header line
    int today = 0;                  // day number
    std::string shortDateFormat = "dd-mm-yyyy";
    std::string languageCode = "ENU"; // for the message about a date that cannot be read
    MonthNames longMonthNames;        // the locale's, for the year calendar's headings
    TextWidth textWidth;              // the window's font, for the dot leaders
};

struct ListBuild {
    RichDocument document;
    // A date that cannot be read stops the build: the message for the user. The document is
    // then incomplete and not to be shown.
    std::string error;
};

// Dot leaders stop growing past these widths (pixels of the window's font).
inline constexpr double kYearCalendarDotLimit = 290;
inline constexpr double kNameListDotLimit = 318;

// The entry rows of the list (rows 1 .. RowCount()-2) in their current order. Rows without a
// name and without a date are no entries and are left out.
std::vector<ListEntry> ListEntriesOf(const EntryList& list);
// The same for the entry rows in `order` (current row numbers), in that order.
std::vector<ListEntry> ListEntriesOf(const EntryList& list, const std::vector<std::size_t>& order);

ListBuild BuildListDocument(ListKind kind, const ListSource& source);

// "Jaarkalender (2026)" / "Lijst met alle namen (2026)".
std::string ListTitle(ListKind kind, int today);

} // namespace natalium
