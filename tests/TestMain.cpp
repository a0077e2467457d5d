// Test entry for the core tests: every test gets its own configuration, data and home folders
// and the environment the process started with, so no test can see another's files or settings
// (a Dutch settings file, a variable set and not put back) or the developer's real ones, whether
// the binary runs one test, all of them or in a shuffled order.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace natalium::test {

namespace {
std::filesystem::path g_scratch; // the process's folder; each test's folder lies inside it
std::filesystem::path g_testRoot;
int g_tests = 0;
int g_counter = 0;

// Makes everything below `folder` writable again (a test may have taken permissions away) and
// removes it.
void RemoveScratch(const std::filesystem::path& folder)
{
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
}

// Before each test: the environment and working folder of the start, and new XDG and home
// folders. After it: its folders are removed, so a whole run holds one test's files at a time.
class FreshFolders : public ::testing::EmptyTestEventListener {
public:
    FreshFolders()
    {
        for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            const std::size_t equals = entry.find('=');
            if (equals != std::string::npos)
                environment_.emplace(entry.substr(0, equals), entry.substr(equals + 1));
        }
        std::error_code ignored;
        workingFolder_ = std::filesystem::current_path(ignored);
    }

    void OnTestStart(const ::testing::TestInfo& /*test*/) override
    {
        // Only what differs is touched: a thread of a library may read the environment.
        std::vector<std::string> added;
        for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            const std::string name = entry.substr(0, entry.find('='));
            if (environment_.count(name) == 0)
                added.push_back(name);
        }
        for (const std::string& name : added)
            unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) {
            const char* now = std::getenv(name.c_str());
            if (now == nullptr || value != now)
                setenv(name.c_str(), value.c_str(), 1);
        }
        tzset();
        std::error_code ignored;
        std::filesystem::current_path(workingFolder_, ignored);

        g_testRoot = g_scratch / std::to_string(++g_tests);
        for (const char* sub : {"config", "data", "home"})
            std::filesystem::create_directories(g_testRoot / sub);
        setenv("XDG_CONFIG_HOME", (g_testRoot / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (g_testRoot / "data").c_str(), 1);
        setenv("HOME", (g_testRoot / "home").c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo& /*test*/) override
    {
        std::error_code ignored;
        std::filesystem::current_path(workingFolder_, ignored);
        RemoveScratch(g_testRoot);
    }

private:
    std::map<std::string, std::string> environment_;
    std::filesystem::path workingFolder_;
};

} // namespace

std::filesystem::path ScratchRoot()
{
    return g_testRoot;
}

std::filesystem::path NewFolder(const std::string& name)
{
    auto folder = g_testRoot / "work" / (std::to_string(++g_counter) + "-" + name);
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
    // At every normal end, also that of a death test's child, which ends in its test; a child
    // forked by a test shares the folder and leaves it to this process.
    static const pid_t owner = getpid();
    std::atexit([] {
        if (getpid() == owner)
            natalium::test::RemoveScratch(natalium::test::g_scratch);
    });
    // The network, calendar and sound code loads the services module from the program folder.
    setenv("NATALIUM_PROGRAM_FOLDER", NATALIUM_PROGRAM_DIR "/", 1);
    // The time zone is set here, not in the test's environment: CTest of Debian 12 takes only the
    // first variable of a discovered test's environment list.
    setenv("TZ", "UTC", 1);
    tzset();

    ::testing::InitGoogleTest(&argc, argv);
    // Made after the variables above are set: they belong to the environment every test starts
    // with.
    ::testing::UnitTest::GetInstance()->listeners().Append(new natalium::test::FreshFolders);
    return RUN_ALL_TESTS();
}
