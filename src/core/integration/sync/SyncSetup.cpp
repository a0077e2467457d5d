/*
 * Holds the Synchronise window's state and the background jobs it hands out. Each action comes in
 * three parts. A Prepare method checks the typed values and fills a job with copies of them. A Run
 * function does the slow work with the Secret Service or the server, using only that job. A
 * matching Done method folds the result back into the window's state and status text. Editing the
 * server or user makes everything learned from the server stale, and a reconnect keeps earlier
 * choices where the server still lists them.
 */
#include "core/integration/sync/SyncSetup.h"

#include "core/integration/sync/DavCalendar.h"
#include "core/support/Language.h"

#include <algorithm>
#include <set>

namespace natalium {

namespace {

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Count(const std::string& lang, std::size_t count, const char* englishOne,
                  const char* englishMany, const char* dutchOne, const char* dutchMany)
{
    // The singular is used only for exactly one: 0 and 2 both take the plural, as in "0 address
    // books".
    return std::to_string(count) + " " +
           EnNl(lang, count == 1 ? englishOne : englishMany, count == 1 ? dutchOne : dutchMany);
}

} // namespace

// ---- The jobs

PasswordOutcome RunSyncLookup(const SyncLookupJob& job)
{
    return LoadAccountPassword(job.language, job.server, job.user);
}

SyncConnectResult RunSyncConnect(const SyncConnectJob& job)
{
    SyncConnectResult result;
    DavAccount account = job.account;
    if (job.lookUpPassword) {
        // Reached only when PrepareConnect found a user but no typed password; the password
        // remembered for this run is passed along, so a password kept only in memory is found too.
        const PasswordOutcome kept =
            PasswordForThisRun(job.language, account.server, account.user, job.keptForThisRun);
        if (kept.status != SecretStatus::Done) {
            // Nothing kept: the user types it. The Secret Service's own trouble is told too.
            result.error = EnNl(job.language, "Type the password of " + account.user + ".",
                                "Typ het wachtwoord van " + account.user + ".");
            // Failed adds the Secret Service's own text; any other status that is not Done gives
            // only the request to type the password.
            if (kept.status == SecretStatus::Failed)
                result.error += " " + kept.text;
            return result;
        }
        account.password = kept.password;
    }
    const DavConnection connection(account, job.language, job.cancel);
    DavError error;
    // The password is handed back only after a successful discovery, for later requests such as
    // making a calendar.
    result.done = DiscoverDav(connection, result.directory, error);
    if (!result.done)
        result.error = error.text;
    else
        result.password = account.password;
    return result;
}

SyncCreateResult RunSyncCreate(const SyncCreateJob& job)
{
    SyncCreateResult result;
    DavError error;
    result.done = MakeBirthdayCalendar(DavConnection(job.account, job.language, job.cancel),
                                       job.calendarHome, result.made, error);
    if (!result.done)
        result.error = error.text;
    return result;
}

SyncStoreResult RunSyncStore(const SyncStoreJob& job)
{
    SyncStoreResult result;
    // Counts as Done when no password is to be saved, so a job without a new password reaches the
    // forgetting step.
    result.saved.status = SecretStatus::Done;
    if (job.password)
        result.saved = SaveAccountPassword(job.language, job.server, job.user, *job.password);
    // The password of an account given up goes too; where that fails, the new account still
    // counts (it would only leave a password nothing uses any more).
    if (!job.previousServer.empty() && result.saved.status != SecretStatus::Failed)
        ForgetAccountPassword(job.language, job.previousServer, job.previousUser);
    return result;
}

PasswordOutcome RunSyncForget(const SyncForgetJob& job)
{
    return ForgetAccountPassword(job.language, job.server, job.user);
}

std::string DescribeSyncAccount(const std::string& languageCode, const SyncAccount& account)
{
    const std::string& lang = languageCode;
    if (account.server.empty())
        return EnNl(lang, "No server account is set up.", "Er is geen serveraccount ingesteld.");
    std::string text = account.user.empty() ? account.server
                                            : EnNl(lang, account.user + " on " + account.server,
                                                   account.user + " op " + account.server);
    text += ": " +
            Count(lang, account.addressBooks.size(), "address book", "address books", "adresboek",
                  "adresboeken") +
            EnNl(lang, ", ", ", ") +
            (account.calendar.url.empty()
                 ? EnNl(lang, "no calendar", "geen agenda")
                 : EnNl(lang, "calendar ", "agenda ") + (account.calendar.displayName.empty()
                                                             ? DavPath(account.calendar.url)
                                                             : account.calendar.displayName));
    return text;
}

// ---- The window's state

SyncSetup::SyncSetup(std::string languageCode, SyncAccount stored)
    : language_(std::move(languageCode)), stored_(std::move(stored)), server_(stored_.server),
      user_(stored_.user)
{
    // The stored books and calendar are offered as chosen before any connection, so storing
    // without connecting keeps them.
    OfferStored();
}

bool SyncSetup::SameAsStored() const
{
    // An account with no stored server never matches. The typed fields are trimmed before
    // comparing, and the stored values are compared as they are, since AccountToStore trims them.
    return !stored_.server.empty() && Trim(server_) == stored_.server &&
           Trim(user_) == stored_.user;
}

void SyncSetup::OfferStored()
{
    books_.clear();
    calendars_.clear();
    for (const DavCollection& book : stored_.addressBooks)
        books_.push_back({book, true});
    if (!stored_.calendar.url.empty())
        calendars_.push_back({stored_.calendar, true});
}

void SyncSetup::Stale()
{
    // Collections of another server or user mean nothing here; those of the stored account are
    // what OK would keep.
    connected_ = false;
    // connectPassword_ is cleared together with the directory, so PrepareCreate cannot send one
    // account's password for another.
    directory_ = DavDirectory{};
    connectPassword_.clear();
    if (SameAsStored()) {
        OfferStored();
    } else {
        books_.clear();
        calendars_.clear();
    }
    // True only while the trimmed server and user match the pair the last successful lookup was
    // for.
    passwordKept_ = keptFor_ == std::make_pair(Trim(server_), Trim(user_));
}

void SyncSetup::SetServer(const std::string& server)
{
    // Unchanged text does nothing, so the same value sent again keeps the connection and the
    // choices.
    if (server == server_)
        return;
    server_ = server;
    Stale();
}

void SyncSetup::SetUser(const std::string& user)
{
    if (user == user_)
        return;
    user_ = user;
    Stale();
}

void SyncSetup::ChooseAddressBook(std::size_t index, bool chosen)
{
    // An index out of range is ignored.
    if (index < books_.size())
        books_[index].chosen = chosen;
}

void SyncSetup::ChooseCalendar(std::size_t index)
{
    // At most one calendar ends up chosen; an index past the end clears them all, leaving no
    // calendar.
    for (std::size_t i = 0; i < calendars_.size(); ++i)
        calendars_[i].chosen = i == index;
}

std::size_t SyncSetup::ChosenCalendar() const
{
    // Gives calendars_.size() when none is chosen; callers compare the result with the size before
    // indexing.
    const auto chosen = std::find_if(calendars_.begin(), calendars_.end(),
                                     [](const SyncOffer& offer) { return offer.chosen; });
    return static_cast<std::size_t>(chosen - calendars_.begin());
}

SyncLookupJob SyncSetup::PrepareLookup() const
{
    return {language_, Trim(server_), Trim(user_)};
}

void SyncSetup::LookedUp(const SyncLookupJob& job, const PasswordOutcome& outcome)
{
    // NoService keeps its message for the window, and Done records the server and user whose
    // password is kept; any other status leaves keptFor_ as it was.
    if (outcome.status == SecretStatus::NoService)
        secretNote_ = outcome.text;
    if (outcome.status == SecretStatus::Done)
        keptFor_ = {job.server, job.user};
    // Compared with the fields as they are now, so a lookup for values edited since then marks
    // nothing.
    passwordKept_ = keptFor_ == std::make_pair(Trim(server_), Trim(user_));
}

bool SyncSetup::CheckAddress()
{
    const std::string server = Trim(server_);
    if (server.empty()) {
        status_ =
            EnNl(language_, "Type the address of the server, for example https://dav.example.org/.",
                 "Typ het adres van de server, bijvoorbeeld https://dav.example.org/.");
        return false;
    }
    // A password typed into the address would be repeated in the message that refuses it.
    const std::size_t scheme = server.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    if (server.substr(hostStart, server.find('/', hostStart) - hostStart).find('@') !=
        std::string::npos) {
        status_ = EnNl(language_,
                       "The address must not hold a user name or password: type those in their "
                       "own fields.",
                       "Het adres mag geen gebruikersnaam of wachtwoord bevatten: typ die in hun "
                       "eigen velden.");
        return false;
    }
    // A connection without a password is built only for ServerUrl and for Describe's wording of a
    // refused address; nothing here sends a request.
    const DavConnection connection(DavAccount{server, Trim(user_), {}}, language_);
    if (IsDavAddressAllowed(connection.ServerUrl()))
        return true;
    DavResponse refused;
    refused.problem = DavProblem::AddressNotAllowed;
    refused.url = connection.ServerUrl();
    status_ = connection.Describe(refused).text;
    return false;
}

bool SyncSetup::PrepareConnect(const RunPasswords& run, SyncConnectJob& job)
{
    if (!CheckAddress())
        return false;
    job = SyncConnectJob{};
    job.language = language_;
    job.account = DavAccount{Trim(server_), Trim(user_), password_};
    // A server without log-in needs no password; otherwise the typed one, else the kept one.
    if (!job.account.user.empty() && password_.empty()) {
        job.lookUpPassword = true;
        // run.Find gives the password kept in memory for this server and user, if there is one.
        job.keptForThisRun = run.Find(job.account.server, job.account.user);
    }
    status_ = EnNl(language_, "Connecting to " + job.account.server + " ...",
                   "Verbinden met " + job.account.server + " ...");
    return true;
}

void SyncSetup::ConnectDone(const SyncConnectResult& result)
{
    if (!result.done) {
        connected_ = false;
        status_ = result.error;
        return;
    }
    connected_ = true;
    directory_ = result.directory;
    connectPassword_ = result.password;
    // What was chosen stays chosen where the server still has it.
    std::set<std::string> chosenBooks;
    for (const SyncOffer& offer : books_)
        if (offer.chosen)
            chosenBooks.insert(offer.collection.url);
    const std::size_t calendar = ChosenCalendar();
    const std::string chosenCalendar =
        calendar < calendars_.size() ? calendars_[calendar].collection.url : std::string{};
    books_.clear();
    calendars_.clear();
    std::size_t found = 0;
    for (const DavCollection& book : directory_.addressBooks) {
        const bool chosen = chosenBooks.count(book.url) != 0;
        found += chosen ? 1 : 0;
        books_.push_back({book, chosen});
    }
    for (const DavCollection& collection : directory_.calendars) {
        const bool chosen = collection.url == chosenCalendar;
        found += chosen ? 1 : 0;
        calendars_.push_back({collection, chosen});
    }
    // With two books and a calendar chosen before and only one of those books still listed, found
    // is 1 and gone is 3 - 1 = 2.
    const std::size_t gone = chosenBooks.size() + (chosenCalendar.empty() ? 0 : 1) - found;
    status_ = EnNl(language_, "Connected to " + Trim(server_) + ": ",
                   "Verbonden met " + Trim(server_) + ": ") +
              Count(language_, books_.size(), "address book", "address books", "adresboek",
                    "adresboeken") +
              EnNl(language_, " and ", " en ") +
              Count(language_, calendars_.size(), "calendar", "calendars", "agenda", "agenda's") +
              EnNl(language_, " found.", " gevonden.");
    if (gone != 0)
        status_ +=
            EnNl(language_, " Of the collections chosen before, ",
                 gone == 1 ? " Van de eerder gekozen verzamelingen staat er "
                           : " Van de eerder gekozen verzamelingen staan er ") +
            std::to_string(gone) +
            EnNl(language_,
                 gone == 1 ? " is no longer on the server." : " are no longer on the server.",
                 " niet meer op de server.");
}

bool SyncSetup::CanCreateCalendar() const
{
    // Needs a connection made with the current fields and at least one calendar home;
    // PrepareCreate uses the first home.
    return connected_ && !directory_.calendarHomes.empty();
}

bool SyncSetup::PrepareCreate(SyncCreateJob& job)
{
    if (!CanCreateCalendar()) {
        status_ = EnNl(language_, "Connect first: the calendar is made on the server.",
                       "Eerst verbinden: de agenda wordt op de server gemaakt.");
        return false;
    }
    // Uses connectPassword_, the password that worked for this connection, not the password field.
    job = SyncCreateJob{DavAccount{Trim(server_), Trim(user_), connectPassword_},
                        language_,
                        directory_.calendarHomes.front(),
                        {}};
    status_ = EnNl(language_, "Making a birthday calendar ...", "Verjaardagenagenda maken ...");
    return true;
}

void SyncSetup::CreateDone(const SyncCreateResult& result)
{
    if (!result.done) {
        status_ = result.error;
        return;
    }
    // The new calendar is added to both the directory and the offers, and it becomes the only one
    // chosen.
    directory_.calendars.push_back(result.made);
    for (SyncOffer& offer : calendars_)
        offer.chosen = false;
    calendars_.push_back({result.made, true});
    status_ = EnNl(
        language_,
        "The calendar \"" + result.made.displayName + "\" was made on the server and is chosen.",
        "De agenda \"" + result.made.displayName + "\" is op de server gemaakt en gekozen.");
}

SyncAccount SyncSetup::AccountToStore() const
{
    SyncAccount account;
    account.server = Trim(server_);
    account.user = Trim(user_);
    for (const SyncOffer& offer : books_)
        if (offer.chosen)
            account.addressBooks.push_back(offer.collection);
    // With no calendar chosen, account.calendar keeps an empty URL, which stands for none.
    if (const std::size_t calendar = ChosenCalendar(); calendar < calendars_.size())
        account.calendar = calendars_[calendar].collection;
    return account;
}

bool SyncSetup::PrepareStore(SyncStoreJob& job)
{
    if (!CheckAddress())
        return false;
    job = SyncStoreJob{};
    job.language = language_;
    job.server = Trim(server_);
    job.user = Trim(user_);
    if (!password_.empty())
        job.password = password_;
    // An earlier account is named for forgetting only when the server or user changed, so storing
    // the same account again keeps its password.
    if (!stored_.server.empty() && !SameAsStored()) {
        job.previousServer = stored_.server;
        job.previousUser = stored_.user;
    }
    return true;
}

bool SyncSetup::StoreDone(const SyncStoreResult& result, const ConfigStore& store,
                          RunPasswords& run, bool& keptForThisRun)
{
    keptForThisRun = false;
    // A failed password save stops here, before the settings are written.
    if (result.saved.status == SecretStatus::Failed) {
        status_ = result.saved.text;
        return false;
    }
    const SyncAccount account = AccountToStore();
    std::string error;
    if (!StoreSyncAccount(store, account, error)) {
        status_ = EnNl(language_, "The settings could not be written: ",
                       "De instellingen konden niet worden geschreven: ") +
                  error;
        return false;
    }
    // The old account's in-memory password is dropped only once the new account is in the file.
    if (!stored_.server.empty() && !SameAsStored())
        run.Forget(stored_.server, stored_.user);
    // Without a Secret Service, the typed password is kept in memory for the rest of the run, and
    // the caller is told through keptForThisRun.
    if (result.saved.status == SecretStatus::NoService && !password_.empty()) {
        RememberPasswordForThisRun(run, account.server, account.user, password_);
        keptForThisRun = true;
        secretNote_ = result.saved.text;
    }
    stored_ = account;
    status_.clear();
    return true;
}

SyncForgetJob SyncSetup::PrepareForget() const
{
    return {language_, stored_.server, stored_.user};
}

bool SyncSetup::ForgetDone(const PasswordOutcome& outcome, const ConfigStore& store,
                           RunPasswords& run)
{
    if (outcome.status == SecretStatus::Failed) {
        status_ = outcome.text;
        return false;
    }
    std::string error;
    // Writing an empty account also empties every numbered book, because AddSyncAccount clears
    // keys up to the stored account's count.
    if (!StoreSyncAccount(store, SyncAccount{}, error)) {
        status_ = EnNl(language_, "The settings could not be written: ",
                       "De instellingen konden niet worden geschreven: ") +
                  error;
        return false;
    }
    run.Forget(stored_.server, stored_.user);
    stored_ = SyncAccount{};
    // keptFor_ is cleared before Stale, so passwordKept_ comes out false; with no stored server,
    // Stale also empties both offer lists.
    keptFor_ = {};
    server_.clear();
    user_.clear();
    password_.clear();
    Stale();
    status_ = EnNl(language_, "The account and its password were forgotten.",
                   "Het account en het wachtwoord zijn vergeten.");
    return true;
}

} // namespace natalium
