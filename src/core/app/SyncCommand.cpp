/*
 * Runs the windowless synchronisation in a fixed order. First the settings are applied and the
 * account and its password found. Then, under the list lock, each chosen address book is read from
 * its stored state and imported, and the list is saved or its uids kept. Next, under the
 * sync-state lock, the next states of the books whose changes were taken are stored and the state
 * is written; last the birthdays are published to the calendar. Once the state is locked, a
 * failure no longer ends the run: it sets the status to 1 and the later steps still run.
 */
#include "core/app/SyncCommand.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"
#include "core/integration/import/ImportCommand.h"
#include "core/integration/sync/SyncAccount.h"
#include "core/integration/sync/SyncRun.h"
#include "core/model/DataFile.h"
#include "core/support/Language.h"
#include "platform/InstanceLock.h"

#include <set>

namespace natalium {
namespace {

std::string WaitSeconds(int milliseconds)
{
    // Rounds up to whole seconds: 1500 ms gives "2", 1000 gives "1", 0 gives "0".
    return std::to_string((milliseconds + 999) / 1000);
}

// The password of the account, or a sentence why there is none (empty `why`: go on).
bool AccountPasswordFor(const SyncAccount& account, const PasswordLookup& lookup,
                        const std::string& code, std::string& password, std::string& why)
{
    // The password stays empty and `why` untouched, so the caller goes on without one.
    if (account.user.empty())
        return true; // a server without log-in
    const PasswordOutcome outcome = lookup(code, account.server, account.user);
    // Done fills the password, while NoService and Missing get sentences of their own. Failed, and
    // any status the switch does not return on, passes on the lookup's own text.
    switch (outcome.status) {
    case SecretStatus::Done:
        password = outcome.password;
        return true;
    case SecretStatus::NoService:
        why = EnNl(code,
                   "no Secret Service (such as GNOME Keyring or KWallet) answers, so the "
                   "password of " +
                       account.user + " on " + account.server +
                       " cannot be had without a window. Run --sync in a desktop session, "
                       "or synchronise from the Synchronise window.",
                   "er antwoordt geen Secret Service (zoals GNOME Keyring of KWallet), dus het "
                   "wachtwoord van " +
                       account.user + " op " + account.server +
                       " is zonder venster niet te krijgen. Start --sync in een "
                       "bureaubladsessie, of synchroniseer vanuit het venster Synchroniseren.");
        return false;
    case SecretStatus::Missing:
        why = EnNl(code,
                   "no password of " + account.user + " on " + account.server +
                       " is kept in the Secret Service. Enter it in the Synchronise window.",
                   "er is geen wachtwoord van " + account.user + " op " + account.server +
                       " bewaard in de Secret Service. Vul het in in het venster "
                       "Synchroniseren.");
        return false;
    case SecretStatus::Failed:
        break;
    }
    why = outcome.text;
    return false;
}

// A failure of the server as a whole (as against one collection): the other books are not
// tried, they would fail alike.
bool ServerWide(const DavError& error)
{
    // Missing, Forbidden and Server concern one collection, so the loop moves on to the next book.
    // Any other failure ends the loop over books.
    return error.failure != DavFailure::Missing && error.failure != DavFailure::Forbidden &&
           error.failure != DavFailure::Server;
}

} // namespace

int RunSyncCommand(ProgramSession& session, const SettingsEnvironment& environment,
                   const SyncCommandOptions& options, const PasswordLookup& password,
                   long long nowUtc, std::ostream& out, std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    // Settings come first, so the language code read next, and with it every message, follows
    // them.
    session.ApplyStartupSettings(environment);
    const std::string code = session.LanguageCode();
    const SyncAccount account = LoadSyncAccount(session.Store());
    // Without an account nothing is locked, read or contacted.
    if (!account.Configured()) {
        errors << EnNl(code,
                       "natalium: no server account is set up to synchronise with. Set one up "
                       "in the Synchronise window (Settings, Synchronise).",
                       "natalium: er is geen serveraccount ingesteld om mee te synchroniseren. "
                       "Stel er een in in het venster Synchroniseren (Instellingen, "
                       "Synchroniseren).")
               << '\n';
        return 1;
    }
    DavAccount davAccount{account.server, account.user, {}};
    std::string why;
    if (!AccountPasswordFor(account, password, code, davAccount.password, why)) {
        errors << "natalium: " << why << ' '
               << EnNl(code, "Nothing was synchronised.", "Er is niets gesynchroniseerd.") << '\n';
        return 1;
    }
    // One connection serves every book and the calendar.
    const DavConnection connection(davAccount, code);
    const std::string& folder = session.Settings().DataFolder;
    int status = 0;

    // The books into the list, as an import: one writer of the list from the read to the save.
    InstanceLock listLock;
    InstanceLock stateLock;
    // Prints which file is held, with the wait rounded up to seconds, and returns 1 for the caller
    // to return.
    const auto busy = [&](const std::string& what) {
        errors << "natalium: " << what
               << EnNl(code,
                       " is held by another run of Natalium, which did not let go within " +
                           WaitSeconds(options.lockWaitMilliseconds) +
                           " seconds. Nothing was synchronised; try again later.",
                       " wordt vastgehouden door een andere Natalium, die het niet binnen " +
                           WaitSeconds(options.lockWaitMilliseconds) +
                           " seconden losliet. Er is niets gesynchroniseerd; probeer het later "
                           "opnieuw.")
               << '\n';
        return 1;
    };
    // Taken before the list is read, so no other writer changes the list between this read and the
    // save. Only HeldElsewhere ends the run; any other result of Take goes on.
    if (listLock.Take(ListLockPath(folder), options.lockWaitMilliseconds) ==
        InstanceLock::Result::HeldElsewhere)
        return busy(DataFilePath(folder));
    if (!session.ReadListForCommand(dialogs)) {
        errors << "natalium: "
               << EnNl(code, "the birthday list could not be read",
                       "de verjaardagslijst kon niet gelezen worden")
               << '\n';
        return 1;
    }
    // Taken only once the list is read, while the list lock is still held. It outlives the list
    // lock until the state is written.
    if (stateLock.Take(SyncStateLockPath(folder), options.lockWaitMilliseconds) ==
        InstanceLock::Result::HeldElsewhere)
        return busy(SyncStatePath(folder));
    SyncState state;
    std::string problem;
    // An unreadable state is reported, and the run goes on with `state` as the read left it.
    if (!ReadSyncState(folder, code, state, problem))
        errors << "natalium: " << problem << '\n';

    std::map<std::string, SyncBookState> advanced; // books whose reading the list holds
    bool listChanged = false;
    bool uidsChanged = false;
    {
        ListEditing list = session.EditorContext();
        for (const DavCollection& book : account.addressBooks) {
            // Each book is an import of its own, reported on its own.
            const std::unique_ptr<ImportConversation> console =
                NewConsoleImport(out, errors, code, options.removeDeleted);
            ImportCommand command(list, *console, session.Today());
            BookReading reading;
            DavError error;
            const std::string name = book.displayName.empty() ? book.url : book.displayName;
            out << EnNl(code, "Address book ", "Adresboek ") << name << ":\n";
            // operator[] adds an empty state for a book the state does not hold yet, so a newly
            // chosen book is read from nothing.
            if (!ReadBookForImport(connection, book, state.books[book.url], reading, error)) {
                errors << "natalium: " << name << ": " << error.text << '\n';
                status = 1;
                if (ServerWide(error))
                    break;
                continue;
            }
            bool taken = true;
            // When nothing changed or was removed, no import runs. The book still counts as taken,
            // so its next state is stored.
            if (reading.source.texts.empty() && reading.source.removedUids.empty()) {
                out << EnNl(code, "no contact changed on the server",
                            "er is geen contact gewijzigd op de server")
                    << '\n';
            } else {
                // Refused or Declined keeps the book out of `advanced`, so its stored state stays
                // and the same changes are read next time. UidsOnly marks uidsChanged only when
                // the command changes uids.
                switch (command.Run(reading.source)) {
                case ImportOutcome::Refused:
                case ImportOutcome::Declined:
                    taken = false;
                    status = 1;
                    break;
                case ImportOutcome::UidsOnly:
                    uidsChanged = uidsChanged || command.ChangesUids();
                    break;
                case ImportOutcome::ListChanged:
                    listChanged = true;
                    break;
                }
            }
            if (taken)
                advanced[book.url] = std::move(reading.next);
        }
    }
    // The list is saved only when some book changed it; otherwise only changed uids are kept.
    // After an Incomplete save the books' states still advance, but the status becomes 1.
    if (listChanged) {
        switch (session.SaveImportedList(dialogs)) {
        case ProgramSession::ImportSave::Failed:
            // What was read is not in the saved list: the next sync reads it again.
            advanced.clear();
            status = 1;
            break;
        case ProgramSession::ImportSave::Incomplete:
            status = 1;
            break;
        case ProgramSession::ImportSave::Complete:
            break;
        }
    } else if (uidsChanged) {
        std::string error;
        if (!session.KeepListUids(error)) {
            errors << "natalium: " << error << '\n';
            status = 1;
        }
    }
    // The list is written by now; the state lock stays until the sync state is written.
    listLock.Release();

    // Only now the books' states move on: a run killed before this point reads the same
    // changes again next time, and finds them in the list.
    const PersonUids& listed = session.App().personUids;
    // Each next state passes through KeepRemovals, with a test that is true for a uid the list
    // still names, and then replaces the book's stored state.
    for (auto& [url, next] : advanced) {
        KeepRemovals(next,
                     [&listed](const std::string& uid) { return listed.NameOf(uid) != nullptr; });
        state.books[url] = std::move(next);
    }
    // States of books no longer chosen are dropped: a state with books A, B and C and an account
    // choosing A and C keeps A and C. erase returns the following iterator, so the loop never
    // steps twice.
    std::set<std::string> chosen;
    for (const DavCollection& book : account.addressBooks)
        chosen.insert(book.url);
    for (auto it = state.books.begin(); it != state.books.end();)
        it = chosen.count(it->first) != 0 ? std::next(it) : state.books.erase(it);
    // A state that cannot be written sets the status to 1, but the calendar is still published.
    if (!WriteSyncState(folder, state, problem)) {
        errors << "natalium: " << problem << '\n';
        status = 1;
    }
    stateLock.Release();

    // With no calendar set up, the status of the books alone is returned.
    if (account.calendar.url.empty())
        return status;
    const std::string calendarName =
        account.calendar.displayName.empty() ? account.calendar.url : account.calendar.displayName;
    out << EnNl(code, "Calendar ", "Agenda ") << calendarName << ":\n";
    BirthdayPublish publish;
    // Publishes the session's entries as they stand after this run's imports, with its short date
    // format and days ahead.
    const bool published = PublishBirthdays(
        connection, account.calendar.url,
        {session.Entries(), session.App().shortDateFormat, code, session.Settings().DaysAhead},
        folder, nowUtc, options.lockWaitMilliseconds, publish);
    // The counts are printed even when publishing failed. Unreadable rows, the server's error and
    // any state problem then follow on `errors`.
    out << PublishCountsText(publish.report, code) << '\n';
    for (const std::string& row : publish.unreadable)
        errors << "natalium: " << row << '\n';
    if (publish.report.error)
        errors << "natalium: " << calendarName << ": " << publish.report.error.text << '\n';
    if (!publish.stateProblem.empty())
        errors << "natalium: " << publish.stateProblem << '\n';
    // A failed publish gives 1 whatever the books did; otherwise the books' status stands.
    return published ? status : 1;
}

} // namespace natalium
