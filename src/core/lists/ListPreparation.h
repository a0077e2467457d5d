#pragma once
// What happens to the birthday list around building a lists document: the question whether
// unsaved edits are to be saved first, the sort the document needs, and putting the list back
// in the order the settings ask for. Only a save changes the unsaved state: the sorts are the
// window's own, not edits.
#include "core/lists/ListDocument.h"
#include "core/model/AppState.h"
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/UserDialogs.h"

#include <functional>
#include <string>

namespace natalium {

struct ListPreparation {
    ListPreparation(AppState& appState, EntryList& entryList, TSettings& appliedSettings,
                    const SettingsControls& settingsControls, UserDialogs& userDialogs)
        : app(appState), entries(entryList), settings(appliedSettings), controls(settingsControls),
          dialogs(userDialogs)
    {
    }

    AppState& app;
    EntryList& entries;
    TSettings& settings;               // SortOrder is the sort mode the grid is sorted by
    const SettingsControls& controls;  // RadioSorteer: the order the grid is to be left in
    UserDialogs& dialogs;              // the lists window's
    std::string listsCaption;          // the lists window's caption
    std::function<void()> save;        // the main window's Save command; clears the unsaved
                                       // state when it wrote the list
    std::function<void()> sortEntries; // sorts the grid by settings.SortOrder
};

// Runs the save prompt, sorts the list for `kind`, builds the document from `source` (its
// entries are taken from the sorted list) and leaves the list as the settings' sort order makes
// it of the user's order (a list already in that order keeps its order). The unsaved state
// is the one the save prompt left (cleared only by a save that wrote the list).
ListBuild PrepareAndBuildList(ListPreparation& preparation, ListKind kind, ListSource source);

} // namespace natalium
