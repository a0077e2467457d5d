// The Synchronise window's logic without a window or a server: which addresses Connect and OK
// take, which password Connect uses, what stays chosen after a Connect, and what OK stores where
// no Secret Service answers (the session bus is pointed at nothing, as on a desktop without one).
#include "core/integration/sync/SyncSetup.h"
#include "../TestSupport.h"
#include "core/support/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace natalium::test {
namespace {

const std::string kLang(kEnglish);

SyncAccount StoredAccount()
{
    SyncAccount account;
    account.server = "https://dav.example.org/";
    account.user = "anna";
    account.addressBooks = {{"https://dav.example.org/anna/family/", "Family"},
                            {"https://dav.example.org/anna/old/", "Old"}};
    account.calendar = {"https://dav.example.org/anna/birthdays/", "Birthdays"};
    return account;
}

void WithoutSecretService()
{
    const std::string bus = "unix:path=" + (NewFolder("no-bus") / "bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
}

TEST(SyncSetup, ConnectAndOkTakeOnlyAddressesThatMayBeUsed)
{
    const struct {
        const char* server;
        bool taken;
        const char* said; // part of the reason when not taken
    } cases[] = {
        {"", false, "Type the address of the server"},
        {"   ", false, "Type the address of the server"},
        {"http://dav.example.org/", false, "only https://"},
        {"https://anna:secret@dav.example.org/", false, "must not hold a user name or password"},
        {"anna:secret@dav.example.org", false, "must not hold a user name or password"},
        {"dav.example.org", true, ""}, // https:// is assumed
        {" https://dav.example.org/dav/ ", true, ""},
        {"http://127.0.0.1:5232/", true, ""}, // a server on this computer
    };
    const RunPasswords run;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        SyncSetup setup(kLang, {});
        setup.SetServer(c.server);
        setup.SetUser("anna");
        setup.SetPassword("pw");
        SyncConnectJob connect;
        EXPECT_EQ(c.taken, setup.PrepareConnect(run, connect));
        if (!c.taken) {
            EXPECT_NE(std::string::npos, setup.Status().find(c.said)) << setup.Status();
            // The password never shows in what the user is told.
            EXPECT_EQ(std::string::npos, setup.Status().find("secret"));
        }
        SyncStoreJob store;
        EXPECT_EQ(c.taken, setup.PrepareStore(store));
    }
}

TEST(SyncSetup, ConnectUsesTheTypedPasswordElseTheKeptOne)
{
    RunPasswords run;
    run.Remember("https://dav.example.org/", "anna", "from-this-run");
    SyncSetup setup(kLang, StoredAccount());
    SyncConnectJob job;
    ASSERT_TRUE(setup.PrepareConnect(run, job));
    EXPECT_TRUE(job.lookUpPassword);
    EXPECT_EQ("", job.account.password);
    EXPECT_EQ(std::optional<std::string>("from-this-run"), job.keptForThisRun);

    setup.SetPassword("typed");
    ASSERT_TRUE(setup.PrepareConnect(run, job));
    EXPECT_FALSE(job.lookUpPassword);
    EXPECT_EQ("typed", job.account.password);

    // A server without log-in: no user, no password wanted.
    setup.SetPassword("");
    setup.SetUser("");
    ASSERT_TRUE(setup.PrepareConnect(run, job));
    EXPECT_FALSE(job.lookUpPassword);
}

TEST(SyncSetup, AfterConnectTheChosenStayChosenWhereTheServerStillHasThem)
{
    SyncSetup setup(kLang, StoredAccount());
    // Before a Connect the stored collections are offered, chosen.
    ASSERT_EQ(2u, setup.AddressBooks().size());
    EXPECT_TRUE(setup.AddressBooks()[1].chosen);
    EXPECT_EQ(0u, setup.ChosenCalendar());
    EXPECT_FALSE(setup.CanCreateCalendar());

    SyncConnectResult found;
    found.done = true;
    found.directory.calendarHomes = {"https://dav.example.org/anna/"};
    found.directory.addressBooks = {{"https://dav.example.org/anna/contacts/", "Contacts"},
                                    {"https://dav.example.org/anna/family/", "Family"}};
    found.directory.calendars = {{"https://dav.example.org/anna/work/", "Work"},
                                 {"https://dav.example.org/anna/birthdays/", "Birthdays"}};
    setup.ConnectDone(found);
    EXPECT_TRUE(setup.Connected());
    ASSERT_EQ(2u, setup.AddressBooks().size());
    EXPECT_FALSE(setup.AddressBooks()[0].chosen);
    EXPECT_TRUE(setup.AddressBooks()[1].chosen);
    EXPECT_EQ(1u, setup.ChosenCalendar());
    // "Old" is gone from the server: said, not silently dropped.
    EXPECT_NE(std::string::npos, setup.Status().find("2 address books and 2 calendars found"))
        << setup.Status();
    EXPECT_NE(std::string::npos, setup.Status().find("1 is no longer on the server"));

    // Several books, one calendar.
    setup.ChooseAddressBook(0, true);
    setup.ChooseCalendar(0);
    EXPECT_EQ(0u, setup.ChosenCalendar());
    ASSERT_TRUE(setup.CanCreateCalendar());
    SyncCreateJob create;
    ASSERT_TRUE(setup.PrepareCreate(create));
    EXPECT_EQ("https://dav.example.org/anna/", create.calendarHome);
    setup.CreateDone({true, {"https://dav.example.org/anna/birthdays-2/", "Birthdays"}, {}});
    EXPECT_EQ(2u, setup.ChosenCalendar());

    const SyncAccount account = setup.AccountToStore();
    ASSERT_EQ(2u, account.addressBooks.size());
    EXPECT_EQ("Contacts", account.addressBooks[0].displayName);
    EXPECT_EQ("https://dav.example.org/anna/birthdays-2/", account.calendar.url);
    setup.ChooseCalendar(setup.Calendars().size());
    EXPECT_TRUE(setup.AccountToStore().calendar.url.empty());

    // Another server: its collections are not known until the next Connect; back to the stored
    // one, the stored choice is there again.
    setup.SetServer("https://other.example.org/");
    EXPECT_FALSE(setup.Connected());
    EXPECT_TRUE(setup.AddressBooks().empty());
    EXPECT_FALSE(setup.CanCreateCalendar());
    setup.SetServer("https://dav.example.org/");
    EXPECT_EQ(2u, setup.AddressBooks().size());
}

TEST(SyncSetup, WithoutSecretServiceOkKeepsThePasswordForThisRunOnly)
{
    WithoutSecretService();
    const std::filesystem::path folder = NewFolder("sync-setup");
    const ConfigStore store((folder / "Natalium.conf").string());
    RunPasswords run;
    SyncSetup setup(kLang, {});
    setup.SetServer("https://dav.example.org/");
    setup.SetUser("anna");
    setup.SetPassword("correct horse");

    SyncStoreJob job;
    ASSERT_TRUE(setup.PrepareStore(job));
    const SyncStoreResult result = RunSyncStore(job);
    EXPECT_EQ(SecretStatus::NoService, result.saved.status);
    bool keptForThisRun = false;
    ASSERT_TRUE(setup.StoreDone(result, store, run, keptForThisRun)) << setup.Status();
    EXPECT_TRUE(keptForThisRun);
    EXPECT_NE(std::string::npos, setup.SecretNote().find("No Secret Service"));

    // The one call a publish makes finds it; the settings file holds the account only.
    const PasswordOutcome used = PasswordForThisRun(kLang, "https://dav.example.org/", "anna", run);
    EXPECT_EQ(SecretStatus::Done, used.status);
    EXPECT_EQ("correct horse", used.password);
    EXPECT_EQ("anna", LoadSyncAccount(ConfigStore(store.FilePath())).user);
    EXPECT_EQ(std::string::npos, ReadAll(store.FilePath()).find("horse"));
    // Another account has none.
    EXPECT_EQ(SecretStatus::NoService,
              PasswordForThisRun(kLang, "https://dav.example.org/", "bob", run).status);

    // Forgetting takes it out of this run's memory and the settings file.
    SyncSetup again(kLang, LoadSyncAccount(store));
    ASSERT_TRUE(again.CanForget());
    ASSERT_TRUE(again.ForgetDone(RunSyncForget(again.PrepareForget()), store, run))
        << again.Status();
    EXPECT_FALSE(run.Find("https://dav.example.org/", "anna"));
    EXPECT_EQ(SyncAccount{}, LoadSyncAccount(ConfigStore(store.FilePath())));
    EXPECT_TRUE(again.Server().empty());
}

TEST(SyncSetup, ConnectWithoutAnyPasswordAsksForOne)
{
    WithoutSecretService();
    SyncSetup setup(kLang, StoredAccount());
    SyncConnectJob job;
    ASSERT_TRUE(setup.PrepareConnect(RunPasswords(), job));
    const SyncConnectResult result = RunSyncConnect(job);
    EXPECT_FALSE(result.done);
    setup.ConnectDone(result);
    EXPECT_EQ("Type the password of anna.", setup.Status());
    EXPECT_FALSE(setup.Connected());
}

TEST(SyncSetup, TheAccountInAFewWords)
{
    EXPECT_EQ("No server account is set up.", DescribeSyncAccount(kLang, {}));
    EXPECT_EQ("anna on https://dav.example.org/: 2 address books, calendar Birthdays",
              DescribeSyncAccount(kLang, StoredAccount()));
    SyncAccount one = StoredAccount();
    one.addressBooks.pop_back();
    one.calendar = {};
    EXPECT_EQ("anna op https://dav.example.org/: 1 adresboek, geen agenda",
              DescribeSyncAccount(std::string(kDutch), one));
}

} // namespace
} // namespace natalium::test
