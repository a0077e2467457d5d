#pragma once
// The birthday editor's commands on the list, for the time the editor is open. The editor shows
// the list as it is and changes it only through these: cells, rows, the sort and the import
// (core/integration/import/ImportCommand.h). Changes act on the list at once, so Cancel keeps
// the edits made; the session compares the list before and after and marks it edited when the
// editor closes.
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/SortGrid.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/UserDialogs.h"

#include <cstddef>
#include <functional>
#include <string>

namespace natalium {

class ListEditing {
public:
    ListEditing(EntryList& entries, AppState& state, EditState& edits, TSettings& settings,
                SettingsControls& controls)
        : entries_(entries), state_(state), edits_(edits), settings_(settings), controls_(controls)
    {
    }

    const EntryList& Entries() const { return entries_; }
    const AppState& State() const { return state_; }
    const EditState& Edits() const { return edits_; }
    const TSettings& Settings() const { return settings_; }
    const SettingsControls& Controls() const { return controls_; }

    void SetCell(std::size_t column, std::size_t row, const std::string& text);
    void InsertRow(std::size_t row);
    void RemoveRow(std::size_t row);
    void EnsureEmptyLastRow();

    // Sorts by the sort setting, keeping the current row where it is. A changed order enables
    // Save; a date that cannot be read stops the sort before any row moves.
    SortOutcome Sort(std::size_t currentRow);

    // A click on the title of `column`: the settings dialog's sort option follows it, and when
    // the list may be edited it becomes the sort order and `sort` sorts the list by it.
    void SortByColumn(int column, const std::function<void()>& sort);

    // The editor's OK. With entries whose dates cannot be used (DatesToCorrect) the user is
    // asked whether to correct them now: Yes keeps the editor open (false) with `firstRow` the
    // first of them; No, or no such entry, lets it close (true).
    bool ConfirmOk(UserDialogs& dialogs, const std::string& caption, std::size_t& firstRow) const;

    // A sort asked for by another window, or an import, changed the list: it differs from the
    // file.
    void MarkChanged();

    // What an import changes, as an edit: the rows, and the address-book UIDs beside them.
    EntryList& EntriesToChange() { return entries_; }
    PersonUids& UidsToChange() { return state_.personUids; }

private:
    EntryList& entries_;
    AppState& state_;
    EditState& edits_;
    TSettings& settings_;
    SettingsControls& controls_;
};

} // namespace natalium
