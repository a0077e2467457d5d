#pragma once
// Restoring files from a backup folder into the data folder. The windows choose the files and
// ask for the confirmation; the copies and the report are here.
#include "core/app/UserDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace natalium {

// Copies `source` over `target` with the source's modification time. The new content is written
// beside the file it replaces and renamed into place, so the target is always either the old
// file or the new one. A link at `target` stays a link: the file it leads to is replaced.
// On failure returns false with the system's code in `errorCode`.
bool CopyIntoDataFolder(const std::string& source, const std::string& target, int& errorCode);

struct RestoreContext {
    explicit RestoreContext(UserDialogs& userDialogs, CallerRect callerRect = {})
        : dialogs(userDialogs), caller(callerRect)
    {
    }

    UserDialogs& dialogs;
    CallerRect caller; // the confirmation window
    std::string languageCode = "ENU";
    std::string dataFolder; // ends in "/"
    // Asked once the restore is confirmed, before anything is copied; false stops it.
    std::function<bool()> beforeCopy;
};

struct RestoreRun {
    bool restored = false;
    std::vector<std::string> targets; // the files restored, in the order given
};

// Copies every file `names` of `sourceFolder` (ending in "/") into the data folder, older ones
// too, and reports the files restored. A file that cannot be copied is left out of the report.
RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names);

// Cancel in the confirmation window: says that nothing was restored.
void CancelRestore(RestoreContext& context);

} // namespace natalium
