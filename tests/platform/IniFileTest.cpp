/*
 * Tests for an INI reader and writer. Text comes in through FromText or from disk through Load,
 * LoadChecked and LoadBounded. It is queried with Find, ReadString, HasSection and Keys, changed
 * with WriteString, and put back out with ToText or Save. The cases pin down that section and key
 * names match without regard to case, and that a write touches only its own line while keeping
 * comments, odd lines and the document's line ending. They also cover missing, oversized,
 * Windows-1252, linked and permission-bearing files, using folder and file helpers from
 * TestSupport.
 */
#include "platform/IniFile.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace natalium::test {
namespace {

// The comment line, the line without '=', the trailing and blanks-only values and the blank line
// between sections are all expected to survive reads and writes unchanged.
const std::string kVocabulary = "; vocabulary\n"
                                "[Trans_us]\n"
                                "In=in\n"
                                "The day before yesterday=the day before yesterday\n"
                                "odd line without equals\n"
                                "Textu1=#Period \n"
                                "Textu7=   \n"
                                "\n"
                                "[Order_us]\n"
                                "Textu1=#Name\n";

TEST(IniFile, ReadsWithoutRegardToCaseAndKeepsValueBlanks)
{
    // Find tells an absent key (nullopt) from a present one, while ReadString gives "" for both,
    // as the value_or("") check below requires.
    const IniFile ini = IniFile::FromText(kVocabulary);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } const cases[] = {
        {"Trans_us", "In", "in"},
        {"TRANS_US", "in", "in"},
        {"trans_us", "THE DAY BEFORE YESTERDAY", "the day before yesterday"},
        {"Trans_us", "Textu1", "#Period "},
        {"Trans_us", "Textu7", "   "},
        {"Order_us", "Textu1", "#Name"},
        {"Order_us", "In", std::nullopt},
        {"Missing", "In", std::nullopt},
        {"Trans_us", "odd line without equals", std::nullopt},
        {"Trans_us", "; vocabulary", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Neither the comment line nor a line lacking '=' is ever treated as a key.
        EXPECT_EQ(ini.Find(c.section, c.key), c.expected);
        EXPECT_EQ(ini.ReadString(c.section, c.key), c.expected.value_or(""));
    }
    EXPECT_TRUE(ini.HasSection("order_US"));
    // A section name must match whole: "Order" does not find "Order_us".
    EXPECT_FALSE(ini.HasSection("Order"));
    // Keys keeps the spelling and file order of the keys, and leaves out the line without '='.
    EXPECT_EQ(ini.Keys("trans_us"),
              (std::vector<std::string>{"In", "The day before yesterday", "Textu1", "Textu7"}));
}

TEST(IniFile, WritingReplacesInPlaceAndKeepsEveryOtherLine)
{
    IniFile ini = IniFile::FromText(kVocabulary);
    ini.WriteString("TRANS_US", "the DAY before YESTERDAY", "eergisteren");
    ini.WriteString("Trans_us", "Textu1", "#Periode ");
    // A new key goes after the section's last non-blank line, here Textu7, so the blank separator
    // stays between it and [Order_us].
    ini.WriteString("trans_us", "New Key", "x"); // after the section's last line, before the gap
    // An added section gets a blank line before it because the document does not already end in
    // one.
    ini.WriteString("Added", "Key", "v");        // a new section at the end
    EXPECT_EQ(ini.ToText(), "; vocabulary\n"
                            "[Trans_us]\n"
                            "In=in\n"
                            "The day before yesterday=eergisteren\n"
                            "odd line without equals\n"
                            "Textu1=#Periode \n"
                            "Textu7=   \n"
                            "New Key=x\n"
                            "\n"
                            "[Order_us]\n"
                            "Textu1=#Name\n"
                            "\n"
                            "[Added]\n"
                            "Key=v\n");
}

TEST(IniFile, DuplicateKeysFirstWinsAndNameSpellingIsKept)
{
    // Key names are trimmed for matching, so "  Key " answers to "key", but the value keeps its
    // leading blank. The later "key" line and the second [s] block are ignored: the first match
    // wins.
    IniFile ini = IniFile::FromText("[S]\n  Key = first\nkey=second\n[s]\nKEY=third\n");
    EXPECT_EQ(ini.ReadString("s", "key"), " first");
    ini.WriteString("S", "Key", "new");
    // Only the text after '=' is replaced; the "  Key " prefix is written back as it was.
    EXPECT_EQ(ini.ToText(), "[S]\n  Key =new\nkey=second\n[s]\nKEY=third\n");
}

TEST(IniFile, LineBreaksInWrittenTextCannotCreateLines)
{
    IniFile ini;
    // Each CR and each LF becomes one space, so "\r\n" leaves the two spaces seen in the expected
    // value.
    ini.WriteString("S", "Key", "one\r\n[Other]\nInjected=1");
    EXPECT_FALSE(ini.HasSection("Other"));
    EXPECT_EQ(ini.ReadString("S", "Key"), "one  [Other] Injected=1");
    EXPECT_EQ(ini.ToText(), "[S]\nKey=one  [Other] Injected=1\n");
}

// Every break is rewritten as the document's first break. With "[A]\r\nK=1\nL=2\r\r\n" that is CR
// LF, so the lone CR after L=2 and the empty line after it each end in CR LF. An empty document
// falls back to LF, and a missing final break is not added when the key is replaced in place.
TEST(IniFile, KeepsTheLineEndingOfTheDocument)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } const cases[] = {
        {"CR LF", "[A]\r\nK=1\r\nL=2\r\n", "[A]\r\nK=9\r\nL=2\r\n"},
        {"LF", "[A]\nK=1\nL=2\n", "[A]\nK=9\nL=2\n"},
        {"CR", "[A]\rK=1\rL=2\r", "[A]\rK=9\rL=2\r"},
        {"no final break", "[A]\r\nK=1\r\nL=2", "[A]\r\nK=9\r\nL=2"},
        {"mixed: the first one counts", "[A]\r\nK=1\nL=2\r\r\n", "[A]\r\nK=9\r\nL=2\r\n\r\n"},
        {"empty document", "", "[a]\nk=9\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::FromText(c.text);
        ini.WriteString("a", "k", "9");
        EXPECT_EQ(ini.ToText(), c.expected);
    }
}

// Round trip of a CR LF file: the key is found in any case, and only the Textu2 line differs after
// saving.
TEST(IniFile, CrLfFileRoundTripChangesOnlyTheWrittenLine)
{
    const fs::path file = NewFolder("ini") / "Natalium.ini";
    fs::copy_file(NATALIUM_TEST_DATA "/ini/crlf.ini", file);
    IniFile ini = IniFile::Load(file.string());
    EXPECT_EQ(ini.ReadString("order_nl", "textu2"), "#Naam ");
    ini.WriteString("Order_nl", "Textu2", "#Name ");
    std::string error;
    ASSERT_TRUE(ini.Save(file.string(), error)) << error;
    EXPECT_EQ(ReadAll(file), "[Trans_nl]\r\nIn=over\r\nToday=vandaag\r\n\r\n"
                             "[Order_nl]\r\nTextu1=#Periode \r\nTextu2=#Name \r\n");
}

// The file's non-ASCII bytes read as é, ï and €, and Save writes them back as UTF-8 rather than in
// their old encoding.
TEST(IniFile, Windows1252FileIsReadAndSavedAsUtf8)
{
    const fs::path file = NewFolder("ini") / "Natalium.ini";
    fs::copy_file(NATALIUM_TEST_DATA "/ini/windows1252.ini", file);
    IniFile ini = IniFile::Load(file.string());
    EXPECT_EQ(ini.ReadString("Trans_nl", "Naam"), "Jos\u00e9");
    EXPECT_EQ(ini.ReadString("Trans_nl", "Monday"), "ma\u00efs \u20ac 5");
    std::string error;
    ASSERT_TRUE(ini.Save(file.string(), error)) << error;
    EXPECT_EQ(ReadAll(file),
              "; woorden uit Windows\n[Trans_nl]\nNaam=Jos\u00e9\nMonday=ma\u00efs \u20ac 5\n");
}

TEST(IniFile, MissingOrUnreadableFileReadsEmpty)
{
    const fs::path folder = NewFolder("ini");
    IniFile ini;
    std::string error;
    // A missing file is not an error; it loads as an empty document.
    EXPECT_TRUE(IniFile::LoadChecked((folder / "missing.ini").string(), ini, error));
    EXPECT_EQ(ini.ToText(), "");
    // A folder where the file should be exists but cannot be read as a file.
    fs::create_directory(folder / "folder.ini");
    // A folder in the file's place fails with a message, while Load swallows the failure and
    // yields an empty IniFile.
    EXPECT_FALSE(IniFile::LoadChecked((folder / "folder.ini").string(), ini, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(IniFile::Load((folder / "folder.ini").string()).ReadString("A", "B"), "");
}

TEST(IniFile, SaveCreatesFolderAndKeepsModeOfExistingFile)
{
    const fs::path folder = NewFolder("ini");
    IniFile ini;
    ini.WriteString("A", "K", "1");
    std::string error;

    const fs::path fresh = folder / "new" / "sub" / "fresh.ini";
    // Save creates every missing parent folder, and a new file gets owner read and write only.
    ASSERT_TRUE(ini.Save(fresh.string(), error)) << error;
    EXPECT_EQ(ReadAll(fresh), "[A]\nK=1\n");
    EXPECT_EQ(PermissionsOf(fresh), fs::perms::owner_read | fs::perms::owner_write);

    const fs::path shared = folder / "shared.ini";
    WriteAll(shared, "old");
    ::chmod(shared.c_str(), 0644);
    // Saving over an existing file keeps its 0644 mode instead of resetting it to 0600.
    ASSERT_TRUE(ini.Save(shared.string(), error)) << error;
    EXPECT_EQ(PermissionsOf(shared), fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::others_read);
}

TEST(IniFile, SaveThroughSymlinkUpdatesTheLinkedFile)
{
    const fs::path folder = NewFolder("ini");
    WriteAll(folder / "real.ini", "[A]\nK=1\n");
    fs::create_symlink("real.ini", folder / "link.ini");
    IniFile ini = IniFile::Load((folder / "link.ini").string());
    ini.WriteString("A", "K", "2");
    std::string error;
    // The link must stay a link and the data must land in real.ini.
    ASSERT_TRUE(ini.Save((folder / "link.ini").string(), error)) << error;
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(ReadAll(folder / "real.ini"), "[A]\nK=2\n");
}

// In the second-block case the key still goes into the first [A] block. A blanks-only last line
// counts as a separator, so [B] follows it with no extra blank line.
TEST(IniFile, AddedKeysAndSectionsFindTheirPlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected; // after writing [A] n=9 and [B] m=8
    } const cases[] = {
        {"section at the end, no final break", "[A]\nk=1", "[A]\nk=1\nn=9\n\n[B]\nm=8\n"},
        {"blank lines after the section", "[A]\nk=1\n\n\n", "[A]\nk=1\nn=9\n\n\n[B]\nm=8\n"},
        {"blanks-only last line", "[A]\n  ", "[A]\nn=9\n  \n[B]\nm=8\n"},
        {"header only", "[A]", "[A]\nn=9\n\n[B]\nm=8\n"},
        {"a second block of the section", "[A]\nk=1\n[C]\n[a]\n",
         "[A]\nk=1\nn=9\n[C]\n[a]\n\n[B]\nm=8\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini = IniFile::FromText(c.text);
        ini.WriteString("a", "n", "9");
        ini.WriteString("B", "m", "8");
        EXPECT_EQ(ini.ToText(), c.expected);
        EXPECT_EQ(ini.ReadString("A", "N"), "9");
        EXPECT_EQ(ini.ReadString("b", "M"), "8");
    }
}

// A file of 4 MiB is read, one byte more is refused unread; both are made here, of blank lines.
TEST(IniFile, AFileOverFourMebibytesIsRefusedUnread)
{
    const fs::path folder = NewFolder("ini");
    const fs::path file = folder / "Natalium.ini";
    const std::string tail = "[Trans_us]\nToday=today\n";
    WriteBlankLines(file, 4 * 1024 * 1024, tail);
    IniFile ini;
    std::string error;
    // Without a limit argument, LoadBounded allows 4 MiB, so a file of exactly that size is read.
    ASSERT_EQ(IniFile::LoadBounded(file.string(), ini, error), IniLoad::Read) << error;
    EXPECT_EQ(ini.ReadString("trans_us", "today"), "today");
    ini.WriteString("Trans_us", "Tomorrow", "tomorrow");
    EXPECT_TRUE(ini.ToText().ends_with(tail + "Tomorrow=tomorrow\n"));
    // The document is 4 MiB plus the 18 bytes of "Tomorrow=tomorrow\n", showing that nothing else
    // was added or lost.
    EXPECT_EQ(ini.ToText().size(), 4U * 1024 * 1024 + 18);

    WriteBlankLines(file, 4 * 1024 * 1024 + 1, tail);
    EXPECT_EQ(IniFile::LoadBounded(file.string(), ini, error), IniLoad::TooLarge);
    EXPECT_EQ(error, "larger than 4 MiB");
    // A refused load also empties the IniFile it was given.
    EXPECT_EQ(ini.ToText(), "");
    // LoadChecked and Load apply the same 4 MiB default.
    EXPECT_FALSE(IniFile::LoadChecked(file.string(), ini, error));
    EXPECT_EQ(IniFile::Load(file.string()).ReadString("Trans_us", "Today"), "");
    // The limit is the caller's to choose.
    EXPECT_EQ(IniFile::LoadBounded(file.string(), ini, error, 8 * 1024 * 1024), IniLoad::Read);
    EXPECT_EQ(ini.ReadString("Trans_us", "Today"), "today");
    // An absent file is reported as Missing, distinct from Read and TooLarge.
    EXPECT_EQ(IniFile::LoadBounded((folder / "none.ini").string(), ini, error), IniLoad::Missing);
}

} // namespace
} // namespace natalium::test
