#pragma once
// The two directions of a synchronisation, for `natalium --sync` and the windows alike:
// - an address book read as an import source: what changed since the previous read, its cards
//   as the import reads any other address book's, the contacts deleted on the server named by
//   their UIDs, and the state to keep once the list holds what was read;
// - the list published as the birthday calendar, each person's event as the .ics export writes
//   it, with what was sent kept in the sync state (SyncState.h) under its lock.
#include "core/integration/calendar/CalendarExport.h"
#include "core/integration/import/BirthdayImport.h"
#include "core/integration/sync/DavDiscovery.h"
#include "core/integration/sync/SyncState.h"

#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct BookReading {
    DavBookChanges changes;
    // The new and changed cards, for the import. Only those: an unchanged card was read before,
    // and the list holds it already (or the user left it out then). So even after a full read
    // the source is never the whole book; what the server removed is in `removedUids`.
    ImportSource source;
    // The UIDs of the contacts deleted on the server (of the cards whose UID was known): those
    // it reports now, and those reported before whose people the list kept.
    std::vector<std::string> removedUids;
    // To keep in place of the book's previous state once the list holds what was read (and
    // KeepRemovals tells which removals the list did not follow).
    SyncBookState next;
};

// Reads what changed in `book` since `previous`. False, with `error` filled, when the server
// could not be read; `previous` then stays the next read's start.
bool ReadBookForImport(const DavConnection& connection, const DavCollection& book,
                       const SyncBookState& previous, BookReading& reading, DavError& error);

// Keeps in `book` only the removals whose people the list still holds (`stillListed`).
template <typename Listed> void KeepRemovals(SyncBookState& book, const Listed& stillListed)
{
    std::erase_if(book.removedUids, [&](const std::string& uid) { return !stillListed(uid); });
}

// The events of `list` as a CalDAV calendar holds them: one VCALENDAR per person, the same UID,
// dates and alarm as the export's. An event whose content did not change since `calendar` last
// recorded it keeps its DTSTAMP (so its text, and nothing is sent again); the others are
// stamped `nowUtc`, and `calendar.stamps` is brought up to date. False with `error` when the
// calendar library cannot be loaded. Rows whose date cannot be read go to `unreadable`.
bool MakeDavEvents(const BirthdayList& list, long long nowUtc, SyncCalendarState& calendar,
                   std::vector<DavEvent>& events, std::vector<std::string>& unreadable,
                   std::string& error);

struct BirthdayPublish {
    DavPublishReport report;
    std::vector<std::string> unreadable; // rows left out: their dates cannot be read
    std::string stateProblem; // the kept state could not be read (told, and gone on) or written
    bool busy = false;        // another publish or sync of this data folder held the state
};

// Publishes `list` to the calendar at `calendarUrl`: takes the state's lock (waiting up to
// `lockWaitMilliseconds`), reads the state, publishes, and writes the state again, also after a
// failure (it records every step that was done). True when every step was done and the state
// was written.
bool PublishBirthdays(const DavConnection& connection, const std::string& calendarUrl,
                      const BirthdayList& list, const std::string& dataFolder, long long nowUtc,
                      int lockWaitMilliseconds, BirthdayPublish& outcome);

// "3 new, 1 changed, 40 unchanged, 0 removed"
std::string PublishCountsText(const DavPublishReport& report, std::string_view languageCode);

} // namespace natalium
