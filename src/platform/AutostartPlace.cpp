/*
 * Builds the path of the desktop autostart entry from XDG_CONFIG_HOME or the home folder, and
 * checks that a regular file stands there.
 */
#include "platform/AutostartPlace.h"

#include "platform/SystemInfo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace natalium {

std::string AutostartFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base = (configHome != nullptr && configHome[0] == '/') ? std::string(configHome)
                                                                       : HomeFolder() + "/.config";
    // Trailing slashes are cut so that "/x/" gives "/x/autostart/"; a base of "/" alone is kept.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/autostart/";
}

std::string StartupEntryPath()
{
    return AutostartFolder() + "Natalium.desktop";
}

bool StartupEntryExists()
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(StartupEntryPath(), ignored);
}

} // namespace natalium
