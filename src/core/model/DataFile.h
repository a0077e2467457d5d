#pragma once
// The birthday data file operations of the main window: reading a file into the birthday list
// (with its date format detected), starting a new list, saving with two backup generations,
// the keep-changes question and the Open command once a file has been chosen.
//
// The edit state they leave is EditState's (its transitions: the list was read, started, saved);
// the state beside it is AppState's. Dialog answers go through UserDialogs; the editor and the
// calendar file that follow a new list or a save are the session's (core/app/ProgramSession.h).
#include "core/support/UserDialogs.h"
#include "platform/BoundedFile.h"
#include "platform/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct AppState;
struct DueEntry; // core/model/ReminderView.h
class EditState;
class EntryList;

inline constexpr const char* kDataFileName = "Natalium.dat";
inline constexpr const char* kTemplateDataFileName = "Default.dat";
// The list's lock in the data folder (platform/InstanceLock.h): made once, never replaced, held by
// every save and every import, so the list has one writer at a time whatever started the runs.
inline constexpr const char* kListLockFileName = "Natalium.lock";
// How long a save from a window waits for another run's save or import to end before it gives
// up and says so; the list stays in memory with Save enabled.
inline constexpr int kSaveLockWaitMilliseconds = 3000;

// A data file larger than this is refused unread: the list a person keeps is far smaller, and
// reading whatever a fault or a restore left there must never end the program.
inline constexpr std::uint64_t kDataFileSizeLimit = 64 * kMebibyte;

// The most entries a file within `sizeLimit` holds when written by Natalium (40 characters and
// CR LF a line). A file with more is refused as well: each entry costs a row of the list, and a
// file of short lines would otherwise make a small file a huge list.
std::size_t MostDataFileEntries(std::uint64_t sizeLimit);

// What the data file operations work on. Build one for each call from the main window's current
// state; the references must outlive the call.
// The bytes of a data file as one read of it found them, so that a read of the same file later in
// the same start, when stat() still gives the same stamp, takes them instead of opening it again.
struct HeldDataFile {
    std::string path;
    FileStamp stamp;
    std::string bytes;
};

// An entry as a read that keeps none gives it: the name and the date as read, and the date's
// day number when the list's date format reads it.
using EntryVisitor =
    std::function<void(std::string_view name, std::string_view date, std::optional<int> day)>;

struct DataFileContext {
    DataFileContext(AppState& appState, EditState& editState, EntryList& entryList,
                    UserDialogs& userDialogs)
        : state(appState), edit(editState), entries(entryList), dialogs(userDialogs)
    {
    }

    AppState& state;
    EditState& edit;
    EntryList& entries;
    UserDialogs& dialogs;
    std::string languageCode = "ENU";
    std::string dataFolder;  // ends in "/"
    std::string mainCaption; // the main window's caption, for question captions
    std::uint64_t sizeLimit = kDataFileSizeLimit; // larger data files are refused unread
    // How long a save waits for the list's lock. A caller that holds the lock itself (an import,
    // from its read to its save) sets listLocked: a second lock taken by the same process would
    // wait for itself.
    int lockWaitMilliseconds = kSaveLockWaitMilliseconds;
    bool listLocked = false;
    // Set by a save that wrote the list but not the address-book UIDs beside it (the user was
    // told); a script that imported must learn it from the exit status as well.
    bool uidsUnsaved = false;
    // Set (today's day number) by a run that only shows the reminders: the list then keeps just
    // the entries that matter to the reminder view on that day (ReminderDayFilter), read by
    // the same rules and reported in the same way as the whole list. Such a list is for that
    // view only, never to be edited or saved.
    std::optional<int> reminderDay;
    // Where such a run keeps those entries, when set: as DueEntry, with the day number already
    // read, and `entries` keeps just its heading and its empty row.
    std::vector<DueEntry>* dueEntries = nullptr;
    // Set by a run that goes through the list without keeping it (the calendar export): every
    // entry goes there in file order, once the date format is known, and `entries` keeps just its
    // heading and its empty row.
    const EntryVisitor* eachEntry = nullptr;
    // Where a read keeps the file's bytes, when set; and bytes kept before, which a read of the
    // same, unchanged file takes in place of the file.
    HeldDataFile* keepBytes = nullptr;
    const HeldDataFile* heldBytes = nullptr;
    // The sort setting a save puts the list in first (SortGrid); none: as it stands.
    std::optional<int> sortOrder;
};

// The text of the count label: "<n> Names read" / "<n> Namen gelezen".
std::string NamesReadText(std::string_view languageCode, std::size_t count);

// The editor's date-format label: "Date Format: " / "Datumformaat: " + the pattern
// ("dd-mm-jjjj" and the like, DateFormatPattern of the current format).
std::string DateFormatLabelText(std::string_view languageCode, std::string_view pattern);

struct ReadOutcome {
    bool found = false;      // false: the file could not be read and a new list was started
    bool unreadable = false; // the file is there but could not be read (a link to nothing, a
                             // FIFO, too large): it was reported and left alone, and the list
                             // is empty
    bool tooLarge = false;   // of those: larger than the limit, or with more entries than a file
                             // of that size holds
    int dateFormat = 0;      // the detected format (0..2); set the settings dialog's option to it
    std::size_t entryCount = 0;      // all entries of the file, also those a reminder run left out
    std::size_t unreadableDates = 0; // entries whose date the detected format cannot read
    bool newList = false; // the file was not there: a new, empty list was started (MakeNewFile)
};

// Reads the file at `path` into the birthday list and detects the date format, which becomes
// state.shortDateFormat. Every line that is an entry is read, also when its date cannot be
// understood with that format (31-02-1980): all such lines are named, with their dates, in one
// message, and the reminder view leaves them out. The file itself is never changed.
// A missing file gives the timed "not found" message and MakeNewFile (outcome.newList); the
// caller then stops the countdown and opens the editor on it (NewListEditorCaption). A file that is
// there but cannot be read (a link whose file cannot be reached, a FIFO or device, no permission)
// is reported, never waited for and never replaced: the list is left empty with editing off, so no
// save can write over it. So is a file larger than context.sizeLimit, which is not read at all.
// The file is read block by block: memory holds the entries kept, whatever else the file holds.
// Reading the default data file notes it in state.knownDataFile for the next save.
ReadOutcome ReadDataFile(DataFileContext& context, const std::string& path);

// Shows `message` and leaves the list empty with editing off, as for a data file that cannot be
// read, so that no save writes in the data folder: for a data folder that is not there.
ReadOutcome LeaveListUnread(DataFileContext& context, const std::string& message);

// Starts an empty list (heading row and one empty row) to be edited.
void MakeNewFile(DataFileContext& context);

// The editor's caption for the new list of a missing file: "<product> - Creating New File".
std::string NewListEditorCaption(std::string_view languageCode, const std::string& productName);

// Save: writes the list to Natalium.dat in the data folder, keeping the two previous versions as
// Natalium!.dat and Natalium!!.dat (a new list makes none unless a data file exists), after
// sorting it by context.sortOrder. Warns first
// when a list read from another file is about to overwrite a non-empty default file. The new file
// is written beside the old one and only then put in place, so a failure anywhere leaves every file
// as it was; the user gets the reason and the state flags stay unchanged. Returns true when
// written.
// The default file is never written over while it is one that reading left alone. When another
// program changed it since this run read or wrote it, the user is asked first; No keeps the list
// in memory with Save enabled.
// The check that the file did not change and the write are one step: both are done holding the
// list's lock (ListLockPath), released while a question waits for the user. When another run
// holds it past context.lockWaitMilliseconds, the user is told and nothing is written.
bool SpeedSaveClick(DataFileContext& context);

// The message for a save or import that found the list's lock held past its wait.
std::string ListBusyText(std::string_view languageCode, const std::string& dataFolder);

// The answer to the keep-changes question, and what came of it.
enum class KeepChanges {
    NotAsked,   // nothing was changed, or Save is not enabled
    Saved,      // Yes, and the list was saved
    SaveFailed, // Yes, but the save failed (the user was told); the edits are only in memory
    Dropped,    // No
    Cancelled,  // Cancel (offered only when `showCancel`)
};

// Asks whether the edited list is to be kept ("Natalium - Save File") and saves on Yes; does
// nothing unless the list was changed and Save is enabled.
KeepChanges AskKeepChanges(DataFileContext& context, bool showCancel);

// The Open command before the file dialog: keep or drop unsaved edits, forget the loaded state.
// SaveFailed when the user wanted the edits kept and they could not be saved: the Open stops
// there.
KeepChanges BeginOpen(DataFileContext& context);

// The Open command once `chosenPath` was picked: the path it reads (taken apart at the name's
// first dot), and, once read, whether the list now comes from a file other than the default one
// (NoteFileOpened). OpenChosenFile does both; the caller refreshes the reminder view and
// restores the countdown afterwards. Returns what ReadDataFile returned.
std::string OpenedFilePath(const std::string& chosenPath);
void NoteFileOpened(DataFileContext& context, const std::string& chosenPath,
                    const ReadOutcome& outcome);
ReadOutcome OpenChosenFile(DataFileContext& context, const std::string& chosenPath);

// The default data file's path in the data folder and its backup generations.
std::string DataFilePath(const std::string& dataFolder);
std::string FirstBackupPath(const std::string& dataFolder);  // Natalium!.dat
std::string SecondBackupPath(const std::string& dataFolder); // Natalium!!.dat
std::string ListLockPath(const std::string& dataFolder);     // Natalium.lock

} // namespace natalium
