#pragma once
// Where the desktop looks for the programs to start at log-on (the XDG autostart folder), and
// whether the program's own entry is there. Writing and removing the entry is
// core/integration/desktop/StartupEntry's business; the settings only ask whether it exists.
#include <string>

namespace natalium {

// The user's autostart folder: $XDG_CONFIG_HOME/autostart/ (a relative XDG_CONFIG_HOME counts
// as unset, then ~/.config/autostart/), ending in "/".
std::string AutostartFolder();
// AutostartFolder() + "Natalium.desktop".
std::string StartupEntryPath();
bool StartupEntryExists();

} // namespace natalium
