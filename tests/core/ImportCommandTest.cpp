#include "core/integration/import/ImportCommand.h"

#include "core/integration/import/BirthdayImport.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium::test {
namespace {

struct Editor {
    EntryList entries;
    AppState state;
    ImportTarget target{entries, state};
    std::string steps; // the order the editor's hooks ran in

    Editor()
    {
        entries.Reset({"Naam", "Datum", "Leeftijd"});
        entries.InsertRow(1, EntryRow{"Peter de Vries", "14-12-1986"});
        state.editEnabled = true;
        state.shortDateFormat = "dd-mm-yyyy";
        target.languageCode = "NLD";
        target.today = DayNumberFromCivil(2026, 6, 15);
        target.caption = "Natalium - Edit";
        target.beforeChange = [this] { steps += "before "; };
        target.afterChange = [this] { steps += "after "; };
        target.sort = [this] { steps += "sort "; };
    }
};

// The counts come first, as a question; only Yes changes the list.
TEST(ImportCommand, ThePreviewIsAskedAndOnlyYesChangesTheList)
{
    const std::string file = std::string(NATALIUM_TEST_DATA) + "/import/gnome.vcf";
    Editor editor;
    RecordingDialogs dialogs;
    dialogs.answers = {Answer::No};
    EXPECT_FALSE(ImportBirthdays(editor.target, dialogs, file));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    const RecordedQuestion& asked = dialogs.questions[0];
    EXPECT_EQ(asked.caption, "Natalium - Edit");
    EXPECT_EQ(asked.message, "Importeren uit " + file +
                                 ":\n\n1 nieuw, 0 gewijzigd, 1 ongewijzigd, 1 onleesbaar\n"
                                 "1 zonder verjaardag\n"
                                 "Bad Date: '2023-02-29' is geen geldige datum\n\n"
                                 "Wilt u deze wijzigingen aanbrengen?");
    EXPECT_EQ(asked.yesText, "Ja");
    EXPECT_EQ(asked.noText, "Nee");
    EXPECT_FALSE(asked.cancelShown);
    EXPECT_EQ(editor.entries.EntryCount(), 1U);
    EXPECT_FALSE(editor.state.dataChanged);
    EXPECT_EQ(editor.steps, "");

    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(ImportBirthdays(editor.target, dialogs, file));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    EXPECT_EQ(editor.entries.EntryCount(), 2U);
    EXPECT_TRUE(editor.state.saveEnabled);
    EXPECT_TRUE(editor.state.dataChanged);
    EXPECT_EQ(editor.steps, "before after sort ");
    EXPECT_TRUE(dialogs.messages.empty());

    // Once taken in, the same file has nothing to ask: the counts are told, nothing changes.
    editor.state.dataChanged = editor.state.saveEnabled = false;
    editor.steps.clear();
    EXPECT_TRUE(ImportBirthdays(editor.target, dialogs, file));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_TRUE(dialogs.messages[0].starts_with(
        "Importeren uit " + file + ":\n\n0 nieuw, 0 gewijzigd, 2 ongewijzigd, 1 onleesbaar\n"))
        << dialogs.messages[0];
    EXPECT_FALSE(editor.state.dataChanged);
    EXPECT_EQ(editor.steps, "");
}

// Two cards with one UID that differ are named in the question, and only the rest is taken in.
TEST(ImportCommand, ThePreviewNamesCardsThatShareAUid)
{
    const auto card = [](const std::string& uid, const std::string& name,
                         const std::string& birthday) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name +
               "\r\nBDAY:" + birthday + "\r\nEND:VCARD\r\n";
    };
    ImportSource source;
    source.displayName = "Adresboek";
    source.vCardsOnly = true;
    source.texts = {card("dup-1", "Bob", "1990-03-04"), card("uid-carol", "Carol", "1970-05-06"),
                    card("dup-1", "Alice", "1980-01-02")};
    Editor editor;
    RecordingDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(ImportFromSource(editor.target, dialogs, source));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].message,
              "Importeren uit Adresboek:\n\n1 nieuw, 0 gewijzigd, 0 ongewijzigd, 0 onleesbaar\n"
              "Alice (02-01-1980) en Bob (04-03-1990) hebben dezelfde UID (dup-1); geen van beide "
              "wordt geïmporteerd\n\n"
              "Wilt u deze wijzigingen aanbrengen?");
    EXPECT_EQ(editor.entries.EntryCount(), 2U);
    EXPECT_EQ(editor.entries.Cell(kNameColumn, 2), "Carol");
}

TEST(ImportCommand, AFileThatCannotBeReadChangesNothingAndSaysWhy)
{
    Editor editor;
    RecordingDialogs dialogs;
    EXPECT_FALSE(ImportBirthdays(editor.target, dialogs, "/no/such/contacts.vcf"));
    EXPECT_EQ(editor.entries.EntryCount(), 1U);
    EXPECT_FALSE(editor.state.saveEnabled);
    EXPECT_EQ(editor.steps, "");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_NE(dialogs.messages[0].find("/no/such/contacts.vcf"), std::string::npos);
}

} // namespace
} // namespace natalium::test
