#pragma once
// Writing a backup: the data files that are new or newer than their copies go into
// <base folder>/Natalium/<yyyy-mm-dd>/, with a list of what was copied. The windows ask for the
// base folder and the confirmation; the rules are here.
#include "core/support/UserDialogs.h"
#include "platform/ConfigStore.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// The extensions of the files a product backs up, in copying order; none for an unknown product.
std::vector<std::string> BackupExtensions(std::string_view productName);

// The stored backup folder ("Backup Path" of "Defaults"), made absolute (a relative one is taken
// from the current folder) and ending in "/"; the home folder when nothing is stored.
std::string ReadBackupPath(const ConfigStore& store, const std::string& homeFolder);

// Where the browser opens for a backup folder: a date folder ("yyyy-mm-dd") gives its parent
// (ending in "/"), anything else itself without its final "/".
std::string BackupBrowserStart(const std::string& backupPath);

// The date folder's name for a day number: "yyyy-mm-dd", whatever the date format in use.
std::string BackupDateText(int dayNumber);

struct BackupFolderOutcome {
    bool ok = false;
    std::string dateFolder; // ends in "/"
    std::string message;    // why not, for the user
};

// Makes the product folder under `chosenFolder` (unless that is the product folder itself, name
// compared exactly) and the date folder in it. Folders made here are for the owner only. A
// symbolic link in the place of either folder is refused: the backup would land wherever the
// link leads, which on shared or removable media anyone may have chosen.
BackupFolderOutcome MakeBackupFolders(const std::string& chosenFolder, std::string_view productName,
                                      std::string_view dateText, std::string_view languageCode);

struct BackupRun {
    // Per file tried: its path, or its path + " Not copied: " + the reason in words.
    std::vector<std::string> report;
    std::vector<std::string> copied; // the source paths copied
    std::size_t failed = 0;          // the files that could not be copied
};

// Copies every file of the product's extensions that is missing in `targetFolder` or more than
// about 10 seconds older there. A link in the target folder is replaced, never written through.
// The report's reasons are in the language of `languageCode`.
BackupRun CopyBackupFiles(const std::string& sourceFolder, const std::string& targetFolder,
                          std::string_view productName, std::string_view languageCode = "ENU");

// Writes <targetFolder><productName>.lst: one copied source path per line, lines ended by CR LF.
// A link at that name is replaced by the file. Tries twice; false with `error` set when both
// fail.
bool WriteBackupList(const std::string& targetFolder, std::string_view productName,
                     const std::vector<std::string>& copied, std::string& error);

// Removes what interrupted backups left in `targetFolder`: the temporary files of the product's
// backup copies and list file that were last changed an hour or more before `now`. Returns how
// many were removed.
int RemoveStaleBackupTemporaries(const std::string& targetFolder, std::string_view productName,
                                 std::time_t now);

// What the backup asks of the rest of the program.
struct BackupContext {
    BackupContext(const ConfigStore& settingsStore, UserDialogs& userDialogs)
        : store(settingsStore), dialogs(userDialogs)
    {
    }

    const ConfigStore& store;
    UserDialogs& dialogs; // the main window's
    std::string languageCode = "ENU";
    std::string productName = "Natalium";
    std::string dataFolder; // ends in "/": the folder backed up
    std::string homeFolder; // without the final "/"
    int today = 0;          // day number
    std::time_t now = 0;    // the clock, for the age of left-over temporary files
    // The backup path stored before this backup's folder choice ("" when none): it is put back
    // when not a single file could be written into the new folder.
    std::string previousBackupPath;
};

struct BackupStart {
    std::string startFolder;        // where the browser opened
    std::string dateFolder;         // empty when no backup is to be confirmed
    std::string previousBackupPath; // as stored before the choice
};

// The browser: opens at `startFolder` and on OK returns true with the chosen folder (ending in
// "/"; empty when nothing was chosen).
using ChooseBackupFolder =
    std::function<bool(const std::string& startFolder, std::string& chosenFolder)>;

// The folder choice of a backup: asks for the base folder, makes the product and date folders
// and stores the date folder as the backup path. A folder that cannot be made or stored is
// reported and gives no date folder.
BackupStart StartBackupChoice(BackupContext& context, const ChooseBackupFolder& choose);

// The copy run into `targetFolder`, its report and the list file. The report's heading says
// whether all, some or none of the files were copied; when none could be, the backup path goes
// back to `context.previousBackupPath`. Returns the run.
BackupRun SchrijfBackup(BackupContext& context, const std::string& targetFolder);

// Cancel in the confirmation window: says that nothing was backed up.
void CancelBackup(BackupContext& context);

} // namespace natalium
