#pragma once
// Publishing the birthday calendar to a CalDAV collection: one resource per person,
// "<uid>.ics", written with If-None-Match: * when new and If-Match: <etag> when changed, removed
// with DELETE (If-Match) when the person is no longer in the list. A 412 (another program
// changed the resource in between) re-reads that resource and tries once more.
//
// Only resources this program wrote are removed, and only the names of the list's people are
// written: `DavPublished` (kept by the caller beside the list, saved after every publish, also a
// failed one) records what was written, and is brought up to date after every single step. A
// publish stopped anywhere (a failure, the server going away, the program killed before it
// saves) leaves it telling the truth or, at worst, one step behind: a resource written but not
// recorded is found by its name, "<uid>.ics", at the next publish and written over (If-Match);
// one recorded but gone is written anew. Every other resource in the collection is left alone.
#include "core/integration/sync/DavConnection.h"
#include "core/integration/sync/DavDiscovery.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace natalium {

struct DavEvent {
    std::string uid;      // the person's identity; names the resource
    std::string calendar; // the VCALENDAR text of the person's event
};

struct DavPublishedEvent {
    std::string etag;
    std::string digest; // of the text written, to see a change without reading it back
};

struct DavPublished {
    std::map<std::string, DavPublishedEvent> events; // uid -> what was written
};

struct DavPublishReport {
    std::size_t created = 0;
    std::size_t changed = 0;
    std::size_t unchanged = 0;
    std::size_t removed = 0;
    DavError error; // set when the publish stopped
};

// A new calendar named "Birthdays" ("Verjaardagen" in Dutch) for events in `homeUrl`
// (MKCALENDAR), in a folder of its own that is not taken yet.
bool MakeBirthdayCalendar(const DavConnection& connection, const std::string& homeUrl,
                          DavCollection& made, DavError& error);

// Brings the calendar at `calendarUrl` to `events`; stops at the first failure (the report
// says what was done before it). True when every step was done.
bool PublishCalendar(const DavConnection& connection, const std::string& calendarUrl,
                     const std::vector<DavEvent>& events, DavPublished& published,
                     DavPublishReport& report);

// One resource: written over `etag` (If-Match), or new when `etag` is empty (If-None-Match: *);
// `written` gets the ETag it has now. A 412 reads the resource's ETag again and tries once
// more over it (or as new, when it is gone).
bool WriteDavEvent(const DavConnection& connection, const std::string& url, const std::string& text,
                   std::string etag, std::string& written, DavError& error);
// Removes one resource if it still has `etag`; a 412 reads it again and tries once more. A
// resource that is gone already counts as removed.
bool RemoveDavEvent(const DavConnection& connection, const std::string& url, std::string etag,
                    DavError& error);

// The address of the resource of `uid` in `calendarUrl`: "<uid>.ics", or "uid-<digest>.ics" for
// a UID with characters that servers treat differently in an address.
std::string DavEventUrl(const std::string& calendarUrl, const std::string& uid);

} // namespace natalium
