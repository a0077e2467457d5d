/*
 * Drives the import command as the editor runs it. A preview is built from the source's counts and
 * asked as a Yes/No question, and only a Yes changes the list, marks it changed and tells the grid
 * before and after. An Editor fixture joins list, app state, edit flags, settings and controls
 * into one ListEditing, and its Conversation records the order of the grid notices. Other tests
 * build previews straight from PlanImport and ImportPreviewQuestion in English and Dutch, and the
 * last stores and reads the import place the dialog opens on.
 */
#include "core/integration/import/ImportCommand.h"
#include "core/model/EditState.h"

#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportPlace.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

// The list starts as a heading, one person and the empty last row. It is marked as just read, so
// Changed() stays false until an import is carried out.
struct Editor {
    EntryList entries;
    AppState state;
    EditState edits;
    TSettings settings;
    SettingsControls controls;
    // ListEditing takes references to the five members above. Declaring it after them means they
    // are built before it takes them.
    ListEditing list{entries, state, edits, settings, controls};
    std::string steps; // the order the editor's grid was told of the change in

    // The editor's dialogs, with its grid told of the change.
    struct Conversation : ImportInDialogs {
        // Passes the Dutch language code and the caption that the asked question carries, with its
        // Ja and Nee buttons.
        Conversation(Editor& editor, UserDialogs& dialogs)
            : ImportInDialogs(dialogs, "NLD", "Natalium - Edit"), editor_(editor)
        {
        }
        void RowsChanging() override { editor_.steps += "before "; }
        void RowsChanged() override { editor_.steps += "after "; }
        Editor& editor_;
    };

    Editor()
    {
        entries.Reset({"Naam", "Datum", "Leeftijd"});
        entries.InsertRow(1, EntryRow{"Peter de Vries", "14-12-1986"});
        edits.ListRead();
        state.shortDateFormat = "dd-mm-yyyy";
        settings.LanguageCode = "NLD";
    }

    // Overload resolution on Source picks either the path form or the ImportSource form. Both plan
    // against a fixed today, 15 June 2026, so results do not depend on the day the test runs.
    template <typename Source> bool Import(UserDialogs& dialogs, const Source& source)
    {
        Conversation conversation(*this, dialogs);
        return ImportBirthdaysOrSource(conversation, source);
    }

private:
    bool ImportBirthdaysOrSource(ImportConversation& conversation, const std::string& path)
    {
        return ImportBirthdays(list, conversation, DayNumberFromCivil(2026, 6, 15), path);
    }
    bool ImportBirthdaysOrSource(ImportConversation& conversation, const ImportSource& source)
    {
        return ImportFromSource(list, conversation, DayNumberFromCivil(2026, 6, 15), source);
    }
};

// The counts come first, as a question; only Yes changes the list.
TEST(ImportCommand, ThePreviewIsAskedAndOnlyYesChangesTheList)
{
    // As the expected counts show, the file yields one card already in the list, one new, one
    // unreadable and one without a birthday.
    const std::string file = std::string(NATALIUM_TEST_DATA) + "/import/gnome.vcf";
    Editor editor;
    RecordingDialogs dialogs;
    // Answers are used in turn, and a single No declines the preview.
    dialogs.answers = {Answer::No};
    EXPECT_FALSE(editor.Import(dialogs, file));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    const RecordedQuestion& asked = dialogs.questions[0];
    EXPECT_EQ(asked.caption, "Natalium - Edit");
    EXPECT_EQ(asked.message, "Importeren uit " + file +
                                 ":\n\n1 nieuw, 0 gewijzigd, 1 ongewijzigd, 1 onleesbaar\n"
                                 "1 zonder verjaardag\n"
                                 "Nieuw: Anna, the neighbour (29-02-3000)\n"
                                 "Bad Date: '2023-02-29' is geen geldige datum\n\n"
                                 "Wilt u deze wijzigingen aanbrengen?");
    EXPECT_EQ(asked.yesText, "Ja");
    EXPECT_EQ(asked.noText, "Nee");
    // The preview offers no Cancel, only Yes and No.
    EXPECT_FALSE(asked.cancelShown);
    EXPECT_EQ(editor.entries.EntryCount(), 1U);
    EXPECT_FALSE(editor.edits.Changed());
    // A declined preview leaves the list, its changed flag and the grid untouched.
    EXPECT_EQ(editor.steps, "");

    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(editor.Import(dialogs, file));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    EXPECT_EQ(editor.entries.EntryCount(), 2U);
    EXPECT_TRUE(editor.edits.SaveEnabled());
    EXPECT_TRUE(editor.edits.Changed());
    // The grid is told before the rows change and again after.
    EXPECT_EQ(editor.steps, "before after ");
    EXPECT_TRUE(dialogs.messages.empty());

    // Once taken in, the same file has nothing to ask: the counts are told, nothing changes.
    editor.edits.Saved();
    editor.steps.clear();
    // With nothing new or changed, no question is asked. The counts arrive as a plain message, and
    // the call still reports success.
    EXPECT_TRUE(editor.Import(dialogs, file));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_TRUE(dialogs.messages[0].starts_with(
        "Importeren uit " + file + ":\n\n0 nieuw, 0 gewijzigd, 2 ongewijzigd, 1 onleesbaar\n"))
        << dialogs.messages[0];
    EXPECT_FALSE(editor.edits.Changed());
    EXPECT_EQ(editor.steps, "");
}

// Two cards with one UID that differ are named in the question, and only the rest is taken in.
TEST(ImportCommand, ThePreviewNamesCardsThatShareAUid)
{
    // Builds a minimal vCard 3.0 with CRLF line ends from a UID, a name and a birthday.
    const auto card = [](const std::string& uid, const std::string& name,
                         const std::string& birthday) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name +
               "\r\nBDAY:" + birthday + "\r\nEND:VCARD\r\n";
    };
    ImportSource source;
    source.displayName = "Adresboek";
    source.vCardsOnly = true;
    // Bob and Alice share dup-1 but differ, so both are held back and named in the question, while
    // Carol is taken in.
    source.texts = {card("dup-1", "Bob", "1990-03-04"), card("uid-carol", "Carol", "1970-05-06"),
                    card("dup-1", "Alice", "1980-01-02")};
    Editor editor;
    RecordingDialogs dialogs;
    dialogs.answers = {Answer::Yes};
    EXPECT_TRUE(editor.Import(dialogs, source));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].message,
              "Importeren uit Adresboek:\n\n1 nieuw, 0 gewijzigd, 0 ongewijzigd, 0 onleesbaar\n"
              "Nieuw: Carol (06-05-1970)\n"
              "Alice (02-01-1980) en Bob (04-03-1990) hebben dezelfde UID (dup-1); geen van beide "
              "wordt geïmporteerd\n\n"
              "Wilt u deze wijzigingen aanbrengen?");
    EXPECT_EQ(editor.entries.EntryCount(), 2U);
    // Row 1 keeps Peter de Vries, so Carol, the only new person, lands in row 2.
    EXPECT_EQ(editor.entries.Cell(kNameColumn, 2), "Carol");
}

TEST(ImportCommand, AFileThatCannotBeReadChangesNothingAndSaysWhy)
{
    Editor editor;
    RecordingDialogs dialogs;
    // An unreadable path asks nothing, changes nothing, leaves Save disabled and shows one message
    // naming the path.
    EXPECT_FALSE(editor.Import(dialogs, "/no/such/contacts.vcf"));
    EXPECT_EQ(editor.entries.EntryCount(), 1U);
    EXPECT_FALSE(editor.edits.SaveEnabled());
    EXPECT_EQ(editor.steps, "");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_NE(dialogs.messages[0].find("/no/such/contacts.vcf"), std::string::npos);
}

// The question names who is new as it names what changes: the first few, then how many more.
TEST(ImportCommand, ThePreviewNamesTheNewPeople)
{
    // Peter's 15-12 differs from the list's 14-12, so each plan has exactly one change beside its
    // new people.
    const std::vector<ImportedBirthday> people = {
        {"Anna Smit", 3000, 2, 29}, {"Bert", 1970, 1, 2},
        {"Carla", 1971, 1, 3},      {"Daan", 1972, 1, 4},
        {"Eva", 1973, 1, 5},        {"Fien", 1974, 1, 6},
        {"Gijs", 1975, 1, 7},       {"Peter de Vries", 1986, 12, 15}};
    // Each case gives the number of new people and the language. With seven new people, only the
    // first five are named and the other two are counted on one line.
    const struct {
        std::size_t newPeople;
        const char* language;
        std::string expected;
    } cases[] = {
        {1, "ENU",
         "Import from contacts.vcf:\n\n1 new, 1 changed, 0 unchanged, 0 unreadable\n"
         "New: Anna Smit (29-02-3000)\n"
         "Peter de Vries: 14-12-1986 changed to 15-12-1986\n\n"
         "Do you want to make these changes?"},
        {2, "NLD",
         "Importeren uit contacts.vcf:\n\n2 nieuw, 1 gewijzigd, 0 ongewijzigd, 0 onleesbaar\n"
         "Nieuw: Anna Smit (29-02-3000)\nNieuw: Bert (02-01-1970)\n"
         "Peter de Vries: 14-12-1986 gewijzigd in 15-12-1986\n\n"
         "Wilt u deze wijzigingen aanbrengen?"},
        // Past a window's worth the rest are counted.
        {7, "ENU",
         "Import from contacts.vcf:\n\n7 new, 1 changed, 0 unchanged, 0 unreadable\n"
         "New: Anna Smit (29-02-3000)\nNew: Bert (02-01-1970)\nNew: Carla (03-01-1971)\n"
         "New: Daan (04-01-1972)\nNew: Eva (05-01-1973)\n\xE2\x80\xA6 and 2 more\n"
         "Peter de Vries: 14-12-1986 changed to 15-12-1986\n\n"
         "Do you want to make these changes?"},
        {7, "NLD",
         "Importeren uit contacts.vcf:\n\n7 nieuw, 1 gewijzigd, 0 ongewijzigd, 0 onleesbaar\n"
         "Nieuw: Anna Smit (29-02-3000)\nNieuw: Bert (02-01-1970)\nNieuw: Carla (03-01-1971)\n"
         "Nieuw: Daan (04-01-1972)\nNieuw: Eva (05-01-1973)\n\xE2\x80\xA6 en nog 2\n"
         "Peter de Vries: 14-12-1986 gewijzigd in 15-12-1986\n\n"
         "Wilt u deze wijzigingen aanbrengen?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.newPeople) + " new, " + c.language);
        Editor editor;
        ImportReading reading;
        // The first newPeople people plus Peter go in. For example, 2 gives Anna and Bert as new
        // and Peter as changed.
        reading.birthdays.assign(people.begin(),
                                 people.begin() + static_cast<std::ptrdiff_t>(c.newPeople));
        reading.birthdays.push_back(people.back());
        // Planning and the question are called directly, so no dialog is shown and the list is not
        // changed.
        const ImportPlan plan =
            PlanImport(editor.entries, editor.state.personUids, reading, "dd-mm-yyyy", c.language);
        EXPECT_EQ(
            ImportPreviewQuestion(plan, "contacts.vcf", c.language, "Natalium - Edit").message,
            c.expected);
    }
}

// The import dialog opens where the last import was taken from, in the same mode; what has gone
// since opens the nearest folder that is still there.
TEST(ImportPlace, TheDialogOpensWhereTheLastImportWasTakenFrom)
{
    // Home holds contacts/all.vcf and the folder contacts/personal; every other stored path below
    // names something absent.
    const std::filesystem::path home = NewFolder("home");
    const std::filesystem::path contacts = home / "contacts";
    std::filesystem::create_directories(contacts / "personal");
    WriteAll(contacts / "all.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n");
    const ConfigStore store((home / "Natalium.conf").string());
    const std::string h = home.string();
    const std::string c = contacts.string();
    // Stored paths are relative to home. A folder is read back without a trailing slash, and a
    // missing file or folder is replaced by its nearest existing folder with nothing selected.
    // Nothing stored gives home in file mode.
    const struct {
        const char* stored; // as StoreImportPlace is given it; nullptr for never
        bool folderMode;
        ImportPlace expected;
    } cases[] = {
        {nullptr, false, {h, "", false}},
        {"/contacts/all.vcf", false, {c, c + "/all.vcf", false}},
        {"/contacts/gone.vcf", false, {c, "", false}},
        {"/contacts/personal", true, {c + "/personal", "", true}},
        {"/contacts/personal/", true, {c + "/personal", "", true}},
        {"/contacts/gone/deeper", true, {c, "", true}},
        {"/gone/all.vcf", false, {h, "", false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored == nullptr ? "never" : k.stored);
        // The config file is removed before each case, so one case's stored place cannot carry
        // into the next.
        std::filesystem::remove(home / "Natalium.conf");
        std::string error;
        if (k.stored != nullptr) {
            ASSERT_TRUE(StoreImportPlace(store, h + k.stored, k.folderMode, error)) << error;
        }
        const ImportPlace place = ReadImportPlace(store, h);
        EXPECT_EQ(place.folder, k.expected.folder);
        EXPECT_EQ(place.selected, k.expected.selected);
        EXPECT_EQ(place.folderMode, k.expected.folderMode);
    }

    // Before the first import the usual birthday file is chosen; a relative path is no place.
    std::filesystem::remove(home / "Natalium.conf");
    // With no stored place, a .birthdays file in home is preselected.
    WriteAll(home / ".birthdays", "Joe Blow=17/05/1974\n");
    EXPECT_EQ(ReadImportPlace(store, h).selected, h + "/.birthdays");
    std::string error;
    // A relative stored path is disregarded: the dialog opens on home in file mode, whatever mode
    // was stored.
    ASSERT_TRUE(StoreImportPlace(store, "contacts", true, error)) << error;
    const ImportPlace relative = ReadImportPlace(store, h);
    EXPECT_EQ(relative.folder, h);
    EXPECT_FALSE(relative.folderMode);
}

} // namespace
} // namespace natalium::test
