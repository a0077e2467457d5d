#pragma once
// `natalium --sync`: both directions of the synchronisation with the server account of the
// settings, without a window (for cron or a systemd timer). The chosen address books are read
// into the list as `--import` reads a file (the same plan, the same save, under the same lock);
// then the list is published as the birthday calendar. Contacts deleted on the server are
// reported, and removed from the list only with `--remove-deleted`.
#include "core/app/ImportExportCommands.h"
#include "core/integration/sync/AccountPassword.h"

#include <functional>
#include <ostream>
#include <string>

namespace natalium {

class ProgramSession;
struct SettingsEnvironment;

struct SyncCommandOptions {
    bool removeDeleted = false;
    int lockWaitMilliseconds = kImportLockWaitMilliseconds;
};

// Where the account's password comes from: LoadAccountPassword (the Secret Service) for the
// program; there is nobody to ask on the command line.
using PasswordLookup = std::function<PasswordOutcome(
    const std::string& languageCode, const std::string& server, const std::string& user)>;

// Prints the counts of each address book and of the calendar. Returns 0 when every book was
// read into the list and the calendar published; 1 with the reason on `errors` when no account
// is set up, no password can be had, the list is held by another run, a book or the calendar
// failed, or the list or the sync state could not be written (what was done stays done).
int RunSyncCommand(ProgramSession& session, const SettingsEnvironment& environment,
                   const SyncCommandOptions& options, const PasswordLookup& password,
                   long long nowUtc, std::ostream& out, std::ostream& errors);

} // namespace natalium
