// `natalium --sync` against real servers (Radicale and Xandikos, started by the test): the
// address book read into the list as --import reads a file, the list published as the birthday
// calendar, the sync state beside the list, and what goes wrong on the way. The command runs as
// the program runs it, on a fresh session each time; the password comes from a Secret Service
// in the program, and from the test here.
#include "DavTestClient.h"

#include "core/app/ProgramSession.h"
#include "core/app/SyncCommand.h"
#include "core/integration/calendar/CalendarExport.h"
#include "core/integration/sync/DavCalendar.h"
#include "core/integration/sync/SyncAccount.h"
#include "core/integration/sync/SyncState.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

// Passed as the clock of every RunSyncCommand call, so each run in a test works at the same moment
// whatever the machine's time is.
constexpr long long kNow = 1'781'000'000; // June 2026

// What one run of the command leaves behind: the exit status (-1 until RunSyncCommand has
// returned), and standard output and error captured apart, so a test can look for counts in one
// and reasons in the other.
struct SyncRun {
    int status = -1;
    std::string out;
    std::string errors;
};

// Builds a password lookup that ignores its three arguments and always answers Done with the given
// password; the lambda captures the password by value, so the lookup outlives the argument.
PasswordLookup PasswordOf(const std::string& password)
{
    return [password](const std::string&, const std::string&, const std::string&) {
        PasswordOutcome outcome;
        outcome.status = SecretStatus::Done;
        outcome.password = password;
        return outcome;
    };
}

// The data folder the program would use, made when it is missing; calling it again on an existing
// folder changes nothing, so every helper can simply call it.
std::string DataFolder()
{
    const std::string folder = DataFolderFor("Natalium");
    fs::create_directories(folder);
    return folder;
}

// `natalium --sync` as the program runs it: a fresh session each time.
SyncRun RunSync(const PasswordLookup& password, SyncCommandOptions options = {})
{
    // A fixed system language and data folder, so the outcome does not depend on the locale or
    // home of the machine running the tests.
    SettingsEnvironment environment;
    environment.systemLanguage = "ENU";
    environment.defaultDataFolder = DataFolder();
    // A default ConfigStore, the same kind the fixtures store the sync account through, so the
    // command finds the account a test set up.
    ProgramSession session(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
    // The dd-mm-yyyy date format matches the lines the tests write into Natalium.dat and the ones
    // they look for in ListText.
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    // Today is 15 June 2026, the same day kNow falls on.
    session.SetToday(DayNumberFromCivil(2026, 6, 15));
    std::ostringstream out;
    std::ostringstream errors;
    SyncRun run;
    // Output and errors go to separate streams, so the report lines and failure sentences can be
    // checked on their own.
    run.status = RunSyncCommand(session, environment, options, password, kNow, out, errors);
    run.out = out.str();
    run.errors = errors.str();
    return run;
}

// The list file as it is on disk; tests compare it whole to prove a run left it untouched.
std::string ListText()
{
    return ReadAll(fs::path(DataFolder()) / "Natalium.dat");
}

// Counts occurrences by restarting the search one character past each hit, so overlapping ones
// count too: "aa" in "aaa" gives 2.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test of this fixture runs once per server kind, each on a server of its own started in
// SetUp.
class SyncCommand : public ::testing::TestWithParam<DavServerKind> {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test at once; the server log is printed to show why it did
        // not start.
        ASSERT_TRUE(server_.Start()) << server_.Log();
        // Makes the address book on Radicale only; Xandikos already has one.
        ASSERT_TRUE(MakeAddressBook(server_));
        DavError error;
        // Fills calendar_ with the collection the account publishes to and PublishedPeople reads
        // from.
        ASSERT_TRUE(MakeBirthdayCalendar(connection_, server_.CalendarHome(), calendar_, error))
            << error.text;
        // Someone else's event in the same calendar, never to be touched.
        ASSERT_EQ(201, OtherClient(server_, "PUT", calendar_.url + "other.ics",
                                   Event("other", "Not ours", "20000101"), "text/calendar"));
        // The account names the server, user, book and calendar but holds no password; each run
        // gets that from the PasswordLookup it is given.
        account_.server = server_.Url();
        account_.user = DavTestServer::kUser;
        account_.addressBooks = {{AddressBookUrl(server_), "Contacts"}};
        account_.calendar = calendar_;
        std::string stored;
        // On failure `stored` carries the reason, streamed into the assertion.
        ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account_, stored)) << stored;
        // One person who is only in the list, with no card: this is why the first sync reports
        // three contacts new but four events new.
        WriteAll(fs::path(DataFolder()) / "Natalium.dat", "14-12-1986 Peter de Vries\r\n");
    }

    // Divides the status by 100 to accept any 2xx answer, because a new resource gets 201 while
    // writing over an existing one may give another success code.
    void PutCard(const std::string& uid, const std::string& name, const std::string& birthday)
    {
        ASSERT_EQ(2, OtherClient(server_, "PUT", AddressBookUrl(server_) + uid + ".vcf",
                                 Card(uid, name, birthday), "text/vcard") /
                         100)
            << uid;
    }

    // A run with the correct password and the given options.
    SyncRun Sync(SyncCommandOptions options = {})
    {
        return RunSync(PasswordOf(DavTestServer::kPassword), options);
    }

    // The events on the server, by the name of the person (SUMMARY), each with how many
    // resources hold it; "other.ics" stays apart.
    std::map<std::string, int> PublishedPeople() const
    {
        // Counts the calendar's resources by their SUMMARY text; a resource without one is counted
        // under "?" plus its file name, so it can never pass for a person.
        std::map<std::string, int> people;
        for (const auto& [name, text] : Resources(connection_, calendar_.url)) {
            if (name == "other.ics")
                continue;
            // The 8 skips "SUMMARY:" itself, and the length runs up to the next CR: "SUMMARY:Anna
            // Smit\r\n" gives "Anna Smit".
            const std::size_t at = text.find("SUMMARY:");
            people[at == std::string::npos ? "?" + name
                                           : text.substr(at + 8, text.find('\r', at) - at - 8)]++;
        }
        return people;
    }

    // The raw text of the foreign event, compared before and after a sync to prove that no sync
    // ever wrote to it.
    std::string OtherEvent() const
    {
        return connection_.Send("GET", calendar_.url + "other.ics").body;
    }

    // Members are built in declaration order, so server_ must stay above connection_, which takes
    // its address from it.
    DavTestServer server_{GetParam(), NewFolder("server").string()};
    // Messages from this connection are in English.
    DavConnection connection_{AccountFor(server_), std::string(kEnglish)};
    DavCollection calendar_;
    SyncAccount account_;
};

// Gives each instantiated test the name of its server kind as a suffix.
std::string Name(const ::testing::TestParamInfo<DavServerKind>& info)
{
    return DavServerName(info.param);
}

// Every TEST_P of SyncCommand runs against both servers.
INSTANTIATE_TEST_SUITE_P(Both, SyncCommand,
                         ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos), Name);

TEST_P(SyncCommand, TheBookComesIntoTheListAndEveryoneIsPublishedOnceThenOnlyChanges)
{
    // A leap-day birthday, a card without a year and a year-end date, covering the date forms the
    // import has to handle.
    PutCard("uid-anna", "Anna Smit", "1980-02-29");
    PutCard("uid-bram", "Bram de Boer", "--01-01");
    PutCard("uid-cees", "Cees Jansen", "1999-12-31");
    const std::string other = OtherEvent();

    // First run: all three cards are new to the list and all four people are new to the calendar.
    SyncRun run = Sync();
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_NE(run.out.find("3 new"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("4 new, 0 changed, 0 unchanged, 0 removed"), std::string::npos)
        << run.out;
    std::string list = ListText();
    EXPECT_NE(list.find("29-02-1980 Anna Smit"), std::string::npos) << list;
    // The card without a year shows up in the list with year 3000, the same form the calendar test
    // below uses for people of unknown age.
    EXPECT_NE(list.find("01-01-3000 Bram de Boer"), std::string::npos) << list;
    EXPECT_NE(list.find("31-12-1999 Cees Jansen"), std::string::npos) << list;
    using People = std::map<std::string, int>;
    // Each person exactly once, and the foreign event left out of the count.
    EXPECT_EQ(
        PublishedPeople(),
        (People{{"Anna Smit", 1}, {"Bram de Boer", 1}, {"Cees Jansen", 1}, {"Peter de Vries", 1}}));
    // Nothing changed on either side: nothing is read into the list, nothing sent, and the
    // state stays as it was.
    const std::string state = ReadAll(SyncStatePath(DataFolder()));
    // Second run with nothing changed on either side.
    run = Sync();
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_NE(run.out.find("no contact changed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 new, 0 changed, 4 unchanged, 0 removed"), std::string::npos)
        << run.out;
    // The state file is compared byte for byte: an unchanged run must not even rewrite it with new
    // content.
    EXPECT_EQ(ReadAll(SyncStatePath(DataFolder())), state);
    EXPECT_EQ(ListText(), list);

    // A corrected birthday and a rename in the address book; and another client wrote over one
    // of our events meanwhile (its ETag no longer the one we wrote).
    PutCard("uid-anna", "Anna Smit", "1980-03-01");
    // A rename; combined with Anna's new date, the next run has two contact changes to read in.
    PutCard("uid-cees", "Cees Jansen-Vos", "1999-12-31");
    std::string peter;
    std::string peterUid;
    // Finds the resource that holds Peter's event and its UID, so another client can write over
    // exactly that resource.
    for (const auto& [name, text] : Resources(connection_, calendar_.url)) {
        if (text.find("SUMMARY:Peter de Vries") == std::string::npos)
            continue;
        peter = name;
        // The 4 skips "UID:"; the UID runs to the next CR.
        const std::size_t uid = text.find("UID:") + 4;
        peterUid = text.substr(uid, text.find('\r', uid) - uid);
    }
    ASSERT_FALSE(peter.empty());
    // Keeps the UID but changes summary and date; PublishedPeople afterwards must show Peter again
    // and no "Someone", so the sync has put back its own content.
    ASSERT_EQ(2, OtherClient(server_, "PUT", calendar_.url + peter,
                             Event(peterUid, "Someone", "20000101"), "text/calendar") /
                     100);
    // Third run: two contacts changed in the book and one event changed behind the program's back.
    run = Sync();
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    list = ListText();
    EXPECT_NE(list.find("01-03-1980 Anna Smit"), std::string::npos) << list;
    EXPECT_NE(list.find("31-12-1999 Cees Jansen-Vos"), std::string::npos) << list;
    // The CR after the old name keeps "Cees Jansen-Vos" from matching, so this proves the old line
    // is gone.
    EXPECT_EQ(list.find("Cees Jansen\r"), std::string::npos) << list;
    EXPECT_EQ(
        PublishedPeople(),
        (People{
            {"Anna Smit", 1}, {"Bram de Boer", 1}, {"Cees Jansen-Vos", 1}, {"Peter de Vries", 1}}));
    // The foreign event is still exactly as it was before the first sync.
    EXPECT_EQ(OtherEvent(), other);
}

// The final behaviour with the list's stable identities: a person renamed or with a corrected
// date keeps the resource (and the UID) of their event.
TEST_P(SyncCommand, ARenamedPersonKeepsTheirEvent)
{
    PutCard("uid-cees", "Cees Jansen", "1999-12-31");
    ASSERT_EQ(Sync().status, 0);
    // The resource names after the first run; the rename below must leave this set the same.
    const std::set<std::string> before = ResourceNames(connection_, calendar_.url);
    PutCard("uid-cees", "Cees Jansen-Vos", "1999-12-30");
    const SyncRun run = Sync();
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(ResourceNames(connection_, calendar_.url), before);
    // Cees counts as changed and Peter as unchanged; nothing is new or removed.
    EXPECT_NE(run.out.find("0 new, 1 changed, 1 unchanged, 0 removed"), std::string::npos)
        << run.out;
}

TEST_P(SyncCommand, AContactDeletedOnTheServerIsReportedAndRemovedOnlyWithRemoveDeleted)
{
    PutCard("uid-anna", "Anna Smit", "1980-02-29");
    PutCard("uid-cees", "Cees Jansen", "1999-12-31");
    ASSERT_EQ(Sync().status, 0);
    // Another client deletes Cees's card between the two runs.
    ASSERT_EQ(2, OtherClient(server_, "DELETE", AddressBookUrl(server_) + "uid-cees.vcf") / 100);

    SyncRun run = Sync();
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    // Without removeDeleted the deletion is only reported, by count and by name with date.
    EXPECT_NE(run.out.find("1 removed from the address book"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Removed from the address book: Cees Jansen (31-12-1999)"),
              std::string::npos)
        << run.out;
    // Cees stays in the list and keeps the event in the calendar.
    EXPECT_NE(ListText().find("Cees Jansen"), std::string::npos);
    EXPECT_EQ(PublishedPeople().count("Cees Jansen"), 1u);

    // With removeDeleted the person leaves both the list and the calendar.
    SyncCommandOptions remove;
    remove.removeDeleted = true;
    run = Sync(remove);
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(ListText().find("Cees Jansen"), std::string::npos) << ListText();
    EXPECT_EQ(PublishedPeople().count("Cees Jansen"), 0u);
    // Anna, still in the book, is untouched by the removal.
    EXPECT_EQ(PublishedPeople().count("Anna Smit"), 1u);
}

// However the kept state is lost (a token the server forgot, a damaged file, no file at all),
// the next sync reads everything anew and finds its events by name: every person once, in the
// list and in the calendar.
TEST_P(SyncCommand, AStaleTokenOrALostStateStillConverges)
{
    PutCard("uid-anna", "Anna Smit", "1980-02-29");
    ASSERT_EQ(Sync().status, 0);
    const std::string folder = DataFolder();
    // One way of spoiling the kept state, with whether the run must report that the state could
    // not be read.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool told; // the user is told the state could not be read
    };
    const Case cases[] = {
        {"stale token",
         [&] {
             SyncState state;
             ASSERT_TRUE(ParseSyncState(ReadAll(SyncStatePath(folder)), state));
             // The token kept for the first address book in the state.
             std::string& token = state.books.begin()->second.book.syncToken;
             ASSERT_FALSE(token.empty());
             // Flips the last character between '0' and '1' (any other last character becomes
             // '0'), so the token is one the server never issued.
             token.back() = token.back() == '0' ? '1' : '0';
             std::string error;
             ASSERT_TRUE(WriteSyncState(folder, state, error)) << error;
         },
         false},
        {"damaged", [&] { WriteAll(SyncStatePath(folder), "Natalium sync state 1\nbook\tx"); },
         true},
        {"gone", [&] { fs::remove(SyncStatePath(folder)); }, false},
    };
    // Numbers the cases; each one adds a fresh card, so every run has something new to read in.
    int number = 0;
    for (const Case& item : cases) {
        item.spoil();
        const std::string name = "Person " + std::to_string(++number);
        // Birthdays 2001-05-01, 2001-05-02 and 2001-05-03 for the three cases.
        PutCard("uid-" + std::to_string(number), name, "2001-05-0" + std::to_string(number));
        const SyncRun run = Sync();
        EXPECT_EQ(run.status, 0) << item.what << run.out << run.errors;
        // Only the damaged file must be reported; a changed token or a missing file is met
        // silently.
        EXPECT_EQ(run.errors.find("cannot be read from") != std::string::npos, item.told)
            << item.what << run.errors;
        const std::string list = ListText();
        // Reading everything anew must not add Anna a second time.
        EXPECT_EQ(Count(list, "Anna Smit"), 1u) << item.what << list;
        EXPECT_EQ(Count(list, name), 1u) << item.what << list;
        const std::map<std::string, int> people = PublishedPeople();
        // Peter, Anna and one person per case so far: 3 after the first case, 5 after the third.
        EXPECT_EQ(people.size(), 2u + static_cast<std::size_t>(number)) << item.what;
        // Every person in exactly one resource, so the events were found again rather than written
        // twice.
        for (const auto& [person, copies] : people)
            EXPECT_EQ(copies, 1) << item.what << ": " << person;
    }
}

TEST_P(SyncCommand, AServerKilledDuringThePublishFailsAndTheNextSyncConverges)
{
    std::string list;
    // Forty people born on 1 January 1910 to 1949, enough for the publish to take a while.
    for (int i = 0; i < 40; ++i)
        list += "01-01-19" + std::to_string(10 + i) + " Person " + std::to_string(i) + "\r\n";
    WriteAll(fs::path(DataFolder()) / "Natalium.dat", list);
    // Without address books the run only publishes, which narrows what the kill interrupts.
    account_.addressBooks.clear();
    std::string stored;
    // Stored again, since the account changed after SetUp stored it.
    ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account_, stored)) << stored;
    const std::string other = OtherEvent();

    SyncRun first;
    std::atomic<bool> done{false};
    // The sync runs on a thread of its own, so this thread can watch the calendar and kill the
    // server in the middle.
    std::thread sync([&] {
        first = Sync();
        done = true;
    });
    // A connection of its own for watching, apart from the fixture's connection.
    const DavConnection observer(AccountFor(server_), std::string(kEnglish));
    // Waits for at least six resources (the foreign event and five or more of ours), or until the
    // sync has already ended, in which case the status check below fails with its message.
    while (!done && ResourceNames(observer, calendar_.url).size() < 6)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Xandikos is stopped as a shutdown stops it (see DavServerTest), Radicale killed outright.
    server_.Kill(GetParam() == DavServerKind::Xandikos ? SIGTERM : SIGKILL);
    sync.join();
    // A run cut off by the dead server ends with status 1 and a sentence prefixed with the
    // program's name.
    ASSERT_EQ(first.status, 1) << "the server was killed after the sync ended";
    EXPECT_NE(first.errors.find("natalium: "), std::string::npos) << first.errors;
    // What was written before the failure is recorded.
    SyncState state;
    ASSERT_TRUE(ParseSyncState(ReadAll(SyncStatePath(DataFolder())), state));
    // Some events but not all forty were recorded, so the state shows the partial publish.
    EXPECT_GT(state.calendar.published.events.size(), 0u);
    EXPECT_LT(state.calendar.published.events.size(), 40u);

    // The server is started again on the same object for the second run.
    ASSERT_TRUE(server_.Start()) << server_.Log();
    const SyncRun next = Sync();
    ASSERT_EQ(next.status, 0) << next.out << next.errors;
    const std::map<std::string, int> people = PublishedPeople();
    // All forty once each: events written before the kill are found again and not duplicated.
    EXPECT_EQ(people.size(), 40u);
    for (const auto& [person, copies] : people)
        EXPECT_EQ(copies, 1) << person;
    EXPECT_EQ(OtherEvent(), other);
}

// ---- Radicale with a log-in, and one contact in the address book

class SyncWithRadicale : public ::testing::Test {
protected:
    // Checks that the server member came up; unlike SyncCommand, this fixture does not call Start.
    void SetUp() override
    {
        ASSERT_TRUE(server.Running()) << server.Log();
        ASSERT_TRUE(MakeAddressBook(server));
        // The book holds one card; the list holds only Peter.
        ASSERT_EQ(2, OtherClient(server, "PUT", AddressBookUrl(server) + "anna.vcf",
                                 Card("uid-anna", "Anna Smit", "1980-02-29"), "text/vcard") /
                         100);
        // No calendar in this account; only the tests that need one add it.
        account.server = server.Url();
        account.user = DavTestServer::kUser;
        account.addressBooks = {{AddressBookUrl(server), "Contacts"}};
        WriteAll(fs::path(DataFolder()) / "Natalium.dat", kList);
    }

    // The list each test starts with and expects to find afterwards.
    static constexpr const char* kList = "14-12-1986 Peter de Vries\r\n";
    DavTestServer server{DavServerKind::Radicale, NewFolder("server").string()};
    SyncAccount account;
};

// Failures, each told in a sentence, with the list left as it was.
TEST_F(SyncWithRadicale, EachFailureIsToldAndLeavesTheListAsItWas)
{
    // Builds a lookup that answers with the given status; only Failed carries a text, the Secret
    // Service's own error, which the run must pass on.
    const auto answer = [](SecretStatus status) {
        return [status](const std::string& code, const std::string&, const std::string&) {
            PasswordOutcome outcome;
            outcome.status = status;
            if (status == SecretStatus::Failed)
                outcome.text = EnNl(code, "The Secret Service gave an error: locked",
                                    "De Secret Service gaf een fout: locked");
            return outcome;
        };
    };
    // A copy of the list to write before each case and compare after.
    const std::string start = kList;
    struct Case {
        const char* what;
        std::string server; // empty: no account at all
        PasswordLookup password;
        std::string told;
    };
    // One case per way of failing, each with a part of the sentence the user must be told.
    const Case cases[] = {
        {"no account", "", PasswordOf("x"), "no server account is set up"},
        {"no Secret Service", server.Url(), answer(SecretStatus::NoService),
         "no Secret Service (such as GNOME Keyring or KWallet) answers"},
        {"no password kept", server.Url(), answer(SecretStatus::Missing),
         "no password of alice on " + server.Url() + " is kept"},
        {"Secret Service error", server.Url(), answer(SecretStatus::Failed), "locked"},
        {"wrong password", server.Url(), PasswordOf("not-the-password"), "password"},
        {"refused port", "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/",
         PasswordOf(DavTestServer::kPassword), "refuses the connection"},
    };
    for (const Case& item : cases) {
        // With an empty server the default account is stored, so the run finds no account at all.
        SyncAccount tried;
        if (!item.server.empty()) {
            tried = account;
            tried.server = item.server;
            // The book address is built under the case's server, so the run tries that server and
            // not the fixture's.
            tried.addressBooks = {{item.server + "alice/contacts/", "Contacts"}};
        }
        std::string stored;
        ASSERT_TRUE(StoreSyncAccount(ConfigStore(), tried, stored)) << stored;
        // The list is put back before each case, so a change made by one case cannot hide in the
        // next.
        WriteAll(fs::path(DataFolder()) / "Natalium.dat", start);
        const SyncRun run = RunSync(item.password);
        EXPECT_EQ(run.status, 1) << item.what;
        EXPECT_NE(run.errors.find(item.told), std::string::npos) << item.what << ": " << run.errors;
        // Whatever goes wrong, the real password never appears in the error text.
        EXPECT_EQ(run.errors.find(DavTestServer::kPassword), std::string::npos) << item.what;
        // A failing run leaves the list byte for byte as it was.
        EXPECT_EQ(ListText(), start) << item.what;
    }
}

// ---- The calendar as another program reads it

constexpr int kFirstYear = 2027;
constexpr int kLastYear = 2036; // ten years, three of them leap years
// Written into the options as Vooraf, and expected back as the alarm of every published event.
constexpr int kDaysAhead = 3;

TEST(SyncPublishedCalendar, ReadBackByAnotherProgramFallsDayForDayAsTheReminderViewCounts)
{
    // Radicale alone: this test is about how the calendar reads, not about the two servers.
    DavTestServer server(DavServerKind::Radicale, NewFolder("server").string());
    ASSERT_TRUE(server.Running()) << server.Log();
    const DavConnection connection(AccountFor(server), std::string(kEnglish));
    DavCollection calendar;
    DavError error;
    ASSERT_TRUE(MakeBirthdayCalendar(connection, server.CalendarHome(), calendar, error))
        << error.text;
    // No address books: the run only publishes the list.
    SyncAccount account;
    account.server = server.Url();
    account.user = DavTestServer::kUser;
    account.calendar = calendar;
    std::string stored;
    ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account, stored)) << stored;
    // Known and unknown leap days, an unknown age, two birthdays on either side of New Year, and
    // Peter, whom the block below renames.
    const std::string people = "29-02-1996 Leap Known\r\n29-02-3000 Leap Unknown\r\n"
                               "17-05-3000 Unknown Age\r\n01-01-1950 New Year\r\n"
                               "31-12-1949 Old Year\r\n14-12-1986 Peter de Vries\r\n";
    WriteAll(fs::path(DataFolder()) / "Natalium.dat", people);
    // Appends an Options section to the config file for the language and the days ahead; the
    // session of the next run reads it from there.
    WriteAll(ConfigStore().FilePath(),
             ReadAll(ConfigStore().FilePath()) +
                 "[Options]\nTaal=English\nVooraf=" + std::to_string(kDaysAhead) + "\n");
    SyncRun run = RunSync(PasswordOf(DavTestServer::kPassword));
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    // The resource names before the rename, which must still be the same after it.
    const std::set<std::string> published = ResourceNames(connection, calendar.url);
    // A rename afterwards, read and saved as the editor does: the person keeps their event.
    {
        AppState state;
        EditState edits;
        EntryList entries;
        RecordingDialogs dialogs;
        DataFileContext context{state, edits, entries, dialogs};
        context.dataFolder = DataFolder();
        ASSERT_TRUE(ReadDataFile(context, DataFilePath(DataFolder())).found);
        // Row 0 is the heading and the last row is empty, so RowCount() - 2 is the last person,
        // Peter.
        const std::size_t peter = entries.RowCount() - 2;
        ASSERT_EQ(entries.Cell(kNameColumn, peter), "Peter de Vries");
        entries.SetCell(kNameColumn, peter, "Peter de Vries-Smit");
        // The edit is recorded before the save, as the editor would record it.
        edits.Edited();
        ASSERT_TRUE(SpeedSaveClick(context));
    }
    run = RunSync(PasswordOf(DavTestServer::kPassword));
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    // The renamed person kept the resource of their event.
    EXPECT_EQ(ResourceNames(connection, calendar.url), published);

    // The reader, Debian's python3-caldav and python3-recurring-ical-events.
    const std::string texts = (NewFolder("read back") / "calendar.txt").string();
    // The password goes to the script through the environment rather than on the command line;
    // standard error joins the output so a failure is printed.
    const std::string command = "NATALIUM_TEST_DAV_PASSWORD='" +
                                std::string(DavTestServer::kPassword) + "' /usr/bin/python3 '" +
                                NATALIUM_TEST_DATA "/dav/read_published.py' '" + calendar.url +
                                "' alice " + std::to_string(kFirstYear) + " " +
                                std::to_string(kLastYear) + " '" + texts + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads the script's output to the end.
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    // A non-zero exit of the script fails the test with what it printed.
    ASSERT_EQ(pclose(pipe), 0) << output;
    // Prints the calendar as read back, for a person to look at.
    std::cout << "The calendar as python3-caldav reads it back from Radicale:\n"
              << ReadAll(texts) << std::endl;

    std::map<std::string, std::string> summaryOf; // uid -> summary
    std::map<std::string, int> alarmOf;           // summary -> days before
    std::map<std::string, std::set<int>> days;    // summary -> days it falls on
    std::istringstream lines(output);
    std::vector<std::pair<std::string, std::string>> occurrences;
    // Each line is tab-split: "EVENT uid summary alarm-days" (4 fields) or "DAY uid date" (3
    // fields); anything else fails the test.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 4 && fields[0] == "EVENT") {
            // Each UID must be listed once only.
            EXPECT_EQ(summaryOf.count(fields[1]), 0u) << "twice: " << fields[1];
            summaryOf[fields[1]] = fields[2];
            alarmOf[fields[2]] = std::stoi(fields[3]);
        } else if (fields.size() == 3 && fields[0] == "DAY") {
            occurrences.emplace_back(fields[1], fields[2]);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    // Dates come as yyyy-mm-dd: "2027-03-01" gives year 2027, month 3, day 1, turned into a day
    // number to compare with the reminder view.
    for (const auto& [uid, date] : occurrences)
        days[summaryOf[uid]].insert(DayNumberFromCivil(std::stoi(date.substr(0, 4)),
                                                       std::stoi(date.substr(5, 2)),
                                                       std::stoi(date.substr(8, 2))));

    // The list as published, against the reminder view of each day of the ten years.
    EntryList list;
    // The same people as in the file, with Peter under his new name, rebuilt to be counted by the
    // reminder view.
    list.ResetToHeading({"Name", "Date", "Age"});
    for (const auto& [date, name] :
         std::vector<std::pair<std::string, std::string>>{{"29-02-1996", "Leap Known"},
                                                          {"29-02-3000", "Leap Unknown"},
                                                          {"17-05-3000", "Unknown Age"},
                                                          {"01-01-1950", "New Year"},
                                                          {"31-12-1949", "Old Year"},
                                                          {"14-12-1986", "Peter de Vries-Smit"}})
        list.AppendRow({name, date});
    // A trailing empty row, as the list holds after reading; rows 1 to RowCount() - 2 are the
    // people.
    list.AppendRow();
    // Six people: eight rows minus the heading and the empty row, each with one event.
    ASSERT_EQ(summaryOf.size(), list.RowCount() - 2) << output;
    RecordingDialogs dialogs;
    ReminderInputs inputs;
    inputs.shortDateFormat = "dd-mm-yyyy";
    const int last = DayNumberFromCivil(kLastYear, 12, 31);
    std::map<std::string, int> seen;
    // Every day of the ten years, 2027 to 2036.
    for (int day = DayNumberFromCivil(kFirstYear, 1, 1); day <= last; ++day) {
        inputs.today = day;
        // Fills the offset column for the day set in inputs.today.
        ComputeDayOffsets(list, inputs, dialogs);
        for (std::size_t row = 1; row + 1 < list.RowCount(); ++row) {
            const std::string name = list.Cell(kNameColumn, row);
            const int offset = std::stoi(list.Cell(kOffsetColumn, row));
            const std::string where = name + " on " + FormatDate(day, "yyyy-mm-dd");
            // The event falls on this day exactly when the reminder view counts zero days to the
            // birthday.
            EXPECT_EQ(days[name].count(day) == 1, offset == 0) << where;
            if (offset == 0)
                ++seen[name];
        }
    }
    for (std::size_t row = 1; row + 1 < list.RowCount(); ++row) {
        const std::string name = list.Cell(kNameColumn, row);
        // Once a year for ten years, including the leap-day birthdays in the seven years without
        // 29 February.
        EXPECT_EQ(seen[name], kLastYear - kFirstYear + 1) << name;
        // Each event's alarm comes the configured number of days before it.
        EXPECT_EQ(alarmOf[name], kDaysAhead) << name;
    }
    // In a year without 29 February, a known leap-day birthday falls on 1 March.
    EXPECT_EQ(days["Leap Known"].count(DayNumberFromCivil(2027, 3, 1)), 1u);
    // A leap-day birthday of unknown year still falls on 29 February in 2028, a leap year.
    EXPECT_EQ(days["Leap Unknown"].count(DayNumberFromCivil(2028, 2, 29)), 1u);
    // No invented age for an unknown year, and the renamed person is there once.
    const std::string read = ReadAll(texts);
    // "SUMMARY:Peter de Vries" also matches the renamed summary, so one match means no event with
    // the old name is left.
    EXPECT_EQ(Count(read, "SUMMARY:Peter de Vries"), 1u) << read;
    EXPECT_NE(read.find("SUMMARY:Peter de Vries-Smit"), std::string::npos) << read;
}

// ---- The program itself

// `natalium --sync` as cron starts it; `environment` is added to the test's own. Gives the
// process id, or -1.
pid_t StartProgram(const std::vector<std::string>& environment, const std::string& output)
{
    // The given variables are listed before the test's own inherited ones.
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable != nullptr; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    // envp points into the strings held by `variables`, which stays alive until the spawn has
    // returned.
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // The natalium binary in the program folder, started with --sync alone.
    std::string program = std::string(NATALIUM_PROGRAM_DIR) + "/natalium";
    std::string option = "--sync";
    char* argv[] = {program.data(), option.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Nothing to read on standard input; output goes to a fresh file and standard error is joined
    // to it, so one file holds everything the program said.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // A spawn that fails gives -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the process, retrying when a signal interrupts the wait; gives the exit code, or 128
// plus the signal number for a killed process, as shells do: SIGKILL gives 137.
int WaitForProgram(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Killed in the middle of a sync (the list read in from the book and saved, the calendar half
// published), the program leaves the list whole, and its next run converges. On Xandikos, whose
// account needs no password, so no Secret Service takes part.
TEST(SyncProgram, KilledDuringASyncLeavesTheListWholeAndTheNextRunConverges)
{
    // Xandikos needs no password, so the spawned program needs no Secret Service.
    DavTestServer server(DavServerKind::Xandikos, NewFolder("server").string());
    ASSERT_TRUE(server.Running()) << server.Log();
    // The connection is made without user or password.
    const DavConnection connection(DavAccount{server.Url(), {}, {}}, std::string(kEnglish));
    DavCollection calendar;
    DavError error;
    ASSERT_TRUE(MakeBirthdayCalendar(connection, server.CalendarHome(), calendar, error))
        << error.text;
    ASSERT_EQ(201, OtherClient(server, "PUT", calendar.url + "other.ics",
                               Event("other", "Not ours", "20000101"), "text/calendar"));
    const std::string other = connection.Send("GET", calendar.url + "other.ics").body;
    // Ten cards with birthdays on 10 to 19 April 1990.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(2, OtherClient(server, "PUT",
                                 AddressBookUrl(server) + "card" + std::to_string(i) + ".vcf",
                                 Card("card-" + std::to_string(i), "Card " + std::to_string(i),
                                      "1990-04-1" + std::to_string(i % 10)),
                                 "text/vcard") /
                         100);
    SyncAccount account;
    account.server = server.Url();
    account.addressBooks = {{AddressBookUrl(server), "Contacts"}};
    account.calendar = calendar;
    std::string stored;
    ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account, stored)) << stored;
    std::string list;
    // The same forty people as in the publish test above.
    for (int i = 0; i < 40; ++i)
        list += "01-01-19" + std::to_string(10 + i) + " Person " + std::to_string(i) + "\r\n";
    WriteAll(fs::path(DataFolder()) / "Natalium.dat", list);

    const std::string output = (NewFolder("program") / "output").string();
    // The program starts with the test's own environment only.
    const pid_t pid = StartProgram({}, output);
    ASSERT_NE(pid, -1);
    // Waits for at least six resources in the calendar, or for the process to have ended; kill
    // with signal 0 only checks that it still exists.
    while (ResourceNames(connection, calendar.url).size() < 6 && kill(pid, 0) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Killed with no chance to clean up.
    kill(pid, SIGKILL);
    // The status shows whether the kill, rather than a normal end, stopped the program.
    EXPECT_EQ(WaitForProgram(pid), 128 + SIGKILL) << "it ended before the kill\n"
                                                  << ReadAll(output);
    // The list: as it was, or with the book's ten cards, never anything between.
    const std::string after = ListText();
    // The list is either untouched or holds all ten cards, never a part of them.
    EXPECT_TRUE(after == list || Count(after, "Card ") == 10u) << after;

    // The second run must end well.
    ASSERT_EQ(WaitForProgram(StartProgram({}, output)), 0) << ReadAll(output);
    const std::string synced = ListText();
    EXPECT_EQ(Count(synced, "Person "), 40u) << synced;
    EXPECT_EQ(Count(synced, "Card "), 10u) << synced;
    const std::map<std::string, std::string> published = Resources(connection, calendar.url);
    // Forty people, ten cards and the foreign event: 51 resources.
    EXPECT_EQ(published.size(), 51u);
    std::set<std::string> summaries;
    for (const auto& [name, text] : published)
        summaries.insert(text.substr(text.find("SUMMARY:")));
    EXPECT_EQ(summaries.size(), 51u);
    EXPECT_EQ(connection.Send("GET", calendar.url + "other.ics").body, other);
}

// Without a Secret Service there is no password to be had without a window: the program says
// so and ends with status 1, the list untouched.
TEST_F(SyncWithRadicale, TheProgramWithoutASecretServiceEndsWithTheReason)
{
    std::string stored;
    ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account, stored)) << stored;
    const std::string output = (NewFolder("program") / "output").string();
    // Points the session bus at a socket in an empty folder, where nothing listens, so no Secret
    // Service can answer.
    const std::string noBus =
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + NewFolder("no bus").string() + "/socket";
    // English messages, so the sentence can be found in the output.
    ASSERT_EQ(WaitForProgram(StartProgram({noBus, "LANGUAGE=en", "LANG=C.UTF-8"}, output)), 1)
        << ReadAll(output);
    EXPECT_NE(ReadAll(output).find("no Secret Service"), std::string::npos) << ReadAll(output);
    // The list is left exactly as SetUp wrote it.
    EXPECT_EQ(ListText(), kList);
}

// The password from GNOME Keyring: the program reads it there and synchronises. Run by
// tests/secrets/run_with_keyring.sh, which starts the keyring on a bus of its own (disabled in
// a run without it, where no Secret Service answers).
TEST_F(SyncWithRadicale, DISABLED_TheProgramWithThePasswordInGnomeKeyringSynchronises)
{
    const DavConnection connection(AccountFor(server), std::string(kEnglish));
    DavCollection calendar;
    DavError error;
    ASSERT_TRUE(MakeBirthdayCalendar(connection, server.CalendarHome(), calendar, error))
        << error.text;
    account.calendar = calendar;
    std::string stored;
    ASSERT_TRUE(StoreSyncAccount(ConfigStore(), account, stored)) << stored;
    // Saves the password in the keyring so the spawned program can read it there.
    const PasswordOutcome saved = SaveAccountPassword(std::string(kEnglish), account.server,
                                                      account.user, DavTestServer::kPassword);
    ASSERT_EQ(saved.status, SecretStatus::Done) << saved.text;

    const std::string output = (NewFolder("program") / "output").string();
    // The program runs with English messages and the test's environment, keyring bus included.
    ASSERT_EQ(WaitForProgram(StartProgram({"LANGUAGE=en"}, output)), 0) << ReadAll(output);
    EXPECT_NE(ListText().find("29-02-1980 Anna Smit"), std::string::npos) << ListText();
    // Two events: Anna from the book and Peter from the list.
    EXPECT_EQ(ResourceNames(connection, calendar.url).size(), 2u);
    // The password never appears in what the program printed.
    EXPECT_EQ(ReadAll(output).find(DavTestServer::kPassword), std::string::npos);
}

} // namespace
} // namespace natalium::test
