/*
 * Carries out the two directions of a sync. ReadBookForImport turns an address book's changes
 * since its last state into an import source of the changed cards, together with the UIDs of
 * contacts removed on the server. It also builds a next state that maps card paths to UIDs.
 * PublishBirthdays takes the data folder's state lock, reads the sync state and builds one
 * calendar text per birthday event with MakeDavEvents. It then publishes those texts and writes
 * the state back. MakeDavEvents keeps an event's previous DTSTAMP when the fingerprint of its
 * content is unchanged.
 */
#include "core/integration/sync/SyncRun.h"

#include "core/integration/import/VCardReader.h"
#include "core/support/Language.h"
#include "platform/InstanceLock.h"

#include <algorithm>
#include <set>

namespace natalium {
namespace {

// What an event's text is made of, apart from its stamp.
std::uint64_t EventContent(const YearlyEvent& event)
{
    // Fields are joined with separators before fingerprinting, so "ab" + "c" and "a" + "bc"
    // differ, and the leap-day flag adds an L; the stamp is left out, so unchanged content keeps
    // its fingerprint from run to run.
    std::string text = event.uid + '\n' + event.summary + '\n' + event.description + '\n' +
                       std::to_string(event.year) + '-' + std::to_string(event.month) + '-' +
                       std::to_string(event.day) + (event.leapDay ? "L\n" : "\n") +
                       std::to_string(event.alarmDaysAhead) + '\n' + event.alarmText;
    return Fingerprint(text);
}

} // namespace

bool ReadBookForImport(const DavConnection& connection, const DavCollection& book,
                       const SyncBookState& previous, BookReading& reading, DavError& error)
{
    reading = BookReading{};
    // On failure `reading` stays as it was reset, and the caller keeps `previous`.
    if (!ReadAddressBook(connection, book.url, previous.book, reading.changes, error))
        return false;
    const DavBookChanges& changes = reading.changes;
    reading.next.book = changes.state;
    // Known UIDs are carried over only for paths that the server still lists in its new state;
    // paths that are gone drop out.
    for (const auto& [path, uid] : previous.cardUids)
        if (changes.state.etags.count(path) != 0)
            reading.next.cardUids.emplace(path, uid);
    // Starts from the removals still held from earlier reads and adds those reported now whose
    // path had a known UID; a removed card with no known UID cannot be named and is left out.
    std::set<std::string> removed = previous.removedUids;
    for (const std::string& path : changes.removed) {
        const auto known = previous.cardUids.find(path);
        if (known != previous.cardUids.end())
            removed.insert(known->second);
    }

    ImportSource& source = reading.source;
    source.displayName = book.displayName.empty() ? book.url : book.displayName;
    source.vCardsOnly = true;
    source.unreadable = changes.unreadable;
    for (const DavCard& card : changes.changed) {
        // The card's UID as the import will read it, so that a later removal of the card (known
        // only by its path then) names the person.
        const ImportReading cardReading = ReadVCards(card.vcard, connection.Language());
        // The old UID of the path is dropped first, so a card that no longer yields a UID loses
        // its entry instead of keeping a stale one.
        reading.next.cardUids.erase(card.path);
        if (!cardReading.birthdays.empty() && !cardReading.birthdays.front().uid.empty())
            reading.next.cardUids[card.path] = cardReading.birthdays.front().uid;
        source.texts.push_back(card.vcard);
    }
    // A contact that is back on the server (its card made anew) is no removal any more.
    for (const auto& [path, uid] : reading.next.cardUids)
        removed.erase(uid);
    reading.next.removedUids = removed;
    reading.removedUids.assign(removed.begin(), removed.end());
    // Only the cards that changed are in the source (a later read lists no other), so the import
    // learns of removals from the server's word alone, never from a card's absence.
    source.origin = book.url;
    source.complete = false;
    source.removedUids = reading.removedUids;
    // Cards that were listed but not sent are counted and given to the import as a reason.
    if (changes.unreadable > 0)
        source.reasons.push_back(EnNl(connection.Language(),
                                      std::to_string(changes.unreadable) +
                                          " contacts were listed, but the server sent no card",
                                      std::to_string(changes.unreadable) +
                                          " contacten stonden in de lijst, maar de server stuurde "
                                          "geen kaart"));
    return true;
}

bool MakeDavEvents(const BirthdayList& list, long long nowUtc, SyncCalendarState& calendar,
                   std::vector<DavEvent>& events, std::vector<std::string>& unreadable,
                   std::string& error)
{
    // `events` is cleared first. The new stamps are built aside and replace calendar.stamps only
    // when every event was made, so a failure leaves the recorded stamps as they were. A success
    // drops the stamps of events no longer in the list.
    events.clear();
    std::map<std::string, SyncEventStamp> stamps;
    bool made = true;
    ForEachBirthdayEvent(
        list,
        [&](const YearlyEvent& event) {
            // New or changed content is stamped nowUtc; content with the recorded fingerprint
            // reuses the whole previous stamp, so its text comes out identical to what was sent.
            SyncEventStamp stamp{EventContent(event), nowUtc};
            const auto kept = calendar.stamps.find(event.uid);
            if (kept != calendar.stamps.end() && kept->second.content == stamp.content)
                stamp = kept->second;
            DavEvent davEvent{event.uid, {}};
            if (!EventCalendarText(event, stamp.stampUtc, davEvent.calendar, error)) {
                // `made` carries the failure out of the callback, since the result of
                // ForEachBirthdayEvent is not used.
                made = false;
                return false;
            }
            stamps[event.uid] = stamp;
            events.push_back(std::move(davEvent));
            return true;
        },
        &unreadable);
    if (made)
        calendar.stamps = std::move(stamps);
    return made;
}

bool PublishBirthdays(const DavConnection& connection, const std::string& calendarUrl,
                      const BirthdayList& list, const std::string& dataFolder, long long nowUtc,
                      int lockWaitMilliseconds, BirthdayPublish& outcome)
{
    outcome = BirthdayPublish{};
    const std::string& code = connection.Language();
    InstanceLock lock;
    // Waited for in short stretches, so that a publish called off while another run holds the
    // state ends at once too.
    const std::string lockPath = SyncStateLockPath(dataFolder);
    constexpr int kLockLookMilliseconds = 100;
    // One try without waiting comes first. While another process holds the lock, the wait goes on
    // in slices of at most 100 ms up to lockWaitMilliseconds, and Cancelled is checked between
    // slices. A wait of 250 gives slices of 100, 100 and 50; a wait of 0 gives none.
    InstanceLock::Result taken = lock.TryTake(lockPath);
    for (int waited = 0; taken == InstanceLock::Result::HeldElsewhere &&
                         waited < lockWaitMilliseconds && !connection.Cancelled();
         waited += kLockLookMilliseconds)
        taken = lock.Take(lockPath, std::min(kLockLookMilliseconds, lockWaitMilliseconds - waited));
    // Called off during the wait is reported as such, not as busy.
    if (taken == InstanceLock::Result::HeldElsewhere && connection.Cancelled()) {
        outcome.report.error = connection.CalledOff();
        return false;
    }
    // Still held after the full wait: reported as busy, with a Server failure and a message to try
    // again later.
    if (taken == InstanceLock::Result::HeldElsewhere) {
        outcome.busy = true;
        outcome.report.error.failure = DavFailure::Server;
        outcome.report.error.text =
            EnNl(code, "Another run of Natalium is synchronising this list; try again later.",
                 "Een andere Natalium synchroniseert deze lijst; probeer het later opnieuw.");
        return false;
    }
    SyncState state;
    // A state that cannot be read is noted in stateProblem, and the publish goes on with what
    // ReadSyncState left in `state`.
    ReadSyncState(dataFolder, code, state, outcome.stateProblem);
    // What was sent to another calendar says nothing of this one.
    if (state.calendar.url != calendarUrl)
        state.calendar = SyncCalendarState{calendarUrl, {}, {}};

    std::vector<DavEvent> events;
    std::string error;
    if (!MakeDavEvents(list, nowUtc, state.calendar, events, outcome.unreadable, error)) {
        outcome.report.error.failure = DavFailure::Server;
        outcome.report.error.text = error;
        return false;
    }
    // The state is written below whether or not the publish succeeded, so what PublishCalendar
    // recorded in state.calendar.published is kept.
    const bool published =
        PublishCalendar(connection, calendarUrl, events, state.calendar.published, outcome.report);
    std::string written;
    // A failed write makes the result false even after a good publish, with the reason in
    // stateProblem.
    if (!WriteSyncState(dataFolder, state, written)) {
        outcome.stateProblem = written;
        return false;
    }
    return published;
}

std::string PublishCountsText(const DavPublishReport& report, std::string_view languageCode)
{
    return EnNl(languageCode,
                std::to_string(report.created) + " new, " + std::to_string(report.changed) +
                    " changed, " + std::to_string(report.unchanged) + " unchanged, " +
                    std::to_string(report.removed) + " removed",
                std::to_string(report.created) + " nieuw, " + std::to_string(report.changed) +
                    " gewijzigd, " + std::to_string(report.unchanged) + " ongewijzigd, " +
                    std::to_string(report.removed) + " verwijderd");
}

} // namespace natalium
