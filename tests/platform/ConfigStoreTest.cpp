#include "platform/ConfigStore.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium::test {
namespace {

TEST(ConfigStore, DefaultPathFollowsXdgConfigHome)
{
    EXPECT_EQ(ConfigStore::DefaultPath(),
              std::string(std::getenv("XDG_CONFIG_HOME")) + "/Natalium/Natalium.conf");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(ConfigStore::DefaultPath(),
              std::string(std::getenv("HOME")) + "/.config/Natalium/Natalium.conf");
}

TEST(ConfigStore, FirstAccessCreatesPrivateFileAndFolder)
{
    const ConfigStore store;
    const fs::path file = store.FilePath();
    ASSERT_FALSE(fs::exists(file));
    EXPECT_EQ(store.ReadString("Options", "Taal", "System"), "System");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(PermissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PermissionsOf(file.parent_path()), fs::perms::owner_all);
}

TEST(ConfigStore, ReadRules)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    WriteAll(file, "[Options]\n"
                   "Sorteer op=2\nNegative=-3\nPlus=+4\nBlanks= 12\nWord=abc\nEmpty=\n"
                   "Huge=99999999999\nMixed=12a\nMinus=-\n"
                   "Zero=0\nOne=1\nFive=5\nTaal=English\n");
    const ConfigStore store(file.string());

    struct IntCase {
        const char* name;
        int fallback;
        int expected;
    } const integers[] = {
        {"Sorteer op", 0, 2}, {"SORTEER OP", 0, 2}, {"Negative", 0, -3}, {"Plus", 0, 4},
        {"Blanks", 7, 7},     {"Word", 7, 7},       {"Empty", 7, 7},     {"Huge", 7, 7},
        {"Mixed", 7, 7},      {"Minus", 7, 7},      {"Missing", 7, 7},
    };
    for (const IntCase& c : integers)
        EXPECT_EQ(store.ReadInteger("options", c.name, c.fallback), c.expected) << c.name;

    struct BoolCase {
        const char* name;
        bool fallback;
        bool expected;
    } const booleans[] = {
        {"Zero", true, false},   {"One", false, true},      {"five", false, true},
        {"Missing", true, true}, {"Missing", false, false}, {"Word", true, true},
        {"Word", false, false},
    };
    for (const BoolCase& c : booleans)
        EXPECT_EQ(store.ReadBool("Options", c.name, c.fallback), c.expected)
            << c.name << " default " << c.fallback;

    EXPECT_EQ(store.ReadString("OPTIONS", "taal", "System"), "English");
    EXPECT_EQ(store.ReadString("Options", "Empty", "x"), "");
    EXPECT_EQ(store.ReadString("Defaults", "Taal", "System"), "System");
}

TEST(ConfigStore, EveryReadSeesTheFileAsItIsNow)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    const ConfigStore store(file.string());
    EXPECT_EQ(store.ReadInteger("Options", "Duur", 60), 60);
    WriteAll(file, "[Options]\nDuur=30\n");
    EXPECT_EQ(store.ReadInteger("Options", "Duur", 60), 30);
}

TEST(ConfigStore, CopiesShareTheFileKeptInMemoryUntilSomeoneElseChangesIt)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    const ConfigStore store(file.string());
    const ConfigStore copy = store;
    std::string error;
    ASSERT_TRUE(store.WriteInteger("Options", "Duur", 30, error)) << error;
    EXPECT_EQ(copy.ReadInteger("Options", "Duur", 60), 30);

    // Another program puts a file of the same size in its place, or writes it in place.
    const fs::path other = file.parent_path() / "other";
    WriteAll(other, "[Options]\r\nDuur=45\r\n");
    fs::rename(other, file);
    EXPECT_EQ(store.ReadInteger("Options", "Duur", 60), 45);
    WriteAll(file, "[Options]\nDuur=7\n");
    EXPECT_EQ(copy.ReadInteger("Options", "Duur", 60), 7);
    // A write keeps the other values as the file holds them now.
    ASSERT_TRUE(copy.WriteBool("Options", "Notify", false, error)) << error;
    const ConfigStore fresh(file.string());
    EXPECT_EQ(fresh.ReadInteger("Options", "Duur", 60), 7);
    EXPECT_FALSE(fresh.ReadBool("Options", "Notify", true));
}

TEST(ConfigStore, WritesDecimalTextAndBooleansAsOneOrZero)
{
    const fs::path file = NewFolder("config") / "sub" / "Natalium.conf";
    const ConfigStore store(file.string());
    std::string error;
    ASSERT_TRUE(store.WriteBool("Options", "Timer Aan", true, error)) << error;
    ASSERT_TRUE(store.WriteBool("Options", "Geluid Aan", false, error)) << error;
    ASSERT_TRUE(store.WriteInteger("Defaults", "Left", -7, error)) << error;
    ASSERT_TRUE(store.WriteString("options", "TIMER AAN", "0", error)) << error;
    ASSERT_TRUE(store.WriteInteger("Defaults", "Top", INT_MIN, error)) << error;
    EXPECT_EQ(ReadAll(file), "[Options]\nTimer Aan=0\nGeluid Aan=0\n\n"
                             "[Defaults]\nLeft=-7\nTop=-2147483648\n");
    EXPECT_EQ(store.ReadInteger("Defaults", "Top", 0), INT_MIN);
    EXPECT_EQ(PermissionsOf(file), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConfigStore, HandEditedFileIsReadAsFarAsItMakesSenseAndSurvivesRewrite)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    fs::copy_file(NATALIUM_TEST_DATA "/config/handedited.conf", file);
    const std::string original = ReadAll(file);
    const ConfigStore store(file.string());

    EXPECT_EQ(store.ReadString("Options", "Duur", "60"), "45"); // the first of two wins
    EXPECT_TRUE(store.ReadBool("Options", "Timer Aan", false));
    EXPECT_EQ(store.ReadString("Options", "this line has no equals sign", "-"), "-");
    EXPECT_EQ(store.ReadString("Options", "; a comment", "-"), "-");

    std::string error;
    ASSERT_TRUE(store.WriteString("Options", "DUUR", "20", error)) << error;
    ASSERT_TRUE(store.WriteString("Options", "Vooraf", "30", error)) << error;
    std::string expected = original;
    expected.replace(expected.find("Duur=45"), 7, "Duur=20");
    expected.replace(expected.find("Timer Aan=1\n") + 12, 0, "Vooraf=30\n");
    EXPECT_EQ(ReadAll(file), expected);
}

TEST(ConfigStore, UnusableFolderGivesFailedToCreateKey)
{
    const fs::path folder = NewFolder("config");
    WriteAll(folder / "notafolder", "x");
    const std::string path = (folder / "notafolder" / "Natalium.conf").string();
    const ConfigStore store(path);
    std::string error;
    EXPECT_FALSE(store.WriteString("Options", "Duur", "60", error));
    EXPECT_EQ(error, "Failed to create key " + path + " [Options]: Not a directory");
    EXPECT_EQ(store.ReadInteger("Options", "Duur", 60), 60);
}

TEST(ConfigStore, ReadOnlyFolderFailsAndKeepsTheFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP()
            << "root ignores folder permissions (the ENOTDIR and size-limit tests cover it)";
    const fs::path folder = NewFolder("config");
    const ConfigStore store((folder / "Natalium.conf").string());
    std::string error;
    ASSERT_TRUE(store.WriteString("Options", "Duur", "45", error)) << error;
    ::chmod(folder.c_str(), 0500);
    EXPECT_FALSE(store.WriteString("Options", "Vooraf", "30", error));
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(error, "Failed to create key " + (folder / "Natalium.conf").string() +
                         " [Options]: Permission denied");
    EXPECT_EQ(ReadAll(folder / "Natalium.conf"), "[Options]\nDuur=45\n");
}

// A write that fails half way (here: the file size limit, which also binds root) leaves the
// values written before it in place.
TEST(ConfigStore, FailedWriteKeepsEarlierValues)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    const ConfigStore store(file.string());
    std::string error;
    ASSERT_TRUE(store.WriteString("Options", "Duur", "45", error)) << error;
    const std::string before = ReadAll(file);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = before.size();
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = store.WriteString("Options", "Vooraf", "30", error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Failed to create key " + file.string() + " [Options]: File too large");
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(store.ReadString("Options", "Duur", ""), "45");
    EXPECT_EQ(NamesIn(file.parent_path()).size(), 1U);
}

TEST(ConfigStore, UnreadableFileIsNotOverwritten)
{
    const fs::path folder = NewFolder("config");
    fs::create_directory(folder / "Natalium.conf"); // exists, cannot be read as a file
    const ConfigStore store((folder / "Natalium.conf").string());
    std::string error;
    EXPECT_FALSE(store.WriteString("Options", "Duur", "45", error));
    EXPECT_EQ(error.rfind("Failed to create key " + store.FilePath() + " [Options]: ", 0), 0u)
        << error;
    EXPECT_TRUE(fs::is_directory(folder / "Natalium.conf"));
}

// Settings are a few hundred bytes: a file over 4 MiB is neither read nor written over, so the
// settings keep their defaults and nothing the user had there is lost.
TEST(ConfigStore, AFileOverFourMebibytesIsNeitherReadNorReplaced)
{
    const fs::path file = NewFolder("config") / "Natalium.conf";
    const std::string settings = "[Options]\nDuur=45\n";
    WriteBlankLines(file, 4 * 1024 * 1024, settings);
    const ConfigStore store(file.string());
    EXPECT_EQ(store.ReadString("Options", "Duur", "7"), "45");

    WriteBlankLines(file, 4 * 1024 * 1024 + 1, settings);
    const std::string before = ReadAll(file);
    EXPECT_EQ(store.ReadString("Options", "Duur", "7"), "7");
    EXPECT_EQ(store.Snapshot().ReadInteger("Options", "Duur", 7), 7);
    std::string error;
    EXPECT_FALSE(store.WriteString("Options", "Duur", "30", error));
    EXPECT_EQ(error, "Failed to create key " + file.string() + " [Options]: larger than 4 MiB");
    EXPECT_TRUE(ReadAll(file) == before);
    EXPECT_EQ(NamesIn(file.parent_path()).size(), 1U);
}

} // namespace
} // namespace natalium::test
