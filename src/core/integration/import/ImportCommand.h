#pragma once
// The editor's import: the birthdays of a file, a folder of vCard files or an address book
// brought into the list as edits, after the user has seen what would change and agreed.
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EntryList.h"
#include "core/support/UserDialogs.h"

#include <functional>
#include <string>
#include <string_view>

namespace natalium {

struct ImportPlan;
struct ImportSource;

struct ImportTarget {
    ImportTarget(EntryList& entryList, AppState& appState) : entries(entryList), state(appState) {}

    EntryList& entries;
    AppState& state; // its date format, edit flags and UID store
    std::string languageCode = "ENU";
    int today = 0;       // day number
    std::string caption; // the editor's caption, for the messages
    // The data file's size limit: an import that would make the list pass it changes nothing.
    std::uint64_t sizeLimit = kDataFileSizeLimit;
    // Around the change of the rows, so that a view of them lets go and takes them up again.
    std::function<void()> beforeChange;
    std::function<void()> afterChange;
    // Sorts the list by the sort setting, as the editor does.
    std::function<void()> sort;
};

// The question before an import changes the list: where from, the counts, the changes.
Question ImportPreviewQuestion(const ImportPlan& plan, std::string_view sourceName,
                               std::string_view languageCode, const std::string& caption);

// Reads the source and plans the import. When the list would change, the counts are asked about
// (ImportPreviewQuestion) and only Yes changes it: new rows and updated ones get their ages at
// once, the list is marked changed and sorted. When nothing would change the counts are shown and
// the list stays as it is (only new UIDs are noted, for the next save). A source that cannot be
// read, or one that would make the list larger than a data file may be, is reported and changes
// nothing. True when the list holds the source's birthdays
// afterwards.
bool ImportFromSource(ImportTarget& target, UserDialogs& dialogs, const ImportSource& source);

// The same for a file or a folder of .vcf files at `path`.
bool ImportBirthdays(ImportTarget& target, UserDialogs& dialogs, const std::string& path);

} // namespace natalium
