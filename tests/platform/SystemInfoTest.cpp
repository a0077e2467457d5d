/*
 * Tests the system information helpers against the process environment. It covers locale names
 * mapped to a language code and the order in which LC_ALL, LC_MESSAGES and LANG are read. It also
 * covers strftime-style date patterns reduced to one of three short date formats, and the data,
 * downloads and program folders. The tests change environment variables and write into the folders
 * named by XDG_DATA_HOME, XDG_CONFIG_HOME and HOME, so later tests see what earlier ones set.
 */
#include "platform/SystemInfo.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace natalium::test {
namespace {

// Turns an unset variable into an empty string, so it can be joined with path text.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(SystemInfo, LanguageCodeForLocale)
{
    // Only nl_BE, nl_NL and af_ZA give NLD, with any codeset or modifier. Everything else listed
    // gives ENU, including nl_SR, a longer country part (nl_NLX), a three-letter language (ast),
    // POSIX and an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"nl_BE.UTF-8", "NLD"}, {"nl_NL", "NLD"},  {"nl_NL.UTF-8@euro", "NLD"},
        {"nl_NL@euro", "NLD"},  {"af_ZA", "NLD"},  {"af_ZA.UTF-8", "NLD"},
        {"en_US.UTF-8", "ENU"}, {"de_DE", "ENU"},  {"C", "ENU"},
        {"C.UTF-8", "ENU"},     {"", "ENU"},       {"nl_SR.UTF-8", "ENU"},
        {"nl_NLX", "ENU"},      {"ast_ES", "ENU"}, {"POSIX", "ENU"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(LanguageCodeForLocale(locale), code) << locale;
}

TEST(SystemInfo, SystemLanguageTakesFirstNonEmptyOfLcAllLcMessagesLang)
{
    // The first non-empty variable decides even when it is not Dutch: in the C.UTF-8 row LC_ALL
    // wins, giving ENU although the other two are Dutch.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } const cases[] = {
        {"nl_NL.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "NLD"},
        {"", "nl_BE.UTF-8", "en_US.UTF-8", "NLD"},
        {"", "", "nl_NL.UTF-8", "NLD"},
        {"C.UTF-8", "nl_NL.UTF-8", "nl_NL.UTF-8", "ENU"},
        {"", "", "", "ENU"},
    };
    for (const Case& c : cases) {
        // Overwriting all three each round keeps the previous case's values from leaking in; an
        // empty value counts as not set for the lookup.
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(SystemLanguageCode(), c.expected)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
    }
}

TEST(SystemInfo, ShortDateFormatForPattern)
{
    // The first of day, month and year in the pattern picks the format, and %e counts as a day. In
    // "%%%d %Y", "%%" is a literal percent, then %d comes before %Y, so the result is dd-mm-yyyy.
    // A pattern with only a year gives yyyy-mm-dd. One with no date field, or an empty one, gives
    // dd-mm-yyyy.
    const std::pair<const char*, const char*> cases[] = {
        {"%m/%d/%y", "mm-dd-yyyy"},                             // C, en_US
        {"%d-%m-%y", "dd-mm-yyyy"},                             // nl_NL
        {"%d/%m/%Y", "dd-mm-yyyy"},                             // en_GB
        {"%e.%m.%Y", "dd-mm-yyyy"}, {"%Y-%m-%d", "yyyy-mm-dd"}, // sv_SE
        {"%F", "yyyy-mm-dd"},       {"%D", "mm-dd-yyyy"},
        {"%Ey", "yyyy-mm-dd"},      {"%%d %Y", "yyyy-mm-dd"}, // "%%d" is text, not the day
        {"%%%d %Y", "dd-mm-yyyy"},  {"", "dd-mm-yyyy"},
        {"%A", "dd-mm-yyyy"},       {"%", "dd-mm-yyyy"},
    };
    for (const auto& [pattern, format] : cases)
        EXPECT_EQ(ShortDateFormatForPattern(pattern), format) << pattern;
}

TEST(SystemInfo, SystemShortDateFormatReadsTheLocale)
{
    // LC_ALL overrides the other locale variables in the C library's lookup, so setting it alone
    // fixes which locale is read; C gives %m/%d/%y, hence mm-dd-yyyy.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(SystemShortDateFormat(), "mm-dd-yyyy");
    // An unknown locale falls back to the C locale instead of failing.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(SystemShortDateFormat(), "mm-dd-yyyy");
}

TEST(SystemInfo, DataFolderIsCreatedPrivate)
{
    // The returned path ends in a slash, and a newly created folder gets owner-only permissions,
    // 0700.
    const std::string folder = DataFolderFor("Natalium");
    EXPECT_EQ(folder, Env("XDG_DATA_HOME") + "/Natalium/");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all);
    // An existing folder that others may look into is closed to them.
    ::chmod(folder.c_str(), 0755);
    // A second call on the folder after it was opened to 0755 narrows it back to owner-only and
    // returns the same path.
    EXPECT_EQ(DataFolderFor("Natalium"), folder);
    EXPECT_EQ(PermissionsOf(folder), fs::perms::owner_all);
    // A link to a folder elsewhere is the user's choice, and that folder keeps its mode.
    const fs::path elsewhere = NewFolder("shared");
    ::chmod(elsewhere.c_str(), 0755);
    // The created folder is replaced by a symlink of the same name that points to the 0755 folder.
    fs::remove(folder);
    fs::create_directory_symlink(elsewhere, Env("XDG_DATA_HOME") + "/Natalium");
    EXPECT_EQ(DataFolderFor("Natalium"), folder);
    // Masking with perms::all leaves only the nine permission bits, so this checks that the link's
    // target is still 0755.
    EXPECT_EQ(fs::status(elsewhere).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);

    // Without a usable XDG_DATA_HOME the folder lies below the home folder, parents included.
    setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is not usable, so HOME/.local/share is used instead, and its
    // missing parents are created along the way.
    const std::string fallback = DataFolderFor("Natalium");
    EXPECT_EQ(fallback, Env("HOME") + "/.local/share/Natalium/");
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_EQ(PermissionsOf(fallback), fs::perms::owner_all);
}

TEST(SystemInfo, DownloadsFolderFromUserDirs)
{
    const fs::path dirs = fs::path(Env("XDG_CONFIG_HOME")) / "user-dirs.dirs";
    // With no user-dirs.dirs the downloads folder is HOME/Downloads, with a trailing slash.
    EXPECT_EQ(DownloadsFolder(), Env("HOME") + "/Downloads/"); // no user-dirs.dirs yet

    fs::copy_file(NATALIUM_TEST_DATA "/config/user-dirs.dirs", dirs);
    // The sample file names a different folder below HOME, and that folder replaces the default.
    EXPECT_EQ(DownloadsFolder(), Env("HOME") + "/Binnengehaald/");

    // Backslash-escaped quotes are unescaped, ${HOME} is expanded, and leading blanks and a CR
    // before the newline are accepted. A relative path or a commented-out line falls back to
    // HOME/Downloads.
    const std::pair<const char*, std::string> cases[] = {
        {"XDG_DOWNLOAD_DIR=\"/data/My \\\"Files\\\"/\"\n", "/data/My \"Files\"/"},
        {"  XDG_DOWNLOAD_DIR=\"${HOME}/dl\"\r\n", Env("HOME") + "/dl/"},
        {"XDG_DOWNLOAD_DIR=\"relative/dl\"\n", Env("HOME") + "/Downloads/"},
        {"#XDG_DOWNLOAD_DIR=\"/commented\"\n", Env("HOME") + "/Downloads/"},
    };
    for (const auto& [content, expected] : cases) {
        WriteAll(dirs, content);
        EXPECT_EQ(DownloadsFolder(), expected) << content;
    }
}

TEST(SystemInfo, ProgramFolderIsTheExecutablesFolder)
{
    // Without the override, the folder comes from the running executable.
    // program_invocation_short_name, a glibc variable, is this test binary's file name, so that
    // file must be in the folder.
    unsetenv("NATALIUM_PROGRAM_FOLDER");
    const std::string folder = ProgramFolder();
    ASSERT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::is_regular_file(folder + program_invocation_short_name)) << folder;

    setenv("NATALIUM_PROGRAM_FOLDER", "/opt/natalium", 1);
    // The override is used as given, with a slash added at the end.
    EXPECT_EQ(ProgramFolder(), "/opt/natalium/");
}

} // namespace
} // namespace natalium::test
