/*
 * Checks UpgradeVocabularyFile, which copies the program folder's template into the data folder
 * when the vocabulary file there is missing or under 4000 bytes. An existing file is first renamed
 * to the first free kept name, and one plain message in the interface language reports either that
 * rename or a failure. A first start with no file is silent. The function returns true when the
 * template was copied and false when it was not. Every test starts from fresh folders made by
 * MakeFolders.
 */
#include "core/messages/Vocabulary.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace natalium::test {
namespace {

// These texts are matched in full, so their punctuation and capitals must stay exactly as shown.
const std::string kUpdatedEnglish =
    "The File with the translation, \"Natalium.ini\", has been updated, The old file has been "
    "renamed to \"Natalium_old.ini\".";
const std::string kUpdatedDutch =
    "Het bestand met de vertaling, \"Natalium.ini\", is vernieuwd, De oude versie is hernoemd "
    "naar \"Natalium_old.ini\".";

// The template's text is kept alongside the paths so that tests can compare the copy with it.
struct Folders {
    std::string program;
    std::string data;
    std::string templateText;
};

// A program folder holding a small template two days old (in whole seconds, as copies keep
// it), and an empty data folder.
Folders MakeFolders()
{
    Folders folders{Slashed(NewFolder("program")), Slashed(NewFolder("data")),
                    "[Trans_us]\nToday=today\n"};
    WriteAll(folders.program + kVocabularyTemplateName, folders.templateText);
    fs::last_write_time(folders.program + kVocabularyTemplateName,
                        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                                 std::chrono::hours(48)));
    return folders;
}

TEST(VocabularyUpgrade, FilesBelowFourThousandBytesAreReplaced)
{
    struct Case {
        std::size_t size;
        bool replaced;
    };
    // The file is "[Own]\n" (6 bytes) plus size minus 6 x's, cut to size. Sizes 3999 and 4000 give
    // files of exactly those lengths, while size 0 gives an empty file.
    for (const Case c : {Case{3999, true}, Case{4000, false}, Case{0, true}}) {
        const Folders folders = MakeFolders();
        const std::string live = folders.data + kVocabularyFileName;
        const std::string own =
            "[Own]\n" + std::string(c.size - std::min<std::size_t>(c.size, 6), 'x');
        WriteAll(live, own.substr(0, c.size));
        RecordingDialogs dialogs; // the upgrade asks nothing: only plain messages may come

        EXPECT_EQ(UpgradeVocabularyFile(folders.program, folders.data, "ENU", dialogs), c.replaced)
            << c.size;
        if (c.replaced) {
            EXPECT_EQ(ReadAll(live), folders.templateText);
            // The copy keeps the template's modification time. The template's two-day age means a
            // copy stamped with the current time would fail this check.
            EXPECT_EQ(fs::last_write_time(live),
                      fs::last_write_time(folders.program + kVocabularyTemplateName));
            // The replaced file survives under the kept name with its old content.
            EXPECT_EQ(ReadAll(folders.data + kOldVocabularyFileName), own.substr(0, c.size));
            // Count covers every kind of dialog, so nothing besides the one message came up.
            EXPECT_EQ(dialogs.Count(), 1u);
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{kUpdatedEnglish});
            EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Natalium - Translations"});
        } else {
            EXPECT_EQ(ReadAll(live), own);
            EXPECT_FALSE(fs::exists(folders.data + kOldVocabularyFileName));
            EXPECT_TRUE(dialogs.Silent());
        }
    }
}

// Nothing was renamed on a first start, so the user is not told that something was.
TEST(VocabularyUpgrade, FirstStartCopiesTheTemplateSilently)
{
    const Folders folders = MakeFolders();
    // Neither this folder nor its parents exist yet, so the upgrade must create them.
    const std::string data = folders.data + "not/yet/made/";
    RecordingDialogs dialogs;
    EXPECT_TRUE(UpgradeVocabularyFile(folders.program, data, "NLD", dialogs));
    EXPECT_EQ(ReadAll(data + kVocabularyFileName), folders.templateText);
    EXPECT_FALSE(fs::exists(data + kOldVocabularyFileName));
    EXPECT_TRUE(dialogs.Silent());
}

// The message names the kept file as it is spelled on disk.
TEST(VocabularyUpgrade, TheDutchMessageNamesTheKeptFile)
{
    const Folders folders = MakeFolders();
    WriteAll(folders.data + kVocabularyFileName, "[Own]\n");
    RecordingDialogs dialogs;
    EXPECT_TRUE(UpgradeVocabularyFile(folders.program, folders.data, "NLD", dialogs));
    // The literal name, not the constant, checks the spelling on disk that the message names.
    EXPECT_TRUE(fs::exists(folders.data + "Natalium_old.ini"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kUpdatedDutch});
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Natalium - Vertalingen"});
}

TEST(VocabularyUpgrade, AnEarlierKeptFileIsNeverOverwritten)
{
    const Folders folders = MakeFolders();
    WriteAll(folders.data + kOldVocabularyFileName, "first kept");
    // Kept names run _old, _old2, _old3. The first two are taken, so the current file must go to
    // _old3.
    WriteAll(folders.data + "Natalium_old2.ini", "second kept");
    WriteAll(folders.data + kVocabularyFileName, "current");
    RecordingDialogs dialogs;

    EXPECT_TRUE(UpgradeVocabularyFile(folders.program, folders.data, "ENU", dialogs));
    EXPECT_EQ(ReadAll(folders.data + kOldVocabularyFileName), "first kept");
    EXPECT_EQ(ReadAll(folders.data + "Natalium_old2.ini"), "second kept");
    EXPECT_EQ(ReadAll(folders.data + "Natalium_old3.ini"), "current");
    EXPECT_EQ(ReadAll(folders.data + kVocabularyFileName), folders.templateText);
    ASSERT_EQ(dialogs.Count(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message names the kept file actually used, not the first kept name.
    EXPECT_NE(dialogs.messages[0].find("has been updated, The old file has been renamed to "
                                       "\"Natalium_old3.ini\"."),
              std::string::npos)
        << dialogs.messages[0];
}

TEST(VocabularyUpgrade, WithoutATemplateTheCurrentFileStays)
{
    const Folders folders = MakeFolders();
    // Without a template nothing is renamed, so the user keeps a working file.
    fs::remove(folders.program + kVocabularyTemplateName);
    WriteAll(folders.data + kVocabularyFileName, "current");
    RecordingDialogs dialogs;

    EXPECT_FALSE(UpgradeVocabularyFile(folders.program, folders.data, "ENU", dialogs));
    EXPECT_EQ(ReadAll(folders.data + kVocabularyFileName), "current");
    EXPECT_FALSE(fs::exists(folders.data + kOldVocabularyFileName));
    ASSERT_EQ(dialogs.Count(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // A result of 0 from find requires the message to start with this prefix; the reason follows
    // it.
    EXPECT_EQ(dialogs.messages[0].find("The File with the translation, \"Natalium.ini\", could "
                                       "not be updated: "),
              0u);
    EXPECT_NE(dialogs.messages[0].find("Default.ini\" was not found."), std::string::npos);
}

TEST(VocabularyUpgrade, AnUnwritableDataFolderIsReported)
{
    const Folders folders = MakeFolders();
    // A data folder below a regular file cannot receive the copy, not even as root; the
    // rename before it fails too, so the current file must not move either.
    const fs::path blocker = NewFolder("blocked") / "file";
    WriteAll(blocker, "x");
    RecordingDialogs dialogs;
    // The call returns false and leaves the blocking file's content as it was.
    EXPECT_FALSE(UpgradeVocabularyFile(folders.program, Slashed(blocker / "data"), "ENU", dialogs));
    ASSERT_EQ(dialogs.Count(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("could not be updated"), std::string::npos);
    EXPECT_EQ(ReadAll(blocker), "x");
}

} // namespace
} // namespace natalium::test
