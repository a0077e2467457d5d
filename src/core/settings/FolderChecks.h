#pragma once
// What the settings dialog's OK checks of the places the user named before anything is applied,
// and the copy of the data files into a new data folder. Each tells the user why not, in a
// message captioned `caption`, in the interface language `languageCode`.
#include "core/support/UserDialogs.h"

#include <string>

namespace natalium {

// A calendar file is named by its full path: a relative one would mean a different file for
// every program that starts Natalium from another working folder. Empty (none kept) is fine.
bool CalendarPathIsFull(const std::string& calendarFile, const std::string& languageCode,
                        const std::string& caption, UserDialogs& dialogs);

// Whether the data files can live in `folder` (ending in "/"). A missing folder is created,
// private to the user, when the user agrees.
bool UsableDataFolder(const std::string& folder, const std::string& languageCode,
                      const std::string& caption, UserDialogs& dialogs);

// Copies the data, UID and vocabulary files that are missing or older in `to`. Returns false,
// after telling the user which files failed, when any copy failed.
bool CopyDataFiles(const std::string& from, const std::string& to, const std::string& languageCode,
                   const std::string& caption, UserDialogs& dialogs);

} // namespace natalium
