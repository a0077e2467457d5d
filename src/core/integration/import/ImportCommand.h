#pragma once
// The editor's import: a file of birthdays from another program read and merged into the list
// as edits, and the user told what came in or why nothing did.
#include "core/app/AppState.h"
#include "core/app/EntryList.h"
#include "core/app/UserDialogs.h"

#include <functional>
#include <string>

namespace natalium {

struct ImportTarget {
    ImportTarget(EntryList& entryList, AppState& appState) : entries(entryList), state(appState) {}

    EntryList& entries;
    AppState& state;
    std::string languageCode = "ENU";
    int today = 0;       // day number
    std::string caption; // the editor's caption, for the messages
    // Around the change of the rows, so that a view of them lets go and takes them up again.
    std::function<void()> beforeChange;
    std::function<void()> afterChange;
    // Sorts the list by the sort setting, as the editor does.
    std::function<void()> sort;
};

// Reads `path` and merges what is new into the list: the new rows get their ages at once, the
// list is marked changed and sorted. The report (or the reason the file could not be read, and
// then nothing changes) is shown. True when the file was read.
bool ImportBirthdays(ImportTarget& target, UserDialogs& dialogs, const std::string& path);

} // namespace natalium
