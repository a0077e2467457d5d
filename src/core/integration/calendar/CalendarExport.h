#pragma once
// The birthday list as a calendar that other programs subscribe to or import: one all-day,
// yearly event per person.
#include "core/model/OwnFiles.h"
#include "core/model/PersonUids.h" // Fingerprint, EventUid
#include "platform/IcsCalendar.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace natalium {

class EntryList;

struct CalendarExport {
    std::vector<YearlyEvent> events;
    std::vector<std::string> unreadable; // "'<text>' is not a valid date" for rows left out
    // What the calendar is written from, kept in its heading as the property X-NATALIUM-LIST
    // (calendar programs pass over properties they do not know): the calendar file the settings
    // keep records there the list and the settings it follows (CalendarCommand.h). None when
    // empty, as in an export.
    std::string record;
};

using EventTaker = std::function<bool(const YearlyEvent& event)>;

// The events of every entry with a readable date. The UID is the person's identity (EventUid in
// PersonUids.h), so exporting again updates a calendar instead of doubling it, after a rename
// or a corrected date too. A birth year of 3000 (unknown) gives no year in the description and a
// first occurrence in 2000. Each event reminds `daysAhead` days before (the reminder view's days
// ahead, so the calendar program speaks up on the day Natalium would first show the birthday);
// none when negative.
CalendarExport BirthdayEvents(const EntryList& entries, std::string_view shortDateFormat,
                              std::string_view languageCode, int daysAhead);

// One entry of a list as the calendar takes it: the name and the date as they stand, and the
// date's day number when the list's date format reads it. An entry with a blank date is no
// birthday and is passed over without a word.
struct BirthdayEntry {
    std::string_view name;
    std::string_view date;
    std::optional<int> dayNumber;
    // The person's identity, the event's UID; empty for the UID of the name and the date
    // (FingerprintUid), as a list not read from the data folder has it.
    std::string_view identity = {};
};

// Makes the events of a list entry by entry, from two passes over the list in the same order, so
// that the list itself need not be kept: Note() every entry first (8 bytes an entry are kept
// until the first Make, for the UIDs of the people met more than once), then Make() each again.
class BirthdayEventMaker {
public:
    BirthdayEventMaker(std::string_view languageCode, int daysAhead);
    void Note(const BirthdayEntry& entry);
    // Gives the event of `entry` to `take`; an entry whose date cannot be read gives none and is
    // named in `unreadable`, when given. False when `take` stopped the run.
    bool Make(const BirthdayEntry& entry, const EventTaker& take,
              std::vector<std::string>* unreadable = nullptr);

private:
    void FindRepeated();

    std::string languageCode_;
    int daysAhead_ = -1;
    std::string bornIn_;                             // the description's words before the year
    std::pair<std::string, std::string> alarmWords_; // the reminder's words around the name
    std::vector<std::uint64_t> noted_;               // every identity, until the first Make
    bool making_ = false;
    // The identities met more than once, sorted, and how often each was met so far.
    std::vector<std::uint64_t> repeated_;
    std::unordered_map<std::uint64_t, int> timesSeen_;
    YearlyEvent event_;
    std::string name_;
    std::string key_;
};

// The same events made one at a time: `take` gets each in list order and may stop the run with
// false (ForEachBirthdayEvent then gives false). The rows left out are named in `unreadable`
// when given. Memory holds one event, and the identities of the names met more than once.
struct BirthdayList {
    const EntryList& entries;
    std::string_view shortDateFormat;
    std::string_view languageCode;
    int daysAhead = -1;
};
bool ForEachBirthdayEvent(const BirthdayList& list, const EventTaker& take,
                          std::vector<std::string>* unreadable = nullptr);

// Where a calendar's events come from: calls the function given with each event in turn,
// stopping at a false; false when it stopped.
using EventFeed = std::function<bool(const EventTaker& take)>;

// Writes the calendar to `path` ("-" for standard output is the caller's business). False with
// a message in the interface language when it cannot be written or is one of the program's own
// files (`ownFiles`); nothing is written then.
// The record (CalendarExport::record) of the calendar file at `path`; empty when there is none,
// or no regular file there to read it from. Reads only the file's heading, and never waits for
// a FIFO or a device standing there.
std::string CalendarRecordAt(const std::string& path);

bool WriteCalendarFile(const std::string& path, const CalendarExport& calendar, long long stampUtc,
                       std::string_view languageCode, const OwnFilePlaces& ownFiles,
                       std::string& error);
// The same, the events written as `feed` makes them, with `record` (CalendarExport::record) in
// the heading: the file is written whole or not at all, and memory holds one event at a time.
bool WriteCalendarFile(const std::string& path, const EventFeed& feed, const std::string& record,
                       long long stampUtc, std::string_view languageCode,
                       const OwnFilePlaces& ownFiles, std::string& error);

// The calendar of `feed` (and `record`) given to `output` block by block as it is made, as for
// standard output. False with the reason in `error`, in English (the calendar library's own).
bool WriteCalendarText(const EventFeed& feed, const std::string& record, long long stampUtc,
                       const std::function<bool(std::string_view block)>& output,
                       std::string& error);

// One event as a calendar of its own, as a CalDAV server keeps each event ("<uid>.ics"): the
// text the export writes for it, between a calendar's first and last lines. `stampUtc` is its
// DTSTAMP. False with the reason in `error` when the calendar library cannot be loaded.
bool EventCalendarText(const YearlyEvent& event, long long stampUtc, std::string& text,
                       std::string& error);

} // namespace natalium
