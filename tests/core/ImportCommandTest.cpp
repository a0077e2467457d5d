#include "core/integration/import/ImportCommand.h"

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

TEST(ImportCommand, NewBirthdaysBecomeSortedEditsAndAreReported)
{
    Editor editor;
    RecordingDialogs dialogs;
    EXPECT_TRUE(ImportBirthdays(editor.target, dialogs,
                                std::string(NATALIUM_TEST_DATA) + "/import/gnome.vcf"));
    EXPECT_EQ(editor.entries.EntryCount(), 2U);
    EXPECT_TRUE(editor.state.saveEnabled);
    EXPECT_TRUE(editor.state.dataChanged);
    EXPECT_EQ(editor.steps, "before after sort ");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Natalium - Edit"});
    EXPECT_NE(dialogs.messages[0].find("1 toegevoegd, 1 al aanwezig"), std::string::npos)
        << dialogs.messages[0];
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
