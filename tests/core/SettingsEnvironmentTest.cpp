/*
 * Checks the environment built from the system: its language code follows the locale, its default
 * data folder is Natalium under XDG_DATA_HOME and is created, and the screen size is the one
 * passed in.
 */
#include "core/settings/SettingsEnvironment.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace natalium::test {
namespace {

TEST(SettingsEnvironment, EnvironmentFromTheSystemFollowsTheLocaleAndTheDataHome)
{
    // LC_ALL overrides the other locale variables, so nl_BE here gives NLD.
    setenv("LC_ALL", "nl_BE.UTF-8", 1);
    const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1024, 768});
    EXPECT_EQ(environment.systemLanguage, "NLD");
    EXPECT_EQ(environment.defaultDataFolder,
              Slashed(fs::path(std::getenv("XDG_DATA_HOME")) / "Natalium"));
    EXPECT_TRUE(fs::is_directory(environment.defaultDataFolder));
    EXPECT_EQ(environment.screen.width, 1024);
    EXPECT_EQ(environment.screen.height, 768);
}

} // namespace
} // namespace natalium::test
