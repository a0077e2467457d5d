#pragma once
// Care of the user's files at start-up, before anything is read: what interrupted writes left
// behind is cleared away, the data file template is put in place only where nothing stands, and
// a settings file that is not what it seems is reported rather than read or replaced.
#include "platform/Leftovers.h"

#include <ctime>
#include <string>
#include <string_view>

namespace natalium {

// No write takes this long, so a temporary file this old belongs to no running instance.
inline constexpr std::time_t kStaleTemporarySeconds = kLeftoverSeconds;

// Removes the temporary files that interrupted writes of every writer left in the program's own
// folders (each a full or partial copy of personal data), as RemoveStaleTemporaries does: at
// once when no writer holds them, else, where the file system has no locks, once they were
// last changed more than kStaleTemporarySeconds before `now`. Those are the data file, its
// generations, the vocabulary file and its kept predecessor, a restored log and backup list in
// the data folder (for a data file reached through a link also those beside the file it names),
// the working file Temp/Tmp.rtf, the settings file and the autostart entry. Folders end in "/".
void RemoveStaleTemporaryFiles(const std::string& dataFolder, const std::string& settingsPath,
                               std::time_t now);

// A first start has no list yet: copies the program folder's template "Default.dat" to the
// data folder as "Natalium.dat" (owner only, with the template's time) when nothing at all stands
// there. A link, also one whose file cannot be reached, and any other kind of file are left
// alone; reading the data file reports them. True when the template was copied.
bool CopyDataFileTemplate(const std::string& programFolder, const std::string& dataFolder);

// The message for a data folder named in the settings (`dataFolder`, not `defaultDataFolder`)
// that is not there or is no folder, such as a share that is not mounted: nothing may then be
// made there. Empty when the folder is there, or is the default one, which is made on first use.
std::string MissingDataFolderProblem(const std::string& dataFolder,
                                     const std::string& defaultDataFolder,
                                     std::string_view languageCode);

// The message for a settings file that exists but is not a regular file (a FIFO, a folder, a
// device, a link to nothing) or is larger than kIniFileSizeLimit: the settings then start from
// their defaults and the file is never replaced. Empty when the file is fine or missing.
std::string SettingsFileProblem(const std::string& settingsPath, std::string_view languageCode);

} // namespace natalium
