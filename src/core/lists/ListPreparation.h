#pragma once
// What happens to the birthday list around building a lists document: the question whether
// unsaved edits are to be saved first, the sort the document needs, and putting the list back
// in the order the settings ask for. The sorts are the lists' own, not edits: they leave the
// edit state as it is (the session asks the question and saves, ProgramSession::BuildList).
#include "core/lists/ListDocument.h"
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/UserDialogs.h"

#include <string>

namespace natalium {

struct ListPreparation {
    ListPreparation(EntryList& entryList, TSettings& appliedSettings,
                    const SettingsControls& settingsControls)
        : entries(entryList), settings(appliedSettings), controls(settingsControls)
    {
    }

    EntryList& entries;
    TSettings& settings;              // SortOrder is the sort mode the grid is sorted by
    const SettingsControls& controls; // RadioSorteer: the order the grid is to be left in
    bool editable = true;             // a list that cannot be edited is not sorted either
    std::string shortDateFormat = "dd-mm-yyyy";
    // Set by a sort that a date which cannot be read stopped (the first such message).
    std::string sortError;
};

// The question before a list is built from unsaved edits: "<lists caption> - Changes". English
// in both interface languages.
Question SaveBeforeListQuestion(const std::string& listsCaption);

// Sorts the list for `kind`, builds the document from `source` (its entries are taken from the
// sorted list) and leaves the list as the settings' sort order makes it of the user's order (a
// list already in that order keeps its order).
ListBuild PrepareAndBuildList(ListPreparation& preparation, ListKind kind, ListSource source);

} // namespace natalium
