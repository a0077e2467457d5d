/*
 * Writes each entry's date text anew from its day number in the given format, and tells the user
 * for five seconds about a row whose day number is not an integer.
 */
#include "core/model/ListDates.h"

#include "core/support/DateHelpers.h"
#include "platform/TextHelpers.h"

#include <charconv>
#include <system_error>

namespace natalium {

void RewriteDates(EntryList& entries, const std::string& format, UserDialogs& dialogs)
{
    // Row 0 and the last row are skipped, and a row with an empty day number is passed over
    // without a word.
    for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row) {
        const std::string dayText = WithoutBlanks(entries.Cell(kDayNumberColumn, row));
        if (dayText.empty())
            continue;
        int dayNumber = 0;
        const char* end = dayText.data() + dayText.size();
        const auto [stop, error] = std::from_chars(dayText.data(), end, dayNumber);
        // The whole text must be an integer: "12a" stops before "a" and is reported with the cell
        // as it stands, blanks included.
        if (error != std::errc() || stop != end) {
            dialogs.ShowTimedMessage(
                5000, "De naam \"" + entries.Cell(kNameColumn, row) + "\" heeft",
                "geen geldige datum (" + entries.Cell(kDayNumberColumn, row) + ").");
            continue;
        }
        entries.SetCell(kDateColumn, row, FormatDate(dayNumber, format));
    }
}

} // namespace natalium
