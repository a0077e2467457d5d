#pragma once
// The program's version, recorded in the settings ("Versie" in "Defaults") at every start that
// shows the main window, so that the next start can tell that the version changed and show
// the news once.
#include <string>
#include <string_view>

namespace natalium {

class ConfigStore;

struct VersionRecord {
    std::string previous; // first two words of the stored value, joined by one blank; "" if none
    std::string stored;   // the value written now
    std::string error;    // why writing failed; empty when it succeeded
};

// The value to store for `stored` (as read) and the current `versionText`: the version text,
// followed by the stored value's third word when it has one.
VersionRecord NextVersionRecord(std::string_view stored, std::string_view versionText);

// Reads "Versie", writes the next value and says what was there before.
VersionRecord RecordVersion(const ConfigStore& store, std::string_view versionText);

// Whether the news is due: a version was recorded before and it differs from `versionText`.
// The very first start has nothing to compare with and shows no news.
bool NewsDue(std::string_view previous, std::string_view versionText);

} // namespace natalium
