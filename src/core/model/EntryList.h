#pragma once
// The birthday list: the rows of the editor's grid, shared by the data file, the reminder view,
// the editor and the lists. Row 0 holds the column headings, rows 1 .. RowCount()-2 are the
// entries in list order, and the last row is an empty entry row. Every row has eight text
// columns (see the EntryColumn names). The list never holds fewer than two rows.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace natalium {

inline constexpr std::size_t kEntryColumnCount = 8;

enum EntryColumn : std::size_t {
    kNameColumn = 0,      // name, free text
    kDateColumn = 1,      // date of birth as text in the current short date format
    kAgeColumn = 2,       // age, right-aligned to 3 characters (computed)
    kIdentityColumn = 5,  // the person's identity (PersonUids.h), never shown; see below
    kOffsetColumn = 6,    // day offset of the nearest birthday, right-aligned to 5 (computed)
    kDayNumberColumn = 7, // day number of the date of birth (computed; sort key meanwhile)
};

// In the row, the identity goes wherever the row goes (a sort, an insert or delete of other
// rows) and a rename or a corrected date keeps it; a row not saved yet has none.
using EntryRow = std::array<std::string, kEntryColumnCount>;

class EntryList {
public:
    // The heading row (empty headings) and the empty last row.
    EntryList();

    // A fresh list: the heading row with these titles in columns 0 to 2, and one empty row.
    void Reset(const std::array<std::string, 3>& columnTitles);
    // Only the heading row, as a reader starts; call EnsureEmptyLastRow (or AppendRow) after.
    void ResetToHeading(const std::array<std::string, 3>& columnTitles);

    std::size_t RowCount() const { return rows_.size(); }
    // Number of entries as the user counts them: RowCount() - 2, never below 0.
    std::size_t EntryCount() const { return rows_.size() >= 2 ? rows_.size() - 2 : 0; }

    // Cell access by column and row, as in the grid. Out-of-range reads give an empty text.
    const std::string& Cell(std::size_t column, std::size_t row) const;
    void SetCell(std::size_t column, std::size_t row, std::string text);

    const EntryRow& Row(std::size_t row) const { return rows_.at(row); }
    EntryRow& Row(std::size_t row) { return rows_.at(row); }
    const std::vector<EntryRow>& Rows() const { return rows_; }

    void AppendRow(EntryRow row = {});
    // Room for `rows` rows, so that reading a long list does not move it again and again.
    void Reserve(std::size_t rows);
    // Inserts `row` so that it becomes row `at` (at most RowCount()).
    void InsertRow(std::size_t at, EntryRow row = {});
    // Removes row `at` (never the heading row; the list keeps at least two rows, so removing
    // the only entry row leaves an empty one in its place).
    void RemoveRow(std::size_t at);
    void SwapRows(std::size_t a, std::size_t b);
    // Puts the entry rows 1 .. n in the given order: `order` holds the current row numbers of
    // the entries in their new order (used by sorting).
    void Reorder(const std::vector<std::size_t>& order);

    // Appends an empty row when the name of the last row, with blanks removed, is not empty.
    void EnsureEmptyLastRow();

    // The names and dates of the entries in list order, without the empty rows at the end:
    // all that an edit can change that is kept. Two lists with the same content differ only
    // in what is computed or in spare rows.
    using Content = std::vector<std::pair<std::string, std::string>>;
    Content NamesAndDates() const;

private:
    std::vector<EntryRow> rows_;
};

} // namespace natalium
