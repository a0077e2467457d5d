// Test entry for the core tests: every test process gets its own configuration, data and home
// folders, so no test can see another's files or the developer's real settings.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace natalium::test {

namespace {
std::filesystem::path g_scratch;
int g_counter = 0;
} // namespace

std::filesystem::path ScratchRoot()
{
    return g_scratch;
}

std::filesystem::path NewFolder(const std::string& name)
{
    auto folder = g_scratch / "work" / (std::to_string(++g_counter) + "-" + name);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace natalium::test

int main(int argc, char** argv)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "natalium-core.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 2;
    natalium::test::g_scratch = pattern;
    for (const char* sub : {"config", "data", "home"})
        std::filesystem::create_directories(natalium::test::g_scratch / sub);
    setenv("XDG_CONFIG_HOME", (natalium::test::g_scratch / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (natalium::test::g_scratch / "data").c_str(), 1);
    setenv("HOME", (natalium::test::g_scratch / "home").c_str(), 1);
    // The network, calendar and sound code loads the services module from the program folder.
    setenv("NATALIUM_PROGRAM_FOLDER", NATALIUM_PROGRAM_DIR "/", 1);
    // The time zone is set here, not in the test's environment: CTest of Debian 12 takes only the
    // first variable of a discovered test's environment list.
    setenv("TZ", "UTC", 1);
    tzset();

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    // Restore permissions a test may have taken away before removing the folder.
    std::error_code ignored;
    for (auto it =
             std::filesystem::recursive_directory_iterator(natalium::test::g_scratch, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(natalium::test::g_scratch, ignored);
    return result;
}
