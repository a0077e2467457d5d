/*
 * Lists the paths of the program's own files for each data folder and decides whether a write
 * target would land on one of them or in the program folder. OwnFileRefusal first refuses a target
 * reached through another user's link, then asks IsOwnFile. IsOwnFile compares the target's
 * landing with that of each own path, then with the program folder. The refusal is worded in
 * English or Dutch by the language code.
 */
#include "core/model/OwnFiles.h"

#include "core/messages/Vocabulary.h"
#include "core/model/DataFile.h"
#include "core/model/PersonUids.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/SameFile.h"
#include "platform/SystemInfo.h"

#include <algorithm>

namespace natalium {

namespace {

// The log that a restore may bring back into the data folder from a backup.
constexpr const char* kLogFileName = "Natalium.log";

} // namespace

std::string WorkingFilePath(const std::string& dataFolder)
{
    // The data folder already ends in "/", so the relative path is simply appended.
    return dataFolder + "Temp/Tmp.rtf";
}

std::vector<std::string> OwnFilePaths(const OwnFilePlaces& places)
{
    std::vector<std::string> paths;
    for (const std::string& folder : places.dataFolders) {
        // An empty folder is skipped, so no bare relative name such as "Temp/Tmp.rtf" enters the
        // list.
        if (folder.empty())
            continue;
        paths.push_back(DataFilePath(folder));
        paths.push_back(FirstBackupPath(folder));
        paths.push_back(SecondBackupPath(folder));
        paths.push_back(UidFilePath(folder));
        paths.push_back(folder + kLogFileName);
        paths.push_back(folder + kVocabularyFileName);
        paths.push_back(folder + kOldVocabularyFileName);
        paths.push_back(WorkingFilePath(folder));
        // Replaced, the list's lock would be held on a file the next run no longer sees.
        paths.push_back(ListLockPath(folder));
        // Eleven paths for each data folder; the settings file is added once, at the end, and only
        // when it is named.
        paths.push_back(folder + kSyncStateFileName);
        paths.push_back(folder + kSyncStateFileName + kSyncStateLockSuffix);
    }
    if (!places.settingsFile.empty())
        paths.push_back(places.settingsFile);
    return paths;
}

bool IsOwnFile(const OwnFilePlaces& places, const std::string& target)
{
    // The target's landing is found once and compared with the landing of every own path, so a
    // link or another name that ends on the same file still matches.
    const FileLanding landing = LandingOf(target);
    const std::vector<std::string> own = OwnFilePaths(places);
    if (std::any_of(own.begin(), own.end(), [&landing](const std::string& path) {
            return SameLanding(landing, LandingOf(path));
        }))
        return true;
    // A target that matches no own file is still refused when it lands in the program folder or
    // shares an inode with a file there.
    return LandsIn(landing, places.programFolder) ||
           SharesInodeWithFileIn(landing, places.programFolder);
}

std::string OwnFileRefusal(const OwnFilePlaces& places, const std::string& target,
                           std::string_view languageCode)
{
    // This check comes first, so a link put there by another user gets its own message even when
    // it also points at an own file.
    if (PassesForeignLink(target))
        return target +
               EnNl(languageCode,
                    " is a link that another user put in a shared folder. Natalium does not write "
                    "through it. Choose another file.",
                    " is een koppeling die een andere gebruiker in een gedeelde map heeft gezet. "
                    "Natalium schrijft er niet doorheen. Kies een ander bestand.");
    // An empty string means the target may be written.
    if (!IsOwnFile(places, target))
        return {};
    return target +
           EnNl(languageCode,
                " is one of Natalium's own files and is not overwritten. Choose another file.",
                " is een van de eigen bestanden van Natalium en wordt niet overschreven. Kies een "
                "ander bestand.");
}

} // namespace natalium
