#pragma once
// The outside facts that loading and applying the settings depend on. FromSystem gathers them
// from the running system; tests fill them in by hand.
#include "core/settings/ScreenSize.h"

#include <string>

namespace natalium {

struct SettingsEnvironment {
    std::string systemLanguage = "ENU"; // "ENU" or "NLD", followed when "Taal" is "System"
    std::string defaultDataFolder;      // per-user data folder, ending in "/"
    ScreenSize screen;

    // The system language of the locale and the per-user data folder (created when missing).
    static SettingsEnvironment FromSystem(ScreenSize screen);
};

} // namespace natalium
