// An import is a sync: the same source twice changes and writes nothing, a changed birthday or a
// renamed contact updates its person, and the UIDs that make the second possible live beside the
// data file.
#include "core/app/ImportExportCommands.h"
#include "core/app/ProgramSession.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/PersonUids.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/FileStamp.h"
#include "platform/InstanceLock.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace natalium::test {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>; // name, date (dd-mm-yyyy)

EntryList ListOf(const Rows& rows)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    for (const auto& [name, date] : rows)
        list.AppendRow({name, date});
    list.AppendRow();
    return list;
}

PersonUids UidsOf(const std::map<std::string, std::string>& bindings)
{
    PersonUids uids;
    for (const auto& [uid, name] : bindings)
        EXPECT_TRUE(uids.Bind(uid, name));
    return uids;
}

// The contact UIDs the store binds, each to its person's saved name.
std::map<std::string, std::string> CardNames(const PersonUids& uids)
{
    std::map<std::string, std::string> names;
    for (const PersonRecord& record : uids.Records())
        if (!record.cardUid.empty())
            names[record.cardUid] = record.savedName;
    return names;
}

// The same of a Natalium.uid text, one "UID<TAB>name" line each, by UID.
std::string CardLines(const std::string& text)
{
    std::string lines;
    for (const auto& [uid, name] : CardNames(PersonUids::FromText(text)))
        lines += uid + '\t' + name + '\n';
    return lines;
}

struct SyncCase {
    const char* what;
    Rows list;
    std::map<std::string, std::string> uids;
    std::vector<ImportedBirthday> source;
    std::size_t added, changed, unchanged;
    Rows after; // the list once the plan is carried out
    std::vector<std::string> changes;
    std::map<std::string, std::string> uidsAfter;
};

void PrintTo(const SyncCase& c, std::ostream* out)
{
    *out << c.what;
}

class ImportSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(ImportSync, CountsAndCarriesOut)
{
    const SyncCase& c = GetParam();
    EntryList list = ListOf(c.list);
    PersonUids uids = UidsOf(c.uids);
    ImportReading reading;
    reading.birthdays = c.source;
    const ImportPlan plan = PlanImport(list, uids, reading, "dd-mm-yyyy", "ENU");
    EXPECT_EQ(plan.added.size(), c.added);
    EXPECT_EQ(plan.updates.size(), c.changed);
    EXPECT_EQ(plan.unchanged, c.unchanged);
    EXPECT_EQ(plan.changes, c.changes);
    EXPECT_EQ(list.NamesAndDates(), ListOf(c.list).NamesAndDates()) << "planning changed the list";
    ApplyImport(list, uids, plan);
    EXPECT_EQ(list.NamesAndDates(), c.after);
    EXPECT_EQ(CardNames(uids), c.uidsAfter);

    // Carried out, the same source finds everyone as it is.
    const ImportPlan again = PlanImport(list, uids, reading, "dd-mm-yyyy", "ENU");
    EXPECT_FALSE(again.ChangesList());
    EXPECT_FALSE(again.ChangesUids());
    EXPECT_EQ(again.unchanged, c.source.size());
}

const std::string kLongName(50, 'L');

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportSync,
    ::testing::Values(
        SyncCase{"NewAndUnchanged",
                 {{"Peter de Vries", "14-12-1986"}},
                 {},
                 {{"Peter de Vries", 1986, 12, 14}, {"Anna", 3000, 2, 29}},
                 1,
                 0,
                 1,
                 {{"Peter de Vries", "14-12-1986"}, {"Anna", "29-02-3000"}},
                 {},
                 {}},
        // The name as a save keeps it: blanks dropped, ";" written as ",", cut at the line.
        SyncCase{
            "NameAsSaved",
            {{"A;B", "01-01-1990"}, {kLongName, "02-02-1992"}, {"Peter", "14-12-1986"}},
            {},
            {{"A,B", 1990, 1, 1}, {kLongName + "tail", 1992, 2, 2}, {"  Peter ", 1986, 12, 14}},
            0,
            0,
            3,
            {{"A;B", "01-01-1990"}, {kLongName, "02-02-1992"}, {"Peter", "14-12-1986"}},
            {},
            {}},
        // A changed birthday updates the person, a date the list cannot read as well.
        SyncCase{
            "ChangedBirthday",
            {{"Marie", "01-07-1975"}, {"Broken", "31-02-1980"}},
            {},
            {{"Marie", 1975, 7, 2}, {"Broken", 1980, 3, 2}},
            0,
            2,
            0,
            {{"Marie", "02-07-1975"}, {"Broken", "02-03-1980"}},
            {"Marie: 01-07-1975 changed to 02-07-1975", "Broken: 31-02-1980 changed to 02-03-1980"},
            {}},
        // Twice in the source is one person; a name twice in the list keeps each its date.
        SyncCase{"Duplicates",
                 {{"Jan", "01-01-1980"}, {"Jan", "02-02-1990"}},
                 {},
                 {{"Jan", 1990, 2, 2},
                  {"Jan", 1980, 1, 1},
                  {"Nieuw", 3000, 5, 17},
                  {"Nieuw", 3000, 5, 17}},
                 1,
                 0,
                 3,
                 {{"Jan", "01-01-1980"}, {"Jan", "02-02-1990"}, {"Nieuw", "17-05-3000"}},
                 {},
                 {}},
        // A card twice beside a namesake born another day: the namesake keeps its birthday.
        SyncCase{
            "TwiceBesideANamesake",
            {{"José Łuczak", "05-03-1980"}, {"José Łuczak", "01-07-1975"}},
            {},
            {{"José Łuczak", 1980, 3, 5}, {"José Łuczak", 1980, 3, 5}, {"José Łuczak", 1975, 7, 1}},
            0,
            0,
            3,
            {{"José Łuczak", "05-03-1980"}, {"José Łuczak", "01-07-1975"}},
            {},
            {}},
        // A changed birthday on a card that is there twice changes the person once and adds
        // nobody.
        SyncCase{"ChangedBirthdayTwice",
                 {{"Marie", "01-07-1975"}},
                 {},
                 {{"Marie", 1975, 7, 2}, {"Marie", 1975, 7, 2}},
                 0,
                 1,
                 1,
                 {{"Marie", "02-07-1975"}},
                 {"Marie: 01-07-1975 changed to 02-07-1975"},
                 {}},
        // A contact renamed in the address book is still the same person.
        SyncCase{"RenamedWithTheSameUid",
                 {{"Anna Smit", "12-03-1980"}},
                 {{"uid-anna", "Anna Smit"}},
                 {{"Anna de Vries", 1980, 3, 12, "uid-anna"}},
                 0,
                 1,
                 0,
                 {{"Anna de Vries", "12-03-1980"}},
                 {"Anna Smit (12-03-1980) changed to Anna de Vries (12-03-1980)"},
                 {{"uid-anna", "Anna de Vries"}}},
        // The UID names its person even where another person has the card's name.
        SyncCase{"UidBeatsName",
                 {{"Anna Smit", "12-03-1980"}, {"Anna de Vries", "05-05-1955"}},
                 {{"uid-anna", "Anna Smit"}},
                 {{"Anna de Vries", 1980, 3, 12, "uid-anna"}},
                 0,
                 1,
                 0,
                 {{"Anna de Vries", "12-03-1980"}, {"Anna de Vries", "05-05-1955"}},
                 {"Anna Smit (12-03-1980) changed to Anna de Vries (12-03-1980)"},
                 {{"uid-anna", "Anna de Vries"}}},
        // Two contacts of one name: the one the store knows keeps its person, whatever the
        // order of the cards; the other is new.
        SyncCase{"SameNameOtherUid",
                 {{"Jan Jansen", "01-01-1980"}},
                 {{"uid-1", "Jan Jansen"}},
                 {{"Jan Jansen", 1990, 6, 6, "uid-2"}, {"Jan Jansen", 1980, 1, 1, "uid-1"}},
                 1,
                 0,
                 1,
                 {{"Jan Jansen", "01-01-1980"}, {"Jan Jansen", "06-06-1990"}},
                 {},
                 {{"uid-1", "Jan Jansen"}, {"uid-2", "Jan Jansen"}}},
        // A UID met for the first time binds the person found by name; nothing else changes.
        SyncCase{"FirstUidBindsByName",
                 {{"Peter de Vries", "14-12-1986"}},
                 {{"uid-gone", "Someone Deleted"}},
                 {{"Peter de Vries", 1986, 12, 14, "uid-peter"}},
                 0,
                 0,
                 1,
                 {{"Peter de Vries", "14-12-1986"}},
                 {},
                 {{"uid-gone", "Someone Deleted"}, {"uid-peter", "Peter de Vries"}}}),
    [](const ::testing::TestParamInfo<SyncCase>& param) { return std::string(param.param.what); });

TEST(ImportSync, UnreadableAndWithoutBirthdayComeFromTheReading)
{
    EntryList list = ListOf({});
    ImportReading reading;
    reading.unreadable = 2;
    reading.withoutBirthday = 4;
    reading.reasons = {"Bad Date: '2023-02-29' is not a valid date"};
    const ImportPlan plan = PlanImport(list, PersonUids{}, reading, "dd-mm-yyyy", "NLD");
    EXPECT_EQ(ImportReportText(plan, "NLD"), "0 nieuw, 0 gewijzigd, 0 ongewijzigd, 2 onleesbaar\n"
                                             "4 zonder verjaardag\n"
                                             "Bad Date: '2023-02-29' is not a valid date");
}

// Two address books holding one contact give two cards with its UID. Where they differ no order
// of taking them is right: neither is taken, the UID is named as a conflict, and the same cards
// in the other order change nothing. The same card twice counts once.
TEST(ImportSync, CardsSharingAUidGiveOneListWhateverTheirOrder)
{
    const ImportedBirthday alice{"Alice", 1980, 1, 2, "dup-1"};
    const ImportedBirthday bob{"Bob", 1990, 3, 4, "dup-1"};
    const ImportedBirthday carol{"Carol", 1970, 5, 6, "uid-carol"};
    const std::string conflict =
        "Alice (02-01-1980) and Bob (04-03-1990) have the same UID (dup-1); neither is imported";
    for (const bool known : {false, true}) { // the UID met before, with Alice, or never
        for (const std::vector<ImportedBirthday>& order :
             {std::vector{alice, carol, bob, carol}, std::vector{bob, carol, carol, alice}}) {
            SCOPED_TRACE(std::string(known ? "known UID, " : "new UID, ") + order[0].name +
                         " first");
            const Rows before = known ? Rows{{"Alice", "02-01-1980"}} : Rows{};
            EntryList list = ListOf(before);
            PersonUids uids = UidsOf(known ? std::map<std::string, std::string>{{"dup-1", "Alice"}}
                                           : std::map<std::string, std::string>{});
            ImportReading reading;
            reading.birthdays = order;
            const ImportPlan plan = PlanImport(list, uids, reading, "dd-mm-yyyy", "ENU");
            EXPECT_EQ(plan.added.size(), 1U);
            EXPECT_TRUE(plan.updates.empty());
            EXPECT_EQ(plan.unchanged, 0U);
            EXPECT_EQ(plan.repeated, 1U);
            EXPECT_EQ(plan.conflicting, 2U);
            EXPECT_EQ(plan.conflicts, std::vector<std::string>{conflict});
            EXPECT_EQ(ImportReportText(plan, "ENU"),
                      "1 new, 0 changed, 0 unchanged, 0 unreadable\nNew: Carol (06-05-1970)\n" +
                          conflict);
            EXPECT_EQ(ImportReportText(PlanImport(list, uids, reading, "dd-mm-yyyy", "NLD"), "NLD"),
                      "1 nieuw, 0 gewijzigd, 0 ongewijzigd, 0 onleesbaar\n"
                      "Nieuw: Carol (06-05-1970)\n"
                      "Alice (02-01-1980) en Bob (04-03-1990) hebben dezelfde UID (dup-1); geen "
                      "van beide wordt geïmporteerd");
            ApplyImport(list, uids, plan);
            Rows after = before;
            after.emplace_back("Carol", "06-05-1970");
            EXPECT_EQ(list.NamesAndDates(), after);
            std::map<std::string, std::string> bound{{"uid-carol", "Carol"}};
            if (known)
                bound.emplace("dup-1", "Alice");
            EXPECT_EQ(CardNames(uids), bound);

            for (int round = 0; round < 2; ++round) {
                std::reverse(reading.birthdays.begin(), reading.birthdays.end());
                const ImportPlan again = PlanImport(list, uids, reading, "dd-mm-yyyy", "ENU");
                EXPECT_FALSE(again.ChangesList());
                EXPECT_FALSE(again.ChangesUids());
                EXPECT_EQ(again.unchanged, 1U);
                EXPECT_EQ(again.conflicts, plan.conflicts);
                ApplyImport(list, uids, again);
                EXPECT_EQ(list.NamesAndDates(), after);
            }
        }
    }

    // Three cards: every one named, in the same order whatever the source's.
    EntryList list = ListOf({});
    ImportReading reading;
    reading.birthdays = {bob, {"Ann", 2001, 1, 1, "dup-1"}, alice, bob};
    const ImportPlan plan = PlanImport(list, PersonUids{}, reading, "dd-mm-yyyy", "ENU");
    EXPECT_FALSE(plan.ChangesList());
    EXPECT_FALSE(plan.ChangesUids());
    EXPECT_EQ(plan.conflicting, 4U);
    EXPECT_EQ(plan.conflicts,
              std::vector<std::string>{"Alice (02-01-1980), Ann (01-01-2001) and Bob (04-03-1990) "
                                       "have the same UID (dup-1); none of them is imported"});
}

// The changes a window shows are the first few and how many more follow.
TEST(ImportSync, AReportSaysHowManyMoreChangesFollow)
{
    Rows rows;
    ImportReading reading;
    for (int i = 0; i < 1935; ++i) {
        const std::string name = "Person " + std::to_string(i);
        rows.emplace_back(name, "01-01-1950");
        reading.birthdays.emplace_back(name, 1951, 1, 1);
    }
    const EntryList list = ListOf(rows);
    for (const auto& [code, more] : {std::pair<std::string, std::string>{"ENU", "and 1,930 more"},
                                     std::pair<std::string, std::string>{"NLD", "en nog 1.930"}}) {
        const ImportPlan plan = PlanImport(list, PersonUids{}, reading, "dd-mm-yyyy", code);
        ASSERT_EQ(plan.updates.size(), 1935U);
        const std::string shown = ImportReportText(plan, code);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 6) << shown;
        EXPECT_TRUE(shown.ends_with("\n\xE2\x80\xA6 " + more)) << shown;
        const std::string whole = ImportReportText(plan, code, kWholeReport);
        EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 1935);
        EXPECT_TRUE(whole.ends_with("\nPerson 1934: 01-01-1950 " +
                                    std::string(code == "ENU" ? "changed to" : "gewijzigd in") +
                                    " 01-01-1951"))
            << whole.substr(whole.size() - 100);
    }
}

TEST(PersonUids, FileTextRoundTripSkipsBrokenLines)
{
    const PersonUids uids = PersonUids::FromText("uid-b\tBert\r\n"
                                                 "no tab on this line\n"
                                                 "\tno uid\n"
                                                 "uid-empty\t\n"
                                                 "uid-bad\tNot UTF-8 \xff\n"
                                                 "\n"
                                                 "uid-a\tJos\xc3\xa9 \xc5\x81uczak\n"
                                                 "uid-tabs\tName\twith tab");
    EXPECT_FALSE(uids.WithIdentities());
    EXPECT_EQ(uids.OldBindings(), (std::vector<std::pair<std::string, std::string>>{
                                      {"uid-b", "Bert"}, {"uid-a", "Jos\xc3\xa9 \xc5\x81uczak"}}));
    EXPECT_EQ(PersonUids::FromText(uids.Text()), PersonUids{}) << "old lines are not written";

    // With identities: five fields a line, the source and the contact UID may be empty.
    const PersonUids records =
        PersonUids::FromText("# Natalium identities 1\n"
                             "id-1\tAnna\t12-03-1980\t/home/u/contacts\tuid-anna\n"
                             "id-2\tBert\t01-01-1970\t\t\n"
                             "id-3\tToo few\t01-01-1970\n"
                             "\tNo identity\t01-01-1970\t\t\n"
                             "uid-old\tOld line\n");
    EXPECT_TRUE(records.WithIdentities());
    ASSERT_EQ(records.Records().size(), 2U);
    EXPECT_EQ(records.Records()[0],
              (PersonRecord{"id-1", "Anna", "12-03-1980", "/home/u/contacts", "uid-anna"}));
    EXPECT_EQ(records.OfCard("uid-anna"), &records.Records()[0]);
    EXPECT_EQ(PersonUids::FromText(records.Text()), records);
    PersonUids bound;
    EXPECT_FALSE(bound.Bind("uid\nline", "Name"));
    EXPECT_FALSE(bound.Bind("uid", "Esc\x1b[2J"));
    EXPECT_TRUE(bound.Empty());
}

TEST(PersonUids, SavedWithTheListReadWithItAndUntouchedWhenTheSame)
{
    const fs::path folder = NewFolder("data");
    const std::string dataFolder = Slashed(folder);
    EntryList entries = ListOf({{"Anna", "12-03-1980"}, {"Bert", "01-01-1970"}});
    AppState state;
    EditState edits;
    state.shortDateFormat = "dd-mm-yyyy";
    edits.ListRead();
    edits.Edited();
    edits.NewListStarted();
    RecordingDialogs dialogs;
    DataFileContext context(state, edits, entries, dialogs);
    context.dataFolder = dataFolder;

    // Every person saved is recorded; only the people the saved list holds keep their UID.
    entries.SetCell(kIdentityColumn, 1, "uid-anna");
    state.personUids = UidsOf({{"uid-anna", "Anna"}, {"uid-gone", "Deleted Person"}});
    edits.Edited();
    ASSERT_TRUE(SpeedSaveClick(context));
    EXPECT_EQ(CardLines(ReadAll(folder / kUidFileName)), "uid-anna\tAnna\n");
    EXPECT_EQ(PersonUids::FromText(ReadAll(folder / kUidFileName)).Records().size(), 2U);
    const FileStamp written = StampOf(UidFilePath(dataFolder));

    // A save that changes nothing of them leaves the file as it is.
    edits.Edited();
    ASSERT_TRUE(SpeedSaveClick(context));
    EXPECT_EQ(StampOf(UidFilePath(dataFolder)), written);
    EXPECT_TRUE(dialogs.Silent());

    // Reading the list reads them; a broken line of the file is passed over.
    WriteAll(folder / kUidFileName, "uid-anna\tAnna\nbroken\nuid-bert\tBert\n");
    AppState reader;
    EditState readerEdits;
    EntryList read;
    DataFileContext readContext(reader, readerEdits, read, dialogs);
    readContext.dataFolder = dataFolder;
    ASSERT_TRUE(ReadDataFile(readContext, DataFilePath(dataFolder)).found);
    EXPECT_EQ(CardNames(reader.personUids),
              (std::map<std::string, std::string>{{"uid-anna", "Anna"}, {"uid-bert", "Bert"}}));

    // A list read from another file does not take them.
    WriteAll(folder / "Other.dat", "12-03-1980 Anna\r\n");
    ASSERT_TRUE(ReadDataFile(readContext, dataFolder + "Other.dat").found);
    EXPECT_TRUE(reader.personUids.Empty());
}

// A folder as a sync tool keeps an address book: one card a file, with files of other kinds.
struct AddressFolder {
    fs::path path = NewFolder("contacts");

    void Card(const std::string& file, const std::string& uid, const std::string& name,
              const std::string& birthday) const
    {
        WriteAll(path / file, "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name +
                                  "\r\nBDAY:" + birthday + "\r\nEND:VCARD\r\n");
    }
};

TEST(ImportSource, AFolderTakesItsVcfFilesAndCountsTheBrokenOnes)
{
    AddressFolder folder;
    folder.Card("b-peter.vcf", "uid-peter", "Peter de Vries", "1986-12-14");
    folder.Card("a-anna.VCF", "uid-anna", "Anna Smit", "--0229");
    WriteAll(folder.path / "c-binary.vcf", std::string("\x00\x01\x02 not a card", 14));
    WriteAll(folder.path / "d-birthdays.vcf", "Joe Blow=17/05/1974\n"); // no vCard
    WriteAll(folder.path / "notes.txt", "BEGIN:VCARD\nFN:Not Taken\nBDAY:2000-01-01\nEND:VCARD\n");
    folder.Card(".hidden.vcf", "uid-hidden", "Half Written", "2000-01-01");
    fs::create_directory(folder.path / "sub.vcf");

    ImportReading reading;
    std::string error;
    ASSERT_TRUE(ReadImportFile(folder.path.string(), "ENU", DayNumberFromCivil(2026, 6, 15),
                               reading, error))
        << error;
    ASSERT_EQ(reading.birthdays.size(), 2u);
    EXPECT_EQ(reading.birthdays[0], (ImportedBirthday{"Anna Smit", 3000, 2, 29, "uid-anna"}));
    EXPECT_EQ(reading.birthdays[1],
              (ImportedBirthday{"Peter de Vries", 1986, 12, 14, "uid-peter"}));
    EXPECT_EQ(reading.unreadable, 3u);
    EXPECT_EQ(reading.reasons, (std::vector<std::string>{"c-binary.vcf holds no vCard",
                                                         "d-birthdays.vcf holds no vCard",
                                                         "sub.vcf: not a regular file"}));

    // A folder without a single .vcf file, and one with only broken ones, are refused.
    const fs::path empty = NewFolder("no contacts");
    WriteAll(empty / "notes.txt", "nothing");
    EXPECT_FALSE(ReadImportFile(empty.string(), "NLD", 0, reading, error));
    EXPECT_EQ(error, "Er staan geen .vcf-bestanden in " + empty.string());
    const fs::path broken = NewFolder("broken contacts");
    WriteAll(broken / "x.vcf", "no card here");
    EXPECT_FALSE(ReadImportFile(broken.string(), "ENU", 0, reading, error));
    EXPECT_EQ(error,
              "Nothing in " + broken.string() + " can be read as a birthday\nx.vcf holds no vCard");
}

struct CommandRun {
    int status = -1;
    std::string out;
    std::string errors;
};

// `natalium --import SOURCE` as the program runs it: a fresh session each time.
CommandRun RunImport(const std::string& source,
                     int lockWaitMilliseconds = kImportLockWaitMilliseconds)
{
    SettingsEnvironment environment;
    environment.defaultDataFolder = DataFolderFor("Natalium");
    ProgramSession session(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    session.SetToday(DayNumberFromCivil(2026, 6, 15));
    std::ostringstream out;
    std::ostringstream errors;
    CommandRun run;
    run.status = RunImportCommand(session, environment, source, out, errors, lockWaitMilliseconds);
    run.out = out.str();
    run.errors = errors.str();
    return run;
}

// The editor and the command line import through one command: the same source brought into
// the same list leaves the same list and the same UIDs once saved, and the command line's
// printed counts are the editor's question.
TEST(ImportCommandLine, TheEditorAndTheCommandLineImportThroughTheSameCommand)
{
    const fs::path data = DataFolderFor("Natalium");
    const std::string start = "01-02-1970 Existing One\r\n14-12-1986 Peter de Vries\r\n";
    AddressFolder folder;
    folder.Card("existing.vcf", "uid-existing", "Existing One", "1970-02-11");
    folder.Card("anna.vcf", "uid-anna", "Anna Smit", "1990-05-06");
    const std::string source = folder.path.string();

    // The editor: the preview asked and answered Yes, then saved with Save.
    WriteAll(data / "Natalium.dat", start);
    SettingsEnvironment environment;
    environment.defaultDataFolder = data.string() + "/";
    ProgramSession session(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    session.SetToday(DayNumberFromCivil(2026, 6, 15));
    session.ApplyStartupSettings(environment);
    RecordingDialogs dialogs;
    ASSERT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
    dialogs.answers = {Answer::Yes};
    session.SetEditor([&](const std::string&) {
        ListEditing list = session.EditorContext();
        ImportInDialogs conversation(dialogs, "ENU", "Natalium - Edit");
        return ImportBirthdays(list, conversation, session.Today(), source);
    });
    session.Edit(dialogs);
    ASSERT_EQ(dialogs.questions.size(), 1U);
    const std::string asked = dialogs.questions[0].message;
    EXPECT_TRUE(session.EditFlags().Changed());
    ASSERT_TRUE(session.Save(dialogs));
    const std::string editorList = ReadAll(data / "Natalium.dat");
    const std::string editorUids = ReadAll(data / kUidFileName);

    // The command line, on the list as it was.
    WriteAll(data / "Natalium.dat", start);
    fs::remove(data / kUidFileName);
    const CommandRun run = RunImport(source);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), editorList);
    EXPECT_EQ(ReadAll(data / kUidFileName), editorUids);
    EXPECT_NE(editorList.find("11-02-1970 Existing One"), std::string::npos) << editorList;
    EXPECT_NE(editorList.find("Anna Smit"), std::string::npos) << editorList;
    EXPECT_NE(asked.find(run.out.substr(0, run.out.find('\n'))), std::string::npos) << asked << "\n"
                                                                                    << run.out;
}

TEST(ImportCommandLine, TheSameSourceAgainWritesNothingAndChangesAreUpdates)
{
    const fs::path data = DataFolderFor("Natalium");
    WriteAll(data / "Natalium.dat", "01-02-1970 Existing One\r\n");
    AddressFolder folder;
    folder.Card("existing.vcf", "uid-existing", "Existing One", "1970-02-01");
    folder.Card("peter.vcf", "uid-peter", "Peter de Vries", "1986-12-14");
    WriteAll(folder.path / "broken.vcf", "BEGIN:VCARD\r\nFN:No Date\r\nBDAY:soon\r\nEND:VCARD\r\n");

    CommandRun run = RunImport(folder.path.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "1 new, 0 changed, 1 unchanged, 1 unreadable\n"
                       "New: Peter de Vries (14-12-1986)\n"
                       "No Date: 'soon' is not a valid date\n");
    const std::string first = ReadAll(data / "Natalium.dat");
    EXPECT_LT(first.find("Existing One"), first.find("Peter de Vries")) << first;
    EXPECT_EQ(CardLines(ReadAll(data / kUidFileName)),
              "uid-existing\tExisting One\nuid-peter\tPeter de Vries\n");

    // Again: the same counts as unchanged, and not one file written.
    const std::vector<std::string> names = NamesIn(data);
    std::map<std::string, std::pair<FileStamp, std::string>> before;
    for (const std::string& name : names)
        before[name] = {StampOf((data / name).string()), ReadAll(data / name)};
    run = RunImport(folder.path.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "0 new, 0 changed, 2 unchanged, 1 unreadable\n"
                       "No Date: 'soon' is not a valid date\n");
    EXPECT_EQ(NamesIn(data), names);
    for (const std::string& name : names) {
        EXPECT_EQ(StampOf((data / name).string()), before[name].first) << name;
        EXPECT_EQ(ReadAll(data / name), before[name].second) << name;
    }

    // A birthday corrected and a contact renamed in the address book: updated, not added.
    folder.Card("existing.vcf", "uid-existing", "Existing One", "1970-02-11");
    folder.Card("peter.vcf", "uid-peter", "Peter Jansen", "1986-12-14");
    run = RunImport(folder.path.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "0 new, 2 changed, 0 unchanged, 1 unreadable\n"
                       "Existing One: 01-02-1970 changed to 11-02-1970\n"
                       "Peter de Vries (14-12-1986) changed to Peter Jansen (14-12-1986)\n"
                       "No Date: 'soon' is not a valid date\n");
    const std::string list = ReadAll(data / "Natalium.dat");
    EXPECT_EQ(list, std::string("11-02-1970 Existing One") + std::string(17, ' ') + "\r\n" +
                        "14-12-1986 Peter Jansen" + std::string(17, ' ') + "\r\n");
    EXPECT_EQ(CardLines(ReadAll(data / kUidFileName)),
              "uid-existing\tExisting One\nuid-peter\tPeter Jansen\n");
}

// One contact in two address books, changed in one of them: the list stays as it is whichever
// card comes first, the output names both cards, and every change is printed, not the first few.
TEST(ImportCommandLine, CardsSharingAUidChangeNothingAndEveryChangeIsPrinted)
{
    const fs::path data = DataFolderFor("Natalium");
    std::string list;
    for (int i = 1; i <= 7; ++i)
        list += "01-01-1950 Person " + std::to_string(i) + "\r\n";
    WriteAll(data / "Natalium.dat", list + "02-01-1980 Alice\r\n");
    WriteAll(data / kUidFileName, "dup-1\tAlice\n");
    AddressFolder folder;
    for (int i = 1; i <= 7; ++i)
        folder.Card("p" + std::to_string(i) + ".vcf", "uid-" + std::to_string(i),
                    "Person " + std::to_string(i), "1951-01-01");
    folder.Card("a.vcf", "dup-1", "Alice", "1980-01-02");
    folder.Card("b.vcf", "dup-1", "Bob", "1990-03-04");

    CommandRun run = RunImport(folder.path.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string expected = "0 new, 7 changed, 0 unchanged, 0 unreadable\n";
    for (int i = 1; i <= 7; ++i)
        expected += "Person " + std::to_string(i) + ": 01-01-1950 changed to 01-01-1951\n";
    expected += "Alice (02-01-1980) and Bob (04-03-1990) have the same UID (dup-1); neither is "
                "imported\n";
    EXPECT_EQ(run.out, expected);
    const std::string after = ReadAll(data / "Natalium.dat");
    EXPECT_NE(after.find("02-01-1980 Alice"), std::string::npos) << after;
    EXPECT_EQ(after.find("Bob"), std::string::npos) << after;

    // Bob's card first now, then again in the first order: nothing changes either time.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"b.vcf", "0.vcf"},
                                   std::pair<std::string, std::string>{"0.vcf", "b.vcf"}}) {
        fs::rename(folder.path / from, folder.path / to);
        run = RunImport(folder.path.string());
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.out, "0 new, 0 changed, 7 unchanged, 0 unreadable\n"
                           "Alice (02-01-1980) and Bob (04-03-1990) have the same UID (dup-1); "
                           "neither is imported\n");
        EXPECT_EQ(ReadAll(data / "Natalium.dat"), after);
        EXPECT_NE(CardLines(ReadAll(data / kUidFileName)).find("dup-1\tAlice\n"),
                  std::string::npos);
    }
}

// People already in the list, met with their UIDs for the first time: the list stays as it is on
// disk and only the UIDs are written, once.
TEST(ImportCommandLine, UidsOfPeopleAlreadyThereAreWrittenWithoutTheList)
{
    const fs::path data = DataFolderFor("Natalium");
    WriteAll(data / "Natalium.dat", "14-12-1986 Peter de Vries\r\n");
    AddressFolder folder;
    folder.Card("peter.vcf", "uid-peter", "Peter de Vries", "1986-12-14");
    const FileStamp list = StampOf((data / "Natalium.dat").string());

    CommandRun run = RunImport(folder.path.string());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "0 new, 0 changed, 1 unchanged, 0 unreadable\n");
    EXPECT_EQ(StampOf((data / "Natalium.dat").string()), list);
    EXPECT_FALSE(fs::exists(data / "Natalium!.dat"));
    EXPECT_EQ(CardLines(ReadAll(data / kUidFileName)), "uid-peter\tPeter de Vries\n");

    const FileStamp uids = StampOf((data / kUidFileName).string());
    run = RunImport(folder.path.string());
    EXPECT_EQ(run.out, "0 new, 0 changed, 1 unchanged, 0 unreadable\n");
    EXPECT_EQ(StampOf((data / kUidFileName).string()), uids);
}

// Another run holds the list (an import from another session, a window's save): an import waits
// for it and merges into what that run saved, so neither loses its people; one that waits in
// vain says so and changes nothing.
TEST(ImportCommandLine, AnImportWaitsForAnotherWriterAndKeepsWhatItSaved)
{
    const fs::path data = DataFolderFor("Natalium");
    const std::string list = "01-02-1970 Existing One\r\n";
    WriteAll(data / "Natalium.dat", list);
    fs::remove(data / kUidFileName);
    fs::remove(data / "Natalium!.dat");
    AddressFolder folder;
    folder.Card("peter.vcf", "uid-peter", "Peter de Vries", "1986-12-14");

    InstanceLock other;
    ASSERT_EQ(other.TryTake((data / "Natalium.lock").string()), InstanceLock::Result::Taken);
    CommandRun run = RunImport(folder.path.string(), 100);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "natalium: the birthday list in " + data.string() +
                              " is being saved by another run of Natalium, which did not finish "
                              "within 1 seconds. Nothing was imported; try again later.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadAll(data / "Natalium.dat"), list);
    EXPECT_FALSE(fs::exists(data / "Natalium!.dat"));
    EXPECT_FALSE(fs::exists(data / kUidFileName));

    // The other run saves its own people while the import waits, then lets go.
    std::thread import([&run, &folder] { run = RunImport(folder.path.string()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    WriteAll(data / "Natalium.dat", list + "05-05-2005 Saved Meanwhile\r\n");
    other.Release();
    import.join();
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string saved = ReadAll(data / "Natalium.dat");
    for (const char* name : {"Existing One", "Saved Meanwhile", "Peter de Vries"})
        EXPECT_NE(saved.find(name), std::string::npos) << name << " is lost:\n" << saved;
}

// The list was saved, but what goes with it was not: a script learns it from the status, and the
// saved list stays saved.
TEST(ImportCommandLine, ASavedListWhoseCompanionsCouldNotBeWrittenGivesStatusOne)
{
    const fs::path data = DataFolderFor("Natalium");
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mend;
        const char* message;
    };
    const fs::path blocker = data / "not a folder";
    const Case cases[] = {
        {"UIDs", [&data] { fs::create_directory(data / kUidFileName); },
         [&data] { fs::remove(data / kUidFileName); },
         "The birthday list was saved, but not the address-book UIDs beside it."},
        {"calendar file",
         [&blocker] {
             WriteAll(blocker, "x");
             std::string error;
             EXPECT_TRUE(ConfigStore().WriteString(kOptionsSection, "CalendarFile",
                                                   (blocker / "birthdays.ics").string(), error))
                 << error;
         },
         [&blocker] {
             std::string error;
             EXPECT_TRUE(ConfigStore().WriteString(kOptionsSection, "CalendarFile", "", error))
                 << error;
             fs::remove(blocker);
         },
         "The birthday list was saved, but the calendar file could not be brought up to date."},
    };
    for (const Case& c : cases) {
        WriteAll(data / "Natalium.dat", "01-02-1970 Existing One\r\n");
        fs::remove(data / kUidFileName);
        AddressFolder folder;
        folder.Card("peter.vcf", "uid-peter", "Peter de Vries", "1986-12-14");
        c.breakIt();
        const CommandRun run = RunImport(folder.path.string());
        c.mend();
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_NE(ReadAll(data / "Natalium.dat").find("Peter de Vries"), std::string::npos)
            << c.what;
    }
}

} // namespace
} // namespace natalium::test
