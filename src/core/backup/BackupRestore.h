#pragma once
// Restoring files from a backup folder into the data folder. The windows choose the files and
// ask for the confirmation; the copies and the report are here.
#include "core/model/DataFile.h"
#include "core/support/UserDialogs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace natalium {

// The name under which a restore keeps the file it replaces at `target` on the day `today` (a
// day number): <name>.before-restore-yyyy-mm-dd beside it, the date as the backup folders carry
// it. A restore never writes over an earlier kept copy, so when that name is taken the copy gets
// the first free one of <name>.before-restore-yyyy-mm-dd-2, -3 and so on. Such names end in no
// extension a backup copies, and they are none of the temporary names that start-up clears.
std::string KeptCopyName(const std::string& target, int today, int number = 1);

// What the restore of one file came to.
struct RestoreCopy {
    enum class Outcome {
        Copied,    // the backup's file is in place
        Unchanged, // the file there already held the same bytes: nothing was written or kept
        Refused,   // the backup's file is no regular file of its own, or one Natalium would
                   // refuse to read; `refusal` says why
        Failed,    // the copy failed; `errorCode` holds the system's code
    };
    Outcome outcome = Outcome::Failed;
    std::string kept;    // Copied: where the file it replaced is kept now, or "" (there was none)
    std::string refusal; // Refused: why, in the interface language
    int errorCode = 0;   // Failed
};

// How one file is restored.
struct RestoreRules {
    int today = 0; // day number, for the name of a kept copy; 0: today on this computer
    std::string languageCode = "ENU";
    // A data file larger than this, or with more entries than a file of this size holds, is
    // refused: the reader would refuse it at every start.
    std::uint64_t dataSizeLimit = kDataFileSizeLimit;
};

// Copies `source` over `target` with the source's modification time. The source is taken only
// when it is a regular file itself: a link in the backup folder is not followed (it could make
// any file the user may read part of the data folder) and a FIFO, device or socket is not read.
// A file that already holds the same bytes is left as it is. Otherwise the new content is
// written beside the file it replaces and renamed into place, so the target is always either the
// old file or the new one, and what it held is first kept under KeptCopyName (a name of its own:
// no earlier kept copy is written over, nor the data file's generations Natalium!.dat and
// Natalium!!.dat, which stay those of the user's saves). A link in the place of the data file
// stays a link: the file it leads to is replaced, as a save does. A link in the place of any
// other file is replaced by the file, so that nothing outside the data folder is written. On
// failure the target is as it was.
RestoreCopy CopyIntoDataFolder(const std::string& source, const std::string& target,
                               const RestoreRules& rules);

struct RestoreContext {
    explicit RestoreContext(UserDialogs& userDialogs) : dialogs(userDialogs) {}

    UserDialogs& dialogs; // the confirmation window's
    std::string languageCode = "ENU";
    std::string dataFolder; // ends in "/"
    int today = 0;          // day number; 0: today's date on this computer
    std::uint64_t dataSizeLimit = kDataFileSizeLimit;
    // Asked once the restore is confirmed, before anything is copied; false stops it.
    std::function<bool()> beforeCopy;
    // How long the restore waits for another run (an import, a save) to let go of the list.
    int lockWaitMilliseconds = 3000;
};

struct RestoreRun {
    bool restored = false;
    std::vector<std::string> targets; // the files restored (or found the same), in order given
    std::vector<std::string> kept;    // per target: where the file it replaced is kept, or ""
    std::vector<std::string> refused; // per refused file: its path in the backup and why
};

// Copies every file `names` of `sourceFolder` (ending in "/") into the data folder, older ones
// too, and reports the files restored with the copies kept of the files they replaced, and the
// files refused with the reason. A file that cannot be copied, or a name that is no plain file
// name, is left out of the report.
RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names);

// Cancel in the confirmation window: says that nothing was restored.
void CancelRestore(RestoreContext& context);

} // namespace natalium
