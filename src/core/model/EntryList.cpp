/*
 * Keeps the grid in one vector of rows, with the headings in row 0 and an empty row last. The
 * constructor and Reset leave two rows, while ResetToHeading leaves one until EnsureEmptyLastRow
 * or AppendRow adds another. RemoveRow refills to two rows, and InsertRow, RemoveRow and Reorder
 * refuse row 0, so the heading stays first.
 */
#include "core/model/EntryList.h"

#include "platform/MemoryAdvice.h"

#include <stdexcept>
#include <utility>

namespace natalium {

void EntryList::Reserve(std::size_t rows)
{
    // Capacity only grows; the advice comes after reserve because reserve may move the rows to a
    // new block.
    if (rows <= rows_.capacity())
        return;
    rows_.reserve(rows);
    AdviseLargeBlock(rows_.data(), rows_.capacity() * sizeof(EntryRow));
}

namespace {

bool HasNonBlank(const std::string& text)
{
    // Spaces and tabs both count as blank here.
    return text.find_first_not_of(" \t") != std::string::npos;
}

} // namespace

// Two empty rows: the heading row and the empty last row.
EntryList::EntryList() : rows_(2) {}

void EntryList::Reset(const std::array<std::string, 3>& columnTitles)
{
    ResetToHeading(columnTitles);
    rows_.emplace_back();
}

void EntryList::ResetToHeading(const std::array<std::string, 3>& columnTitles)
{
    // The titles fill columns 0 to 2 of the heading, and its other five cells stay empty.
    rows_.assign(1, EntryRow{});
    for (std::size_t i = 0; i < columnTitles.size(); ++i)
        rows_[0][i] = columnTitles[i];
}

const std::string& EntryList::Cell(std::size_t column, std::size_t row) const
{
    // A static empty string, so the reference returned for an out-of-range read stays valid.
    static const std::string kEmpty;
    if (row >= rows_.size() || column >= kEntryColumnCount)
        return kEmpty;
    return rows_[row][column];
}

void EntryList::SetCell(std::size_t column, std::size_t row, std::string text)
{
    // Unlike Cell, a bad row or column throws std::out_of_range here.
    rows_.at(row).at(column) = std::move(text);
}

void EntryList::AppendRow(EntryRow row)
{
    rows_.push_back(std::move(row));
}

void EntryList::InsertRow(std::size_t at, EntryRow row)
{
    // at == RowCount() appends the row after the empty last row.
    if (at == 0 || at > rows_.size())
        throw std::out_of_range("EntryList::InsertRow");
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
}

void EntryList::RemoveRow(std::size_t at)
{
    if (at == 0 || at >= rows_.size())
        throw std::out_of_range("EntryList::RemoveRow");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    // Removing row 1 of a two-row list would leave only the heading, so an empty row is put back.
    if (rows_.size() < 2)
        rows_.emplace_back();
}

void EntryList::SwapRows(std::size_t a, std::size_t b)
{
    std::swap(rows_.at(a), rows_.at(b));
}

void EntryList::Reorder(const std::vector<std::size_t>& order)
{
    std::vector<EntryRow> reordered;
    reordered.reserve(rows_.size());
    // Rows are copied, not moved, because rows_ is read until the end, and it is replaced only
    // once the whole order has been checked, so a throw leaves the list as it was. Example:
    // heading, A, B, C, empty with order {3, 1} gives heading, C, A, B, empty.
    reordered.push_back(rows_[0]);
    std::vector<bool> used(rows_.size(), false);
    for (const std::size_t row : order) {
        if (row == 0 || row >= rows_.size() || used[row])
            throw std::invalid_argument("EntryList::Reorder: not a permutation of entry rows");
        used[row] = true;
        reordered.push_back(rows_[row]);
    }
    // Rows not named keep their place after the reordered ones (the empty last row above all).
    for (std::size_t row = 1; row < rows_.size(); ++row)
        if (!used[row])
            reordered.push_back(rows_[row]);
    rows_ = std::move(reordered);
}

void EntryList::EnsureEmptyLastRow()
{
    if (rows_.size() < 2 || HasNonBlank(rows_.back()[kNameColumn]))
        rows_.emplace_back();
}

EntryList::Content EntryList::NamesAndDates() const
{
    Content content;
    content.reserve(rows_.size());
    for (std::size_t row = 1; row < rows_.size(); ++row)
        content.emplace_back(rows_[row][kNameColumn], rows_[row][kDateColumn]);
    const auto blank = [](const std::string& text) {
        return text.find_first_not_of(' ') == std::string::npos;
    };
    // Here only spaces count as blank, so a trailing row holding a tab is kept; each pair holds
    // the name first, then the date.
    while (!content.empty() && blank(content.back().first) && blank(content.back().second))
        content.pop_back();
    return content;
}

} // namespace natalium
