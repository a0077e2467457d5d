// Every person keeps one identity through the editor, a save and a read, and calendars see it as
// the event UID; the switch to identities keeps the UIDs calendars already hold; an import
// offers the people its source no longer holds, and only those.
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarExport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/PersonUids.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace natalium::test {
namespace {

const std::string kList = "12-03-1980 Anna\r\n"
                          "01-01-1970 Bert\r\n"
                          "06-06-1990 Jan\r\n"
                          "01-01-1980 Jan\r\n"
                          "06-06-1990 Jan\r\n"; // the same person twice

// One run of the program on the data folder: the list read as the editor gets it.
struct ListRun {
    AppState state;
    EditState edits;
    EntryList entries;
    RecordingDialogs dialogs;
    DataFileContext context{state, edits, entries, dialogs};

    ListRun(const std::string& dataFolder, const std::string& file = "Natalium.dat")
    {
        context.dataFolder = dataFolder;
        EXPECT_TRUE(ReadDataFile(context, dataFolder + file).found);
    }

    void Save()
    {
        edits.Edited();
        ASSERT_TRUE(SpeedSaveClick(context));
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    }

    std::vector<std::string> Identities() const
    {
        std::vector<std::string> identities;
        for (std::size_t row = 1; row + 1 < entries.RowCount(); ++row)
            identities.push_back(entries.Cell(kIdentityColumn, row));
        return identities;
    }

    std::vector<std::string> EventUids() const
    {
        std::vector<std::string> uids;
        for (const YearlyEvent& event :
             BirthdayEvents(entries, state.shortDateFormat, "ENU", 1).events)
            uids.push_back(event.uid);
        return uids;
    }
};

// A random UUID: 8-4-4-4-12 lower-case hex digits, version 4, RFC 4122 variant.
bool IsNewIdentity(const std::string& identity)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    if (identity.size() != 36)
        return false;
    for (std::size_t i = 0; i < identity.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? identity[i] != '-' : kHex.find(identity[i]) == std::string_view::npos)
            return false;
    }
    return identity[14] == '4' && std::string_view("89ab").find(identity[19]) != std::string::npos;
}

struct EditCase {
    const char* what;
    std::function<void(EntryList&)> edit;
    std::vector<int> after; // for each row after the edit, the person it was (-1: a new one)
};

TEST(PersonIdentity, EveryEditKeepsEachPersonsIdentityThroughASaveAndARead)
{
    const EditCase cases[] = {
        {"renamed",
         [](EntryList& l) { l.SetCell(kNameColumn, 1, "Anna de Vries"); },
         {0, 1, 2, 3, 4}},
        {"date corrected",
         [](EntryList& l) { l.SetCell(kDateColumn, 2, "02-01-1970"); },
         {0, 1, 2, 3, 4}},
        {"a namesake renamed and moved to another date",
         [](EntryList& l) {
             l.SetCell(kNameColumn, 4, "Jan Smit");
             l.SetCell(kDateColumn, 4, "02-02-1981");
         },
         {0, 1, 2, 3, 4}},
        {"a namesake moved onto the others' date, three the same now",
         [](EntryList& l) { l.SetCell(kDateColumn, 4, "06-06-1990"); },
         {0, 1, 2, 3, 4}},
        {"sorted the other way round",
         [](EntryList& l) {
             l.Reorder({5, 4, 3, 2, 1});
         },
         {4, 3, 2, 1, 0}},
        {"two namesakes swapped", [](EntryList& l) { l.SwapRows(3, 4); }, {0, 1, 3, 2, 4}},
        {"a row inserted and typed in",
         [](EntryList& l) {
             l.InsertRow(2);
             l.SetCell(kNameColumn, 2, "Carl");
             l.SetCell(kDateColumn, 2, "03-03-2003");
         },
         {0, -1, 1, 2, 3, 4}},
        {"a row deleted", [](EntryList& l) { l.RemoveRow(2); }, {0, 2, 3, 4}},
        {"the first of the same person twice deleted",
         [](EntryList& l) { l.RemoveRow(3); },
         {0, 1, 3, 4}},
    };
    const fs::path folder = NewFolder("identities");
    const std::string data = Slashed(folder);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(folder / "Natalium.dat", kList);
        fs::remove(folder / kUidFileName);
        std::vector<std::string> before;
        {
            ListRun first(data);
            first.Save();
            before = first.Identities();
        }
        ASSERT_EQ(std::set<std::string>(before.begin(), before.end()).size(), 5U);
        {
            ListRun editing(data);
            ASSERT_EQ(editing.Identities(), before);
            c.edit(editing.entries);
            editing.Save();
        }
        const ListRun after(data);
        const std::vector<std::string> identities = after.Identities();
        ASSERT_EQ(identities.size(), c.after.size());
        for (std::size_t row = 0; row < c.after.size(); ++row) {
            if (c.after[row] < 0)
                EXPECT_TRUE(IsNewIdentity(identities[row])) << identities[row];
            else
                EXPECT_EQ(identities[row], before[static_cast<std::size_t>(c.after[row])])
                    << "row " << row + 1;
        }
        // The calendars' UIDs are the identities.
        EXPECT_EQ(after.EventUids(), identities);
    }
}

// The first run with identities: whoever has none yet keeps the UID the calendar export gave
// them, suffix for the same person twice included, so a subscribed calendar sees the same
// events; the contact UIDs of an old Natalium.uid stay bound to their people.
TEST(PersonIdentity, TheFirstReadKeepsTheUidsCalendarsHoldAndTheOldContactUids)
{
    const fs::path folder = NewFolder("first run");
    const std::string data = Slashed(folder);
    WriteAll(folder / "Natalium.dat", kList);
    WriteAll(folder / "Other.dat", kList); // read as any other file: no identities
    WriteAll(folder / kUidFileName, "uid-bert\tBert\n");

    const std::vector<std::string> exported = ListRun(data, "Other.dat").EventUids();
    ASSERT_EQ(exported.size(), 5U);
    EXPECT_NE(exported[2], exported[4]) << "the same person twice gets two events";
    EXPECT_TRUE(ListRun(data, "Other.dat").Identities()[0].empty());

    {
        ListRun first(data);
        EXPECT_EQ(first.EventUids(), exported);
        first.Save();
    }
    const std::string text = ReadAll(folder / kUidFileName);
    EXPECT_EQ(text.rfind("# Natalium identities 1\n", 0), 0U) << text;
    {
        ListRun second(data);
        EXPECT_EQ(second.EventUids(), exported);
        const PersonRecord* bert = second.state.personUids.OfCard("uid-bert");
        ASSERT_NE(bert, nullptr);
        EXPECT_EQ(bert->identity, exported[1]);
        // Renamed and corrected, the same event still.
        second.entries.SetCell(kNameColumn, 1, "Anna Smit");
        second.entries.SetCell(kDateColumn, 1, "13-03-1980");
        // Someone added now gets an identity of their own.
        second.entries.InsertRow(second.entries.RowCount() - 1, {"Dirk", "04-04-2004"});
        second.Save();
    }
    const ListRun third(data);
    std::vector<std::string> uids = third.EventUids();
    ASSERT_EQ(uids.size(), 6U);
    EXPECT_TRUE(IsNewIdentity(uids.back())) << uids.back();
    uids.pop_back();
    EXPECT_EQ(uids, exported);

    // Anna's old name and date written into the file by hand: a person of their own, whose
    // event is not the renamed Anna's.
    WriteAll(folder / "Natalium.dat", ReadAll(folder / "Natalium.dat") + "12-03-1980 Anna\r\n");
    const std::vector<std::string> identities = ListRun(data).Identities();
    ASSERT_EQ(identities.size(), 7U);
    EXPECT_EQ(identities[0], exported[0]);
    EXPECT_EQ(std::set<std::string>(identities.begin(), identities.end()).size(), 7U);
}

// A folder kept by a sync tool, one card a file, imported through the editor.
struct ImportRun {
    ProgramSession session{std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore()};
    RecordingDialogs dialogs;

    ImportRun()
    {
        SettingsEnvironment environment;
        environment.defaultDataFolder = DataFolderFor("Natalium") + "/";
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(DayNumberFromCivil(2026, 6, 15));
        session.ApplyStartupSettings(environment);
        EXPECT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
    }

    void Import(const fs::path& source, std::deque<Answer> answers)
    {
        dialogs.questions.clear();
        dialogs.answers = std::move(answers);
        session.SetEditor([&](const std::string&) {
            ListEditing list = session.EditorContext();
            ImportInDialogs conversation(dialogs, "ENU", "Natalium - Edit");
            return ImportBirthdays(list, conversation, session.Today(), source.string());
        });
        session.Edit(dialogs);
    }
};

void Card(const fs::path& folder, const std::string& uid, const std::string& name,
          const std::string& birthday)
{
    WriteAll(folder / (uid + ".vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" +
                                          name + "\r\nBDAY:" + birthday + "\r\nEND:VCARD\r\n");
}

// A list with one person typed in and Anna and Peter imported from a folder, saved; the folder.
fs::path ListWithAFolderImported(const std::vector<fs::path>& otherSources = {})
{
    const fs::path data = DataFolderFor("Natalium");
    WriteAll(data / "Natalium.dat", "01-02-1970 Typed In\r\n");
    fs::remove(data / kUidFileName);
    const fs::path contacts = NewFolder("contacts");
    Card(contacts, "uid-anna", "Anna Smit", "1990-05-06");
    Card(contacts, "uid-peter", "Peter de Vries", "1986-12-14");
    ImportRun run;
    run.Import(contacts, {Answer::Yes});
    for (const fs::path& source : otherSources)
        run.Import(source, {Answer::Yes});
    EXPECT_TRUE(run.session.Save(run.dialogs));
    return contacts;
}

TEST(PersonIdentity, ACardGoneFromItsFolderIsOfferedForRemovalAndRemovedOnlyOnYes)
{
    const fs::path data = DataFolderFor("Natalium");
    const fs::path other = NewFolder("other contacts");
    Card(other, "uid-carl", "Carl Other", "1975-07-08");
    const fs::path contacts = ListWithAFolderImported({other});
    // Peter's card is deleted; Carl's folder is read whole too, but is another source.
    fs::remove(contacts / "uid-peter.vcf");
    const std::string saved = ReadAll(data / "Natalium.dat");
    {
        ImportRun run;
        run.Import(contacts, {Answer::No});
        ASSERT_EQ(run.dialogs.questions.size(), 1U);
        const RecordedQuestion& asked = run.dialogs.questions[0];
        EXPECT_FALSE(asked.defaultYes);
        EXPECT_NE(asked.message.find("0 new, 0 changed, 1 unchanged, 0 unreadable, 1 removed from "
                                     "the address book\nRemoved from the address book: Peter de "
                                     "Vries (14-12-1986)\n"),
                  std::string::npos)
            << asked.message;
        EXPECT_FALSE(run.session.EditFlags().Changed()) << "kept on No";
    }
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), saved);
    {
        ImportRun run;
        run.Import(contacts, {Answer::Yes});
        ASSERT_EQ(run.dialogs.questions.size(), 1U);
        EXPECT_TRUE(run.session.EditFlags().Changed());
        ASSERT_TRUE(run.session.Save(run.dialogs));
    }
    const std::string list = ReadAll(data / "Natalium.dat");
    EXPECT_EQ(list.find("Peter de Vries"), std::string::npos) << list;
    for (const char* name : {"Typed In", "Anna Smit", "Carl Other"})
        EXPECT_NE(list.find(name), std::string::npos) << name << " is lost:\n" << list;

    // Once gone, nobody else is ever offered: not the one typed in, not the other folder's.
    ImportRun again;
    again.Import(contacts, {});
    ASSERT_EQ(again.dialogs.questions.size(), 0U);
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), list);
}

// A change and a removal together: the preview first, then the removal apart, kept on its No.
TEST(PersonIdentity, ARemovalIsAskedAfterThePreviewAndItsNoKeepsThePerson)
{
    const fs::path data = DataFolderFor("Natalium");
    const fs::path contacts = ListWithAFolderImported();
    fs::remove(contacts / "uid-peter.vcf");
    Card(contacts, "uid-anna", "Anna de Vries", "1990-05-06");
    ImportRun run;
    run.Import(contacts, {Answer::Yes, Answer::No});
    ASSERT_EQ(run.dialogs.questions.size(), 2U);
    EXPECT_TRUE(run.dialogs.questions[0].defaultYes);
    EXPECT_FALSE(run.dialogs.questions[1].defaultYes);
    EXPECT_NE(run.dialogs.questions[1].message.find("remove the person removed from the address "
                                                    "book from the list as well?"),
              std::string::npos)
        << run.dialogs.questions[1].message;
    ASSERT_TRUE(run.session.Save(run.dialogs));
    const std::string list = ReadAll(data / "Natalium.dat");
    EXPECT_NE(list.find("Anna de Vries"), std::string::npos) << list;
    EXPECT_NE(list.find("Peter de Vries"), std::string::npos) << list;
}

} // namespace
} // namespace natalium::test
