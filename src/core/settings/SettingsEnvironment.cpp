/*
 * Builds a SettingsEnvironment from the running system: its language code, the per-user data
 * folder for kProductName, and the given screen.
 */
#include "core/settings/SettingsEnvironment.h"

#include "core/model/AppState.h"
#include "platform/SystemInfo.h"

namespace natalium {

SettingsEnvironment SettingsEnvironment::FromSystem(ScreenSize screen)
{
    SettingsEnvironment environment;
    environment.systemLanguage = SystemLanguageCode();
    environment.defaultDataFolder = DataFolderFor(kProductName);
    environment.screen = screen;
    return environment;
}

} // namespace natalium
