#pragma once
// What the Synchronise window does, without the window: the fields the user fills in (server
// address, user name, password), what Connect finds on the server and offers to choose from
// (address books, several, to read into the list; one calendar to publish the birthdays to),
// the new birthday calendar, and what OK stores (the account in the settings file, the password
// in the Secret Service or, without one, in memory for this run).
//
// The exchanges with the server and the Secret Service block. Each is cut in three: a Prepare
// step on the window's thread checks the fields and copies what the exchange needs into a job
// (plain values, nothing shared with the window), the Run function does the waiting on another
// thread, and a step back on the window's thread takes the result in. A window closed while a
// job runs drops its result, and calls the exchanges with the server off through the job's
// DavCancel (they end within a fraction of a second; the Secret Service's end by themselves).
#include "core/integration/sync/AccountPassword.h"
#include "core/integration/sync/DavConnection.h"
#include "core/integration/sync/DavDiscovery.h"
#include "core/integration/sync/SyncAccount.h"
#include "platform/ConfigStore.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace natalium {

// One collection offered to choose from.
struct SyncOffer {
    DavCollection collection;
    bool chosen = false;
};

// ---- The jobs, as they go to another thread and come back

// Looks the account's password up: whether one is kept, and whether a Secret Service answers.
struct SyncLookupJob {
    std::string language, server, user;
};
PasswordOutcome RunSyncLookup(const SyncLookupJob& job);

struct SyncConnectJob {
    DavAccount account;
    std::string language;
    bool lookUpPassword = false;               // no password typed: the kept one is used
    std::optional<std::string> keptForThisRun; // ... or this run's
    std::shared_ptr<const DavCancel> cancel;   // none: runs until it ends
};
struct SyncConnectResult {
    bool done = false;
    DavDirectory directory;
    std::string error;    // for the user, when not done
    std::string password; // the one used (the kept one where none was typed)
};
SyncConnectResult RunSyncConnect(const SyncConnectJob& job);

struct SyncCreateJob {
    DavAccount account;
    std::string language;
    std::string calendarHome;
    std::shared_ptr<const DavCancel> cancel;
};
struct SyncCreateResult {
    bool done = false;
    DavCollection made;
    std::string error;
};
SyncCreateResult RunSyncCreate(const SyncCreateJob& job);

// OK's work in the Secret Service: the typed password kept, and that of an account given up.
struct SyncStoreJob {
    std::string language, server, user;
    std::optional<std::string> password;      // none typed: the kept one stays
    std::string previousServer, previousUser; // forgotten when not empty
};
struct SyncStoreResult {
    PasswordOutcome saved; // Done when nothing was to be saved
};
SyncStoreResult RunSyncStore(const SyncStoreJob& job);

// Forgetting the account: its password out of the Secret Service.
struct SyncForgetJob {
    std::string language, server, user;
};
PasswordOutcome RunSyncForget(const SyncForgetJob& job);

// The account in a few words, for the row of the settings dialog that opens the window.
std::string DescribeSyncAccount(const std::string& languageCode, const SyncAccount& account);

// ---- The window's state

class SyncSetup {
public:
    // Starts from the account the settings file holds (none: empty fields).
    SyncSetup(std::string languageCode, SyncAccount stored);

    const std::string& Language() const { return language_; }
    const SyncAccount& Stored() const { return stored_; }

    // The fields as typed. A change of the server or the user name makes what was found on the
    // server stale: the lists then show the chosen collections only, until the next Connect.
    void SetServer(const std::string& server);
    void SetUser(const std::string& user);
    void SetPassword(const std::string& password) { password_ = password; }
    const std::string& Server() const { return server_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }

    // What the window says under the fields: the result of the last exchange, or why a button
    // did nothing. Empty when there is nothing to say.
    const std::string& Status() const { return status_; }
    // Set when no Secret Service answers: the password is kept for this run only.
    const std::string& SecretNote() const { return secretNote_; }
    // A password is kept for the fields' account, so the field may stay empty.
    bool PasswordKept() const { return passwordKept_; }
    // A successful Connect for the fields' server and user.
    bool Connected() const { return connected_; }

    // The collections to choose from: after a Connect, what the server has (the chosen ones
    // kept chosen); before it, the ones chosen before.
    const std::vector<SyncOffer>& AddressBooks() const { return books_; }
    const std::vector<SyncOffer>& Calendars() const { return calendars_; }
    void ChooseAddressBook(std::size_t index, bool chosen);
    // One calendar at most; an index past the list chooses none.
    void ChooseCalendar(std::size_t index);
    // The index of the chosen calendar, or Calendars().size() for none.
    std::size_t ChosenCalendar() const;

    // Whether the password is kept (looked up when the window opens).
    SyncLookupJob PrepareLookup() const;
    void LookedUp(const SyncLookupJob& job, const PasswordOutcome& outcome);

    // Connect: false, with the reason in Status(), when the fields cannot be used.
    bool PrepareConnect(const RunPasswords& run, SyncConnectJob& job);
    void ConnectDone(const SyncConnectResult& result);

    // Create a birthday calendar: possible after a Connect that found a home for calendars.
    bool CanCreateCalendar() const;
    bool PrepareCreate(SyncCreateJob& job);
    void CreateDone(const SyncCreateResult& result);

    // OK: false, with the reason in Status(), when the fields cannot be stored.
    bool PrepareStore(SyncStoreJob& job);
    // Takes the Secret Service's answer in and writes the account. True when the window may
    // close; false with the reason in Status() (the Secret Service failed, the settings file
    // could not be written), with nothing lost. `keptForThisRun` tells that the password went
    // to this run's memory because no Secret Service answers.
    bool StoreDone(const SyncStoreResult& result, const ConfigStore& store, RunPasswords& run,
                   bool& keptForThisRun);
    // The account as OK stores it.
    SyncAccount AccountToStore() const;

    // Forget the account: possible when one is stored.
    bool CanForget() const { return !stored_.server.empty(); }
    SyncForgetJob PrepareForget() const;
    // Removes the account from the settings file and from this run's memory; the fields are
    // emptied. False with the reason in Status().
    bool ForgetDone(const PasswordOutcome& outcome, const ConfigStore& store, RunPasswords& run);

private:
    // The fields' account is the stored one (so a kept password belongs to it).
    bool SameAsStored() const;
    void OfferStored();
    void Stale();
    // False, with the reason in Status(), for an empty address or one that is not used.
    bool CheckAddress();

    std::string language_;
    SyncAccount stored_;
    std::string server_, user_, password_;
    std::string status_, secretNote_;
    bool passwordKept_ = false;
    bool connected_ = false;
    std::pair<std::string, std::string> keptFor_; // the server and user a password is kept for
    std::string connectPassword_;                 // the one Connect used, for Create
    DavDirectory directory_;
    std::vector<SyncOffer> books_, calendars_;
};

} // namespace natalium
