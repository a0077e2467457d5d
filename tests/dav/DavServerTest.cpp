// CardDAV and CalDAV against real servers: Radicale and Xandikos, each started by the test on a
// free port of 127.0.0.1 (tests/DavTestServer.h). "Another client" is curl, run beside the
// program's own exchanges, as a phone or a second computer would change the same server.
#include "../DavTestServer.h"
#include "../HttpsTestServer.h"
#include "../TestSupport.h"
#include "DavTestClient.h"

#include "core/integration/sync/DavAddressBook.h"
#include "core/integration/sync/DavCalendar.h"
#include "core/integration/sync/DavConnection.h"
#include "core/integration/sync/DavDiscovery.h"
#include "core/support/Language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

namespace natalium::test {
namespace {

class DavServers : public ::testing::TestWithParam<DavServerKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.Start()) << server_.Log();
        ASSERT_TRUE(MakeAddressBook(server_));
    }

    std::string BookUrl() const { return AddressBookUrl(server_); }

    // A new calendar holding an event of another client, and sixty people to publish there.
    void PrepareLargePublish(DavCollection& calendar, std::vector<DavEvent>& events)
    {
        DavError error;
        ASSERT_TRUE(MakeBirthdayCalendar(connection_, server_.CalendarHome(), calendar, error))
            << error.text;
        ASSERT_EQ(201, OtherClient(server_, "PUT", calendar.url + "other.ics",
                                   Event("other", "Not ours", "20000101"), "text/calendar"));
        for (int i = 0; i < 60; ++i) {
            const std::string uid = "person-" + std::to_string(i);
            events.push_back({uid, Event(uid, "Person " + std::to_string(i), "19700101")});
        }
    }

    // Until a few events of a publish under way are on the server (or it is `done`).
    void WaitForSomeEvents(const DavCollection& calendar, const std::atomic<bool>& done) const
    {
        const DavConnection observer(AccountFor(server_), std::string(kEnglish));
        while (!done && ResourceNames(observer, calendar.url).size() < 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // After a publish that stopped halfway: everything recorded as written is there, and the
    // next publish brings every person exactly once and leaves the other client's event alone.
    void ExpectNextPublishConverges(const DavCollection& calendar,
                                    const std::vector<DavEvent>& events, DavPublished& published)
    {
        std::set<std::string> names = ResourceNames(connection_, calendar.url);
        for (const auto& [uid, event] : published.events)
            EXPECT_EQ(1u, names.count(uid + ".ics")) << uid;
        DavPublishReport report;
        ASSERT_TRUE(PublishCalendar(connection_, calendar.url, events, published, report))
            << report.error.text;
        EXPECT_EQ(events.size(), published.events.size());
        names = ResourceNames(connection_, calendar.url);
        EXPECT_EQ(events.size() + 1, names.size());
        EXPECT_EQ(1u, names.count("other.ics"));
    }

    DavTestServer server_{GetParam(), NewFolder("server").string()};
    DavConnection connection_{AccountFor(server_), std::string(kEnglish)};
};

std::string Name(const ::testing::TestParamInfo<DavServerKind>& info)
{
    return DavServerName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Both, DavServers,
                         ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos), Name);

TEST_P(DavServers, DiscoveryFindsTheUsersAddressBooksAndCalendarsWithTheirNames)
{
    DavDirectory directory;
    DavError error;
    ASSERT_TRUE(DiscoverDav(connection_, directory, error)) << error.text;
    EXPECT_EQ(server_.Url(std::string(DavTestServer::kUser) + "/"), directory.principalUrl);
    ASSERT_EQ(1u, directory.addressBooks.size());
    EXPECT_EQ(BookUrl(), directory.addressBooks[0].url);
    if (GetParam() == DavServerKind::Radicale) {
        EXPECT_EQ("Contacts", directory.addressBooks[0].displayName);
    }
    // Radicale starts without calendars, Xandikos with one.
    EXPECT_EQ(GetParam() == DavServerKind::Radicale ? 0u : 1u, directory.calendars.size());

    // A new birthday calendar is then listed too, with the name in the user's language; a
    // second one takes a folder of its own.
    DavCollection made;
    const DavConnection dutch(AccountFor(server_), std::string(kDutch));
    ASSERT_TRUE(MakeBirthdayCalendar(dutch, directory.calendarHomes.at(0), made, error))
        << error.text;
    EXPECT_EQ("Verjaardagen", made.displayName);
    DavCollection second;
    ASSERT_TRUE(MakeBirthdayCalendar(connection_, directory.calendarHomes.at(0), second, error))
        << error.text;
    EXPECT_NE(made.url, second.url);
    ASSERT_TRUE(DiscoverDav(connection_, directory, error)) << error.text;
    std::set<std::string> names;
    for (const DavCollection& calendar : directory.calendars)
        names.insert(calendar.displayName);
    EXPECT_EQ(1u, names.count("Verjaardagen"));
    EXPECT_EQ(1u, names.count("Birthdays"));
}

TEST_P(DavServers, PublishingWritesChangesAndRemovesOnlyItsOwnEvents)
{
    DavCollection calendar;
    DavError error;
    ASSERT_TRUE(MakeBirthdayCalendar(connection_, server_.CalendarHome(), calendar, error))
        << error.text;
    // Someone else's event in the same calendar is never touched.
    ASSERT_EQ(201, OtherClient(server_, "PUT", calendar.url + "other.ics",
                               Event("other", "Not ours", "20000101"), "text/calendar"));

    std::vector<DavEvent> events = {{"uid-a", Event("uid-a", "Anna", "19800229")},
                                    {"uid-b", Event("uid-b", "Bram", "20000101")},
                                    {"uid c/1", Event("uid c/1", "Cees", "19991231")}};
    DavPublished published;
    DavPublishReport report;
    ASSERT_TRUE(PublishCalendar(connection_, calendar.url, events, published, report))
        << report.error.text;
    EXPECT_EQ(3u, report.created);
    EXPECT_EQ(3u, published.events.size());
    auto texts = Resources(connection_, calendar.url);
    ASSERT_EQ(4u, texts.size());
    EXPECT_NE(std::string::npos, texts["uid-a.ics"].find("SUMMARY:Anna"));
    const std::string odd = fs::path(DavPath(DavEventUrl(calendar.url, "uid c/1"))).filename();
    EXPECT_NE("uid c/1.ics", odd);
    EXPECT_NE(std::string::npos, texts[odd].find("SUMMARY:Cees"));

    // Nothing changed: nothing written.
    ASSERT_TRUE(PublishCalendar(connection_, calendar.url, events, published, report));
    EXPECT_EQ(3u, report.unchanged);
    EXPECT_EQ(0u, report.created + report.changed + report.removed);

    // A rename keeps the resource (the same UID, no second event); a person gone is removed.
    events[1].calendar = Event("uid-b", "Bram Bakker", "20000101");
    events.pop_back();
    ASSERT_TRUE(PublishCalendar(connection_, calendar.url, events, published, report))
        << report.error.text;
    EXPECT_EQ(1u, report.changed);
    EXPECT_EQ(1u, report.removed);
    texts = Resources(connection_, calendar.url);
    ASSERT_EQ(3u, texts.size());
    EXPECT_NE(std::string::npos, texts["uid-b.ics"].find("SUMMARY:Bram Bakker"));
    EXPECT_NE(std::string::npos, texts["other.ics"].find("SUMMARY:Not ours"));

    // An event of ours deleted on the server by someone else is written anew.
    ASSERT_EQ(2, OtherClient(server_, "DELETE", DavEventUrl(calendar.url, "uid-a")) / 100);
    ASSERT_TRUE(PublishCalendar(connection_, calendar.url, events, published, report))
        << report.error.text;
    EXPECT_EQ(1u, report.created);
    EXPECT_EQ(3u, Resources(connection_, calendar.url).size());
}

TEST_P(DavServers, AWriteRacingAnotherClientReadsTheResourceAgainAndTriesOnce)
{
    DavCollection calendar;
    DavError error;
    ASSERT_TRUE(MakeBirthdayCalendar(connection_, server_.CalendarHome(), calendar, error))
        << error.text;
    DavPublished published;
    DavPublishReport report;
    ASSERT_TRUE(PublishCalendar(connection_, calendar.url,
                                {{"uid-a", Event("uid-a", "Anna", "19800229")}}, published,
                                report));
    const std::string read = published.events.at("uid-a").etag;
    // Between the program's read and its write, a phone changes the event.
    const std::string url = DavEventUrl(calendar.url, "uid-a");
    ASSERT_EQ(2, OtherClient(server_, "PUT", url, Event("uid-a", "Anna (phone)", "19800229"),
                             "text/calendar") /
                     100);
    // The write with the etag it read fails with 412, reads again and wins on the second try.
    std::string written;
    ASSERT_TRUE(WriteDavEvent(connection_, url, Event("uid-a", "Anna Smit", "19800229"), read,
                              written, error))
        << error.text;
    EXPECT_FALSE(written.empty());
    EXPECT_NE(read, written);
    EXPECT_NE(std::string::npos, connection_.Send("GET", url).body.find("SUMMARY:Anna Smit"));

    // A removal with a stale etag does the same.
    ASSERT_EQ(2, OtherClient(server_, "PUT", url, Event("uid-a", "Anna again", "19800229"),
                             "text/calendar") /
                     100);
    ASSERT_TRUE(RemoveDavEvent(connection_, url, written, error)) << error.text;
    EXPECT_EQ(404, connection_.Send("GET", url).status);
}

TEST_P(DavServers, AnAddressBookIsReadFullyThenOnlyItsChanges)
{
    const std::string book = BookUrl();
    for (const char* name : {"anna", "bram", "cees"})
        ASSERT_EQ(2,
                  OtherClient(server_, "PUT", book + name + ".vcf",
                              Card(std::string("card-") + name, name, "1980-02-29"), "text/vcard") /
                      100);
    // With the server's sync tokens, and by comparing every ETag as for a server without them.
    for (const bool tokens : {true, false}) {
        SCOPED_TRACE(tokens ? "sync tokens" : "ETags");
        DavBookState start;
        start.noSyncTokens = !tokens;
        DavBookChanges first;
        DavError error;
        ASSERT_TRUE(ReadAddressBook(connection_, book, start, first, error)) << error.text;
        EXPECT_TRUE(first.fullRead);
        EXPECT_EQ(3u, first.changed.size());
        EXPECT_TRUE(first.removed.empty());
        EXPECT_EQ(tokens, !first.state.syncToken.empty());
        for (const DavCard& card : first.changed)
            EXPECT_NE(std::string::npos, card.vcard.find("BEGIN:VCARD"));

        // A phone adds one, changes one and deletes one.
        const std::string suffix = tokens ? "1" : "2";
        ASSERT_EQ(2, OtherClient(server_, "PUT", book + "dirk" + suffix + ".vcf",
                                 Card("card-dirk" + suffix, "dirk", "2000-01-01"), "text/vcard") /
                         100);
        const std::string changed = tokens ? "bram" : "anna";
        ASSERT_EQ(2, OtherClient(server_, "PUT", book + changed + ".vcf",
                                 Card("card-" + changed, changed, "1999-12-31"), "text/vcard") /
                         100);
        const std::string deleted = tokens ? "cees" : "dirk1";
        ASSERT_EQ(2, OtherClient(server_, "DELETE", book + deleted + ".vcf") / 100);

        DavBookChanges next;
        ASSERT_TRUE(ReadAddressBook(connection_, book, first.state, next, error)) << error.text;
        EXPECT_EQ(!tokens, next.fullRead);
        ASSERT_EQ(2u, next.changed.size());
        std::set<std::string> paths;
        for (const DavCard& card : next.changed)
            paths.insert(fs::path(card.path).filename().string());
        EXPECT_EQ((std::set<std::string>{"dirk" + suffix + ".vcf", changed + ".vcf"}), paths);
        ASSERT_EQ(1u, next.removed.size());
        EXPECT_EQ(DavPath(book + deleted + ".vcf"), next.removed[0]);
        EXPECT_EQ(0u, next.unreadable);

        // Nothing more changed: nothing more read.
        DavBookChanges quiet;
        ASSERT_TRUE(ReadAddressBook(connection_, book, next.state, quiet, error)) << error.text;
        EXPECT_TRUE(quiet.changed.empty());
        EXPECT_TRUE(quiet.removed.empty());
        EXPECT_EQ(next.state.etags, quiet.state.etags);
    }
}

TEST_P(DavServers, AStaleSyncTokenStartsOverWithAFullRead)
{
    const std::string book = BookUrl();
    for (const char* name : {"anna", "bram"})
        ASSERT_EQ(2,
                  OtherClient(server_, "PUT", book + name + ".vcf",
                              Card(std::string("card-") + name, name, "1980-02-29"), "text/vcard") /
                      100);
    DavBookChanges first;
    DavError error;
    ASSERT_TRUE(ReadAddressBook(connection_, book, {}, first, error)) << error.text;
    ASSERT_EQ(2u, first.changed.size());
    ASSERT_EQ(2, OtherClient(server_, "DELETE", book + "anna.vcf") / 100);

    // A token the server never gave (as after a restore of the server from a backup).
    DavBookState stale = first.state;
    stale.syncToken = GetParam() == DavServerKind::Radicale
                          ? "http://radicale.org/ns/sync/0000000000000000000000000000000000000000"
                          : "http://xandikos.org/ns/sync/0000000000000000000000000000000000000000";
    DavBookChanges again;
    ASSERT_TRUE(ReadAddressBook(connection_, book, stale, again, error)) << error.text;
    EXPECT_TRUE(again.fullRead);
    EXPECT_FALSE(again.state.syncToken.empty());
    EXPECT_NE(stale.syncToken, again.state.syncToken);
    EXPECT_EQ(std::vector<std::string>{DavPath(book + "anna.vcf")}, again.removed);
    EXPECT_TRUE(again.changed.empty()); // bram is unchanged: not read again
    EXPECT_EQ(1u, again.state.etags.size());
}

TEST_P(DavServers, AServerKilledDuringAPublishFailsClearlyAndTheNextPublishConverges)
{
    DavCollection calendar;
    std::vector<DavEvent> events;
    ASSERT_NO_FATAL_FAILURE(PrepareLargePublish(calendar, events));
    DavPublished published;
    DavPublishReport report;
    std::atomic<bool> done{false};
    bool completed = true;
    std::thread publish([&] {
        completed = PublishCalendar(connection_, calendar.url, events, published, report);
        done = true;
    });
    WaitForSomeEvents(calendar, done);
    // Xandikos keeps its data in a git repository; killed outright in the middle of a write, it
    // was seen to answer 500 for that item after its restart, a damage to the server no client
    // can mend. It is stopped as a shutdown stops it; Radicale is killed outright.
    server_.Kill(GetParam() == DavServerKind::Xandikos ? SIGTERM : SIGKILL);
    publish.join();
    ASSERT_FALSE(completed) << "the server was killed after the publish ended";
    EXPECT_TRUE(report.error.failure == DavFailure::Refused ||
                report.error.failure == DavFailure::Unreachable)
        << report.error.text;
    EXPECT_FALSE(report.error.text.empty());
    EXPECT_LT(report.created, events.size());
    EXPECT_EQ(report.created, published.events.size());

    ASSERT_TRUE(server_.Start()) << server_.Log();
    ExpectNextPublishConverges(calendar, events, published);
}

TEST_P(DavServers, APublishCalledOffHalfwayStopsThereAndTheNextPublishConverges)
{
    DavCollection calendar;
    std::vector<DavEvent> events;
    ASSERT_NO_FATAL_FAILURE(PrepareLargePublish(calendar, events));
    const auto cancel = std::make_shared<DavCancel>();
    const DavConnection cancellable(AccountFor(server_), std::string(kDutch), cancel);
    DavPublished published;
    DavPublishReport report;
    std::atomic<bool> done{false};
    bool completed = true;
    std::thread publish([&] {
        completed = PublishCalendar(cancellable, calendar.url, events, published, report);
        done = true;
    });
    WaitForSomeEvents(calendar, done);
    cancel->Cancel();
    publish.join();
    ASSERT_FALSE(completed) << "the publish ended before it was called off";
    EXPECT_EQ(DavFailure::Cancelled, report.error.failure) << report.error.text;
    EXPECT_NE(std::string::npos, report.error.text.find("is afgebroken")) << report.error.text;
    EXPECT_LT(report.created, events.size());
    EXPECT_EQ(report.created, published.events.size());
    // Nothing went out after it was called off: at most the write under way then reached the
    // server unrecorded (and is written over, by its name, next time).
    EXPECT_LE(ResourceNames(connection_, calendar.url).size(), published.events.size() + 2);

    ExpectNextPublishConverges(calendar, events, published);
}

// ---- Failures told in words

TEST(DavFailures, AWrongPasswordIsToldInWordsWithoutThePassword)
{
    DavTestServer server(DavServerKind::Radicale, NewFolder("server").string());
    ASSERT_TRUE(server.Running()) << server.Log();
    for (const std::string_view language : {kEnglish, kDutch}) {
        const DavConnection connection(
            DavAccount{server.Url(), DavTestServer::kUser, "open-sesame-42"},
            std::string(language));
        DavDirectory directory;
        DavError error;
        ASSERT_FALSE(DiscoverDav(connection, directory, error));
        EXPECT_EQ(DavFailure::Password, error.failure);
        EXPECT_EQ(401, error.status);
        EXPECT_NE(std::string::npos,
                  error.text.find(language == kDutch ? "wachtwoord" : "password"))
            << error.text;
        EXPECT_EQ(std::string::npos, error.text.find("open-sesame-42"));
    }
    // Another user's collections are not the user's: 403, not a wrong password.
    const DavConnection bob(
        DavAccount{server.Url(), DavTestServer::kOtherUser, DavTestServer::kOtherPassword},
        std::string(kEnglish));
    std::vector<DavCollection> books, calendars;
    DavError error;
    EXPECT_FALSE(ListDavCollections(bob, server.AddressBookHome(), books, calendars, error));
    EXPECT_EQ(DavFailure::Forbidden, error.failure) << error.text;
}

TEST(DavFailures, AMissingCollectionIsToldInWords)
{
    DavTestServer server(DavServerKind::Xandikos, NewFolder("server").string());
    ASSERT_TRUE(server.Running()) << server.Log();
    const DavConnection connection(DavAccount{server.Url(), {}, {}}, std::string(kDutch));
    DavBookChanges changes;
    DavError error;
    const std::string missing = server.Url("alice/contacts/gone/");
    ASSERT_FALSE(ReadAddressBook(connection, missing, {}, changes, error));
    EXPECT_EQ(DavFailure::Missing, error.failure);
    EXPECT_NE(std::string::npos, error.text.find("Er is geen verzameling")) << error.text;
    EXPECT_NE(std::string::npos, error.text.find(missing)) << error.text;
}

TEST(DavFailures, ARefusedPortIsToldInWords)
{
    const int port = FreeLoopbackPort();
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
    for (const std::string_view language : {kEnglish, kDutch}) {
        const DavConnection connection(DavAccount{address, "alice", "secret"},
                                       std::string(language));
        DavDirectory directory;
        DavError error;
        ASSERT_FALSE(DiscoverDav(connection, directory, error));
        EXPECT_EQ(DavFailure::Refused, error.failure);
        EXPECT_NE(std::string::npos, error.text.find(language == kDutch ? "weigert de verbinding"
                                                                        : "refuses the connection"))
            << error.text;
        EXPECT_NE(std::string::npos, error.text.find("127.0.0.1:" + std::to_string(port)));
    }
}

// A server that takes the connection and never answers: the exchange waits until it is called
// off from another thread, then ends at once, and so does the rest of the discovery (its other
// addresses are not tried). A connection called off sends nothing any more.
TEST(DavCancelling, AnExchangeWithAServerThatNeverAnswersEndsSoonAfterItIsCalledOff)
{
    SilentServer server;
    ASSERT_GT(server.Port(), 0);
    const auto cancel = std::make_shared<DavCancel>();
    const DavConnection connection(DavAccount{server.Url(), "alice", "secret"}, std::string(kDutch),
                                   cancel);
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> calledOff{0};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        calledOff = Clock::now().time_since_epoch().count();
        cancel->Cancel();
    });
    DavDirectory directory;
    DavError error;
    const bool found = DiscoverDav(connection, directory, error);
    const Clock::time_point ended = Clock::now();
    canceller.join();
    EXPECT_FALSE(found);
    EXPECT_EQ(DavFailure::Cancelled, error.failure) << error.text;
    EXPECT_NE(std::string::npos, error.text.find("is afgebroken")) << error.text;
    const auto afterCancel = ended - Clock::time_point(Clock::duration(calledOff.load()));
    EXPECT_GE(afterCancel, Clock::duration::zero()) << "it ended before it was called off";
    EXPECT_LT(afterCancel, std::chrono::seconds(1));

    // Called off, a connection goes to no server any more (this port would refuse it).
    const DavConnection refused(
        DavAccount{"http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/", {}, {}},
        std::string(kEnglish), cancel);
    error = refused.Describe(refused.Send("PROPFIND", refused.ServerUrl()));
    EXPECT_EQ(DavFailure::Cancelled, error.failure) << error.text;
    EXPECT_NE(std::string::npos, error.text.find("was called off")) << error.text;
}

TEST(DavFailures, AnAddressThatIsNeitherHttpsNorThisComputerIsNeverTried)
{
    const DavConnection connection(DavAccount{"http://example.org/dav/", "alice", "secret"},
                                   std::string(kEnglish));
    DavDirectory directory;
    DavError error;
    ASSERT_FALSE(DiscoverDav(connection, directory, error));
    EXPECT_EQ(DavFailure::Address, error.failure);
    EXPECT_NE(std::string::npos, error.text.find("only https://")) << error.text;
}

// tests/data/dav/redirect_server.py on a free port: redirects as asked, and notes whether the
// requests that reach it carry a password.
class RedirectServer {
public:
    explicit RedirectServer(const std::string& log) : log_(log)
    {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> arguments = {"python3",
                                              NATALIUM_TEST_DATA "/dav/redirect_server.py", log};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        std::string line;
        char c;
        while (pid_ != -1 && line.find('\n') == std::string::npos && read(output[0], &c, 1) == 1)
            line += c;
        close(output[0]);
        if (line.rfind("PORT ", 0) == 0)
            port_ = std::stoi(line.substr(5));
    }
    ~RedirectServer()
    {
        if (pid_ != -1) {
            kill(pid_, SIGTERM);
            int status = 0;
            while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
            }
        }
    }
    RedirectServer(const RedirectServer&) = delete;
    RedirectServer& operator=(const RedirectServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& host, const std::string& path) const
    {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }
    std::string Log() const { return ReadAll(log_); }

private:
    std::string log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST(DavRedirects, AreFollowedWithinTheRulesAndThePasswordStaysWithItsServer)
{
    RedirectServer server((NewFolder("redirects") / "log").string());
    ASSERT_GT(server.Port(), 0);
    DavRequest request;
    request.method = "PROPFIND";
    request.user = "alice";
    request.password = "only-for-127.0.0.1";

    // To the same server: followed, with the password.
    request.url = server.Url("127.0.0.1", "/to//same");
    DavResponse response = DavSend(request);
    EXPECT_EQ(207, response.status) << response.error;
    EXPECT_EQ(server.Url("127.0.0.1", "/same"), response.url);
    // To another server (another host name is another server): followed, without it.
    request.url = server.Url("127.0.0.1", "/to/" + server.Url("localhost", "/elsewhere"));
    response = DavSend(request);
    EXPECT_EQ(207, response.status) << response.error;
    EXPECT_EQ("AUTH /same\nNOAUTH /elsewhere\n", server.Log());

    // Away from this computer over plain HTTP: not followed; nothing is tried there.
    request.url = server.Url("127.0.0.1", "/to/http://dav.example.org/");
    response = DavSend(request);
    EXPECT_EQ(DavProblem::RedirectNotAllowed, response.problem);
    // Without end: stopped after a few.
    request.url = server.Url("127.0.0.1", "/loop");
    response = DavSend(request);
    EXPECT_EQ(DavProblem::TooManyRedirects, response.problem);
    const DavConnection connection(DavAccount{server.Url("127.0.0.1", "/"), {}, {}},
                                   std::string(kEnglish));
    const DavError error = connection.Describe(response);
    EXPECT_EQ(DavFailure::Address, error.failure);
    EXPECT_NE(std::string::npos, error.text.find("is not followed")) << error.text;
}

// Over HTTPS, against the update tests' server with a certificate made for the test.
TEST(DavFailures, CertificateTimeOutAndSizeAreToldInWords)
{
    const fs::path root = NewFolder("root");
    WriteAll(root / "card.vcf", std::string(4000, 'x'));
    HttpsTestServer server(root.string(), NewFolder("certificate").string());
    ASSERT_TRUE(server.Running());

    // Not trusted: the system's certificates do not vouch for it.
    const DavConnection connection(DavAccount{server.Address(), {}, {}}, std::string(kDutch));
    unsetenv("SSL_CERT_FILE");
    DavError error = connection.Describe(connection.Send("GET", server.Address("card.vcf")));
    EXPECT_EQ(DavFailure::Certificate, error.failure);
    EXPECT_NE(std::string::npos, error.text.find("wordt niet vertrouwd")) << error.text;

    setenv("SSL_CERT_FILE", server.CertificateFile().c_str(), 1);
    DavRequest request;
    request.method = "GET";
    request.url = server.Address("card.vcf");
    EXPECT_EQ(200, DavSend(request).status);
    EXPECT_EQ(4000u, DavSend(request).body.size());

    request.maxResponseBytes = 1000;
    DavResponse response = DavSend(request);
    EXPECT_EQ(DavProblem::TooLarge, response.problem);
    EXPECT_TRUE(response.body.empty());

    request.url = server.Address("silent/card.vcf");
    request.maxResponseBytes = 1 << 20;
    request.totalMilliseconds = 800;
    const auto start = std::chrono::steady_clock::now();
    response = DavSend(request);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(DavProblem::TimedOut, response.problem);
    error = connection.Describe(response);
    EXPECT_EQ(DavFailure::TimedOut, error.failure);
    EXPECT_NE(std::string::npos, error.text.find("niet op tijd")) << error.text;
}

} // namespace
} // namespace natalium::test
