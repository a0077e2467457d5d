#pragma once
// The files Natalium keeps for itself: the birthday list with its two previous versions, the
// vocabulary and its kept copy, the working file of the lists, the log a restore may bring back,
// the settings and everything in the program folder. A file the user names for an export or a
// print to file must never be one of them, under whatever name it is reached (a link, a hard
// link, another path to the folder): writing a calendar over the list would lose the list
// without a trace.
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// What a sync with a server keeps beside the list (core/integration/sync/SyncState.h): named here,
// with the program's other files, so that no export or list is ever written over it.
inline constexpr const char* kSyncStateFileName = "Natalium.sync";
inline constexpr const char* kSyncStateLockSuffix = ".lock";

struct OwnFilePlaces {
    std::vector<std::string> dataFolders; // each ends in "/"
    std::string programFolder;            // ends in "/"
    std::string settingsFile;
};

// The working file of the lists in `dataFolder`: "Temp/Tmp.rtf".
std::string WorkingFilePath(const std::string& dataFolder);

// The own files by name: for every data folder Natalium.dat, Natalium!.dat, Natalium!!.dat,
// Natalium.uid, Natalium.log, Natalium.ini, Natalium_old.ini and Temp/Tmp.rtf; and the settings
// file.
std::vector<std::string> OwnFilePaths(const OwnFilePlaces& places);

// True when a write to `target` would land on one of the own files, or in the program folder
// (on a file there or a hard link of one, or as a new file there). Links are followed and files
// compared by device and inode, so no other name for them gets through.
bool IsOwnFile(const OwnFilePlaces& places, const std::string& target);

// The message for the user when `target` is one of the own files, or is reached through a link
// that another user put in a shared folder (which the write would refuse to follow, see
// platform/AtomicWrite.h); empty when it may be written.
std::string OwnFileRefusal(const OwnFilePlaces& places, const std::string& target,
                           std::string_view languageCode);

} // namespace natalium
