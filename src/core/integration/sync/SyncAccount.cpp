/*
 * Reads and writes the Sync section of the settings as a SyncAccount. Server, user and calendar
 * are plain keys, and the address books form a numbered list whose length is kept in the
 * AddressBooks key. StoreSyncAccount first loads the account currently on disk to learn how many
 * numbered keys exist. It then gathers every value into one ConfigChanges and writes them
 * together.
 */
#include "core/integration/sync/SyncAccount.h"

#include <cstddef>

namespace natalium {
namespace {

// "AddressBook1", "AddressBookName1", ...: a list in an INI section, counted by "AddressBooks".
std::string Numbered(const char* name, std::size_t number)
{
    // Numbered("AddressBook", 3) gives "AddressBook3"; callers number from 1.
    return std::string(name) + std::to_string(number);
}

// Caps how many numbered entries are read, whatever count the file holds.
constexpr std::size_t kMaxBooks = 100;

} // namespace

SyncAccount LoadSyncAccount(const ConfigSnapshot& settings)
{
    SyncAccount account;
    account.server = settings.ReadString(kSyncSection, "Server", "");
    account.user = settings.ReadString(kSyncSection, "User", "");
    const int count = settings.ReadInteger(kSyncSection, "AddressBooks", 0);
    // A negative or missing count reads as zero books.
    const std::size_t books = count > 0 ? static_cast<std::size_t>(count) : 0;
    // With AddressBooks=250, only entries 1 to 100 are read. An entry with an empty URL is
    // skipped, so the list can come out shorter than the count, and the later entries close up.
    for (std::size_t i = 1; i <= books && i <= kMaxBooks; ++i) {
        DavCollection book;
        book.url = settings.ReadString(kSyncSection, Numbered("AddressBook", i), "");
        book.displayName = settings.ReadString(kSyncSection, Numbered("AddressBookName", i), "");
        if (!book.url.empty())
            account.addressBooks.push_back(std::move(book));
    }
    account.calendar.url = settings.ReadString(kSyncSection, "Calendar", "");
    account.calendar.displayName = settings.ReadString(kSyncSection, "CalendarName", "");
    return account;
}

SyncAccount LoadSyncAccount(const ConfigStore& store)
{
    return LoadSyncAccount(store.Snapshot());
}

void AddSyncAccount(ConfigChanges& changes, const SyncAccount& account, const SyncAccount& previous)
{
    changes.WriteString(kSyncSection, "Server", account.server);
    changes.WriteString(kSyncSection, "User", account.user);
    // The count written is the new list's length, so a later load stops before any emptied
    // leftovers.
    changes.WriteInteger(kSyncSection, "AddressBooks",
                         static_cast<int>(account.addressBooks.size()));
    std::size_t number = 0;
    for (const DavCollection& book : account.addressBooks) {
        ++number;
        changes.WriteString(kSyncSection, Numbered("AddressBook", number), book.url);
        changes.WriteString(kSyncSection, Numbered("AddressBookName", number), book.displayName);
    }
    // The books of a longer previous list are emptied, so that nothing stale stays readable.
    for (std::size_t i = number + 1; i <= previous.addressBooks.size(); ++i) {
        changes.WriteString(kSyncSection, Numbered("AddressBook", i), "");
        changes.WriteString(kSyncSection, Numbered("AddressBookName", i), "");
    }
    changes.WriteString(kSyncSection, "Calendar", account.calendar.url);
    changes.WriteString(kSyncSection, "CalendarName", account.calendar.displayName);
}

bool StoreSyncAccount(const ConfigStore& store, const SyncAccount& account, std::string& error)
{
    ConfigChanges changes;
    // The previous account is read from the store just before writing, so the emptying covers what
    // is on disk now rather than what a window loaded earlier.
    AddSyncAccount(changes, account, LoadSyncAccount(store));
    return store.Write(changes, error);
}

} // namespace natalium
