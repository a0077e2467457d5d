#pragma once
// What the synchronisation with a server remembers between runs, kept beside the list in the
// data folder as Natalium.sync: for each address book read into the list its DavBookState (the
// sync token, the ETag of every card) and the contact UID of every card, so that a card removed
// on the server (known only by its path then) names the person it was, and the removals the
// list did not follow yet; for the calendar the
// birthdays are published to, what was written there (DavPublished) and since when each event
// reads as it does (its DTSTAMP, which must not change while the event does not, or every
// publish would send every event again).
//
// The file is written whole or not at all (platform/AtomicWrite.h) after every read and every
// publish, also a failed one. A file that cannot be read is told and taken as no file: the next
// read of each book is a full one, and the publish finds its events on the server by name, so
// nothing is doubled and nothing of others is touched.
#include "core/integration/sync/DavAddressBook.h"
#include "core/integration/sync/DavCalendar.h"
#include "core/model/OwnFiles.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace natalium {

struct SyncBookState {
    DavBookState book;
    std::map<std::string, std::string> cardUids; // path of each card -> the contact's UID
    // Contacts deleted on the server whose people the list still holds (kept, as the user did
    // not ask for removals): the server tells a deletion once, so they are remembered here
    // until the people leave the list.
    std::set<std::string> removedUids;
    bool operator==(const SyncBookState& other) const;
};

// When the text of a published event was made, and from what (a fingerprint of the event), so
// that an unchanged event is made again with the same stamp and so the same text.
struct SyncEventStamp {
    std::uint64_t content = 0;
    long long stampUtc = 0;
    bool operator==(const SyncEventStamp&) const = default;
};

struct SyncCalendarState {
    std::string url; // the calendar `published` is about; another one starts afresh
    DavPublished published;
    std::map<std::string, SyncEventStamp> stamps; // uid -> stamp
    bool operator==(const SyncCalendarState& other) const;
};

struct SyncState {
    std::map<std::string, SyncBookState> books; // by the book's address
    SyncCalendarState calendar;
    bool operator==(const SyncState&) const = default;
};

std::string SyncStatePath(const std::string& dataFolder);
// Beside the state, held by whoever reads and writes it for a whole read or publish, so that a
// background publish and a `natalium --sync` of another session never write over each other.
std::string SyncStateLockPath(const std::string& dataFolder);

std::string SyncStateText(const SyncState& state);
// False when `text` is not a state this program wrote (`state` is then empty).
bool ParseSyncState(std::string_view text, SyncState& state);

// The state kept in `dataFolder`; an empty one when there is none. False, with the reason in
// `error` (in the interface language, naming the file), when a file is there but cannot be
// read: `state` is then empty too, and the caller goes on with it after telling the user.
bool ReadSyncState(const std::string& dataFolder, std::string_view languageCode, SyncState& state,
                   std::string& error);
// False with the reason in `error`, naming the file.
bool WriteSyncState(const std::string& dataFolder, const SyncState& state, std::string& error);

} // namespace natalium
