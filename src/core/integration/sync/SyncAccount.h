#pragma once
// The server account the user set up in the Synchronise window, as Natalium.conf keeps it
// (section "Sync"): the address and user name, the address books read into the list and the
// calendar the birthdays are published to. The password is never among them: it is in the
// Secret Service (AccountPassword.h), or in memory only.
#include "core/integration/sync/DavDiscovery.h"
#include "platform/ConfigStore.h"

#include <string>
#include <vector>

namespace natalium {

inline constexpr const char* kSyncSection = "Sync";

struct SyncAccount {
    std::string server; // as the user typed it
    std::string user;
    std::vector<DavCollection> addressBooks; // read into the list, in the order chosen
    DavCollection calendar;                  // published to; an empty url for none

    // Something to synchronise with: a server, and a book or a calendar chosen on it.
    bool Configured() const
    {
        return !server.empty() && (!addressBooks.empty() || !calendar.url.empty());
    }
    bool operator==(const SyncAccount&) const = default;
};

// The account the settings file holds; an empty one when there is none. Values that cannot be
// used (an address book without an address) are passed over.
SyncAccount LoadSyncAccount(const ConfigSnapshot& settings);
SyncAccount LoadSyncAccount(const ConfigStore& store);

// The values that store `account`, replacing every book of a previous one.
void AddSyncAccount(ConfigChanges& changes, const SyncAccount& account,
                    const SyncAccount& previous);
// Writes `account` in one replace of the file; false with `error` as ConfigStore::Write.
bool StoreSyncAccount(const ConfigStore& store, const SyncAccount& account, std::string& error);

} // namespace natalium
