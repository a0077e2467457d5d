/*
 * Wraps the entry list for the editor. Cell and row edits go straight to entries_, while Sort and
 * ConfirmOk apply the EditorCommands rules with the current settings, date format and edit state.
 */
#include "core/editing/ListEditing.h"

#include "core/editing/EditorCommands.h"

namespace natalium {

void ListEditing::SetCell(std::size_t column, std::size_t row, const std::string& text)
{
    entries_.SetCell(column, row, text);
}

void ListEditing::InsertRow(std::size_t row)
{
    entries_.InsertRow(row);
}

void ListEditing::RemoveRow(std::size_t row)
{
    entries_.RemoveRow(row);
}

void ListEditing::EnsureEmptyLastRow()
{
    entries_.EnsureEmptyLastRow();
}

SortOutcome ListEditing::Sort(std::size_t currentRow)
{
    // Names and dates are compared before and after, so a sort that leaves the order as it was
    // does not count as a change.
    const EntryList::Content before = entries_.NamesAndDates();
    SortOutcome outcome = SortGrid(entries_, settings_.SortOrder, currentRow, edits_.EditEnabled(),
                                   state_.shortDateFormat, settings_.LanguageCode);
    if (outcome.sorted && entries_.NamesAndDates() != before)
        MarkChanged();
    return outcome;
}

void ListEditing::SortByColumn(int column, const std::function<void()>& sort)
{
    natalium::SortByColumn(column, edits_.EditEnabled(), settings_, controls_, sort);
}

bool ListEditing::ConfirmOk(UserDialogs& dialogs, const std::string& caption,
                            std::size_t& firstRow) const
{
    const std::vector<DateToCorrect> rows = DatesToCorrect(entries_, state_.shortDateFormat);
    if (rows.empty())
        return true;
    const Question question =
        CorrectDatesQuestion(rows, state_.shortDateFormat, settings_.LanguageCode, caption);
    // Any answer but Yes lets OK go ahead. `firstRow` is set only when the user chooses to
    // correct, to the first such row in list order.
    if (dialogs.AskQuestion(question) != Answer::Yes)
        return true;
    firstRow = rows.front().row;
    return false;
}

void ListEditing::MarkChanged()
{
    edits_.Edited();
}

} // namespace natalium
