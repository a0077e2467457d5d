#pragma once
// Restoring files from a backup folder into the data folder. The windows choose the files and
// ask for the confirmation; the copies and the report are here.
#include "core/app/UserDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace natalium {

// Where a restore keeps the file it replaces at `target`: the data file's first backup
// generation (Natalium!.dat, the one before it moving on to Natalium!!.dat, as a save does), any
// other file as <name>.before-restore beside it.
std::string KeptCopyPath(const std::string& target);

// Copies `source` over `target` with the source's modification time. The new content is written
// beside the file it replaces and renamed into place, so the target is always either the old
// file or the new one, and what it held is kept at KeptCopyPath(target) (`kept` names it; empty
// when there was nothing to keep). A link in the place of the data file stays a link: the file it
// leads to is replaced, as a save does. A link in the place of any other file is replaced by the
// file, so that nothing outside the data folder is written. On failure returns false with the
// system's code in `errorCode`, and the target is as it was.
bool CopyIntoDataFolder(const std::string& source, const std::string& target, int& errorCode,
                        std::string* kept = nullptr);

struct RestoreContext {
    explicit RestoreContext(UserDialogs& userDialogs) : dialogs(userDialogs) {}

    UserDialogs& dialogs; // the confirmation window's
    std::string languageCode = "ENU";
    std::string dataFolder; // ends in "/"
    // Asked once the restore is confirmed, before anything is copied; false stops it.
    std::function<bool()> beforeCopy;
};

struct RestoreRun {
    bool restored = false;
    std::vector<std::string> targets; // the files restored, in the order given
    std::vector<std::string> kept;    // per target: where the file it replaced is kept, or ""
};

// Copies every file `names` of `sourceFolder` (ending in "/") into the data folder, older ones
// too, and reports the files restored with the copies kept of the files they replaced. A file
// that cannot be copied, or a name that is no plain file name, is left out of the report.
RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names);

// Cancel in the confirmation window: says that nothing was restored.
void CancelRestore(RestoreContext& context);

} // namespace natalium
