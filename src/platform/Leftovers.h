#pragma once
// The temporary files that interrupted writes leave behind, and how they are cleared away.
#include <ctime>
#include <string>
#include <vector>

namespace natalium {

// No write takes this long: a temporary file whose writer cannot be asked (a file system without
// locks) counts as a leftover once it has not changed for this many seconds.
inline constexpr std::time_t kLeftoverSeconds = 3600;

// Removes the temporary files that interrupted writes of the files named `names` left in
// `folder`: regular files owned by this user, named "." + name + "." + six letters or digits
// (or "new" or "old", the fixed names of earlier versions, or "part-" + six letters or digits,
// those of earlier downloads). A temporary file is removed when no writer holds it (see
// platform/ScratchFile.h), and never while one does; where the file system has no locks, when
// it was last changed before `changedBefore`: pass a time well before now (kLeftoverSeconds) so
// that a write still running elsewhere is never touched. Returns how many were removed; failures
// pass silently.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names,
                           std::time_t changedBefore);

// The same for one file the user named outside the program's own folders (the calendar file the
// settings keep), whose folder other programs or users may share: only the temporary files of
// that file's name by the names this program gives them now ("." + name + "." + six letters or
// digits), never the fixed names of earlier versions. A link at `file` that this user made
// has its file's folder cleared as well, where the writes through it put their temporaries.
int RemoveStaleTemporariesOf(const std::string& file, std::time_t changedBefore);

} // namespace natalium
