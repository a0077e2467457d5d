#pragma once
// Starting the program at log-on: an XDG autostart entry, $XDG_CONFIG_HOME/autostart/
// Natalium.desktop, that runs the program with the argument "a". Switching it on or off first
// ends the companion program (<program folder>/Natalium_Sched) and removes both its entry and
// the program's own; switching on then writes the program's entry again.
#include "platform/AutostartPlace.h"
#include "platform/ConfigStore.h"

#include <string>
#include <string_view>

namespace natalium {

inline constexpr const char* kProgramFileName = "natalium";
inline constexpr const char* kCompanionFileName = "Natalium_Sched";

// AutostartFolder, StartupEntryPath and StartupEntryExists: platform/AutostartPlace.h.

// The Exec value running `programFile` with the argument "a": the path double-quoted as the
// Desktop Entry Specification asks. Empty when the path cannot be written there (not absolute,
// or holding a control character).
std::string StartupExecLine(std::string_view programFile);

// The whole entry for `programFile`; empty when StartupExecLine is.
std::string StartupEntryText(std::string_view programFile);

// Ends the companion program's processes, removes Natalium.desktop and Natalium_Sched.desktop
// from the autostart folder and, when `on`, writes Natalium.desktop (atomically) for
// programFolder + "natalium". `programFolder` ends in "/". Returns false with the reason in
// `error` when an entry could not be written or removed.
bool SetStartupEntry(bool on, const std::string& programFolder, std::string& error);

// The first start of a user: with no "StartUp Aan" in "Options" yet, the entry is written and
// the value stored as on (the installer of old made the shortcut; on Linux nothing else does).
// Does nothing when the value exists. Returns false with the reason in `error` on failure; the
// value is then stored as off, so the settings show what really happens.
bool SetUpStartupEntryAtFirstStart(const ConfigStore& store, const std::string& programFolder,
                                   std::string& error);

} // namespace natalium
