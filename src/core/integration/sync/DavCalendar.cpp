/*
 * Publishes events to a CalDAV collection by weighing three things against each other: the
 * caller's record of what was written (uid to ETag and text digest), a fresh ETag listing of the
 * collection, and the events wanted now. PublishCalendar lists ETags once through ListEtags. It
 * then skips each event or writes it through WriteDavEvent, with the listed ETag as the
 * precondition. Last, it removes recorded events that are no longer wanted, through
 * RemoveDavEvent. Both writing and removing retry once after a 412, reading the current ETag with
 * ReadEtag. Built URLs and listed hrefs are compared through PathKey. MakeBirthdayCalendar stands
 * apart: it probes numbered folder names and creates the first free one.
 */
#include "core/integration/sync/DavCalendar.h"

#include "core/support/Language.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

namespace natalium {

namespace {

// Appends '/' unless the URL already ends with one, so a name joined after it never runs into the
// last path segment.
std::string WithSlash(std::string url)
{
    if (url.empty() || url.back() != '/')
        url += '/';
    return url;
}

// FNV-1a, 64 bits: enough to see that a text changed; nothing depends on it being secret.
std::string Digest(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // 17 bytes hold 16 hex digits plus the terminating NUL; %016llx pads with zeros, so every
    // digest has exactly 16 lowercase digits.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The resource's name: the UID itself where it is made of characters that every server keeps
// as they are in a path, else (a '/', a space, a non-ASCII letter) a digest of it, so that no
// server's way of decoding an address can put the event somewhere else.
std::string ResourceName(const std::string& uid)
{
    // Example: "p1@host" passes and stays as it is, while "a b" has a space and becomes "uid-"
    // followed by 16 hex digits. An empty UID, one longer than 200 characters, or one starting
    // with '.' also takes the digest form, even when all its characters are allowed.
    const bool plain = !uid.empty() && uid.size() <= 200 && uid.front() != '.' &&
                       std::all_of(uid.begin(), uid.end(), [](unsigned char c) {
                           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                  c == '@' || c == '+' || c == '=';
                       });
    return plain ? uid : "uid-" + Digest(uid);
}

// The path of `url` with every %XX written as the byte it stands for: a server may give back the
// name of a resource written as "a@b.ics" as "a%40b.ics" (Radicale does), and both are one.
std::string PathKey(const std::string& url)
{
    const std::string path = DavPath(url);
    std::string key;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto hex = [&](std::size_t at) {
            const char c = path[at];
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (path[i] == '%' && i + 2 < path.size() && hex(i + 1) >= 0 && hex(i + 2) >= 0) {
            key += static_cast<char>(hex(i + 1) * 16 + hex(i + 2));
            // Skips the two decoded hex digits; the loop's ++i then moves past the whole %XX
            // triple.
            i += 2;
        } else {
            key += path[i];
        }
    }
    return key;
}

// Every member of the calendar with its ETag, by path (PathKey).
bool ListEtags(const DavConnection& connection, const std::string& calendarUrl,
               std::map<std::string, std::string>& etags, DavError& error)
{
    // Depth "1" lists the collection and its members. The collection's own entry enters the map
    // only if it reports an ETag, and no key of an event URL equals it.
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                             R"(<propfind xmlns="DAV:"><prop><getetag/></prop></propfind>)";
    DavMultistatus answer;
    DavResponse response;
    if (!connection.Multistatus("PROPFIND", calendarUrl, "1", body, answer, response, error))
        return false;
    for (const DavEntry& entry : answer.entries)
        if (const std::string etag = entry.Text("{DAV:}getetag"); !etag.empty())
            etags[PathKey(ResolveDavAddress(response.url, entry.href))] = etag;
    return true;
}

// The resource's ETag now; empty when it is gone.
bool ReadEtag(const DavConnection& connection, const std::string& url, std::string& etag,
              DavError& error)
{
    // Cleared first so that a 404 or 410, which is returned as success, leaves etag empty, and
    // empty means gone.
    etag.clear();
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                             R"(<propfind xmlns="DAV:"><prop><getetag/></prop></propfind>)";
    const DavResponse response = connection.Send("PROPFIND", url, {{"Depth", "0"}}, body);
    // A missing resource is not an error here. Returning true with an empty etag makes
    // WriteDavEvent retry as a creation and RemoveDavEvent count the removal as done.
    if (!response.Failed() && (response.status == 404 || response.status == 410))
        return true;
    if (response.Failed() || response.status != 207) {
        error = connection.Describe(response);
        return false;
    }
    DavMultistatus answer;
    std::string why;
    if (!ParseDavXml(response.body, answer, why)) {
        error = connection.Unreadable(url, why);
        return false;
    }
    // Takes the first entry with a non-empty ETag; if none has one, etag stays empty and callers
    // treat the resource as gone.
    for (const DavEntry& entry : answer.entries)
        if (etag.empty())
            etag = entry.Text("{DAV:}getetag");
    return true;
}

} // namespace

bool WriteDavEvent(const DavConnection& connection, const std::string& url, const std::string& text,
                   std::string etag, std::string& written, DavError& error)
{
    // At most two PUTs: the first over the caller's ETag, the second after a 412 over the ETag
    // read back. An empty etag sends If-None-Match *, so the server refuses if something already
    // exists at the address.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<DavHeader> headers;
        if (etag.empty())
            headers.push_back({"If-None-Match", "*"});
        else
            headers.push_back({"If-Match", etag});
        const DavResponse response =
            connection.Send("PUT", url, headers, text, "text/calendar; charset=utf-8");
        if (!response.Failed() && response.status >= 200 && response.status < 300) {
            // A 2xx without an ETag is followed by a PROPFIND. If that finds none, or finds the
            // resource gone, true is still returned with written left empty.
            written = response.etag;
            return !written.empty() || ReadEtag(connection, url, written, error);
        }
        // A failed exchange, any status other than 412, or a 412 on the second try ends the write.
        // A 412 is described as DavFailure::Conflict.
        if (response.Failed() || response.status != 412 || attempt == 1) {
            error = connection.Describe(response);
            return false;
        }
        // Changed or created by someone else since it was listed: once more, over what is
        // there now.
        if (!ReadEtag(connection, url, etag, error))
            return false;
    }
    return false;
}

bool RemoveDavEvent(const DavConnection& connection, const std::string& url, std::string etag,
                    DavError& error)
{
    // Each DELETE carries If-Match. After a 412 the current ETag is read and the delete is tried
    // once more over it, so a resource edited elsewhere in between is still removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DavResponse response = connection.Send("DELETE", url, {{"If-Match", etag}});
        if (!response.Failed() && ((response.status >= 200 && response.status < 300) ||
                                   response.status == 404 || response.status == 410))
            return true;
        if (response.Failed() || response.status != 412 || attempt == 1) {
            error = connection.Describe(response);
            return false;
        }
        if (!ReadEtag(connection, url, etag, error))
            return false;
        if (etag.empty())
            return true; // someone else removed it meanwhile
    }
    return false;
}

std::string DavEventUrl(const std::string& calendarUrl, const std::string& uid)
{
    return WithSlash(calendarUrl) + ResourceName(uid) + ".ics";
}

bool MakeBirthdayCalendar(const DavConnection& connection, const std::string& homeUrl,
                          DavCollection& made, DavError& error)
{
    const std::string name = EnNl(connection.Language(), "Birthdays", "Verjaardagen");
    const std::string body =
        R"(<?xml version="1.0" encoding="utf-8"?>)"
        R"(<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><D:set><D:prop>)"
        "<D:displayname>" +
        XmlEscaped(name) +
        "</D:displayname>"
        R"(<C:supported-calendar-component-set><C:comp name="VEVENT"/>)"
        R"(</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>)";
    // Tries "birthdays/", then "birthdays-2/" and so on up to "birthdays-20/"; when all of them
    // are taken, it gives up with a Server failure below.
    for (int number = 1; number <= 20; ++number) {
        const std::string folder =
            number == 1 ? "birthdays/" : "birthdays-" + std::to_string(number) + "/";
        const std::string url = WithSlash(homeUrl) + folder;
        // Some servers answer MKCALENDAR on a calendar that is there with success, and would
        // hand out the same folder twice: only a name nothing answers to is taken.
        const DavResponse there = connection.Send("PROPFIND", url, {{"Depth", "0"}},
                                                  R"(<propfind xmlns="DAV:"><prop>)"
                                                  R"(<resourcetype/></prop></propfind>)");
        // 404 means free and 207 must be examined; any other status, or a failed exchange, ends
        // the search with that error.
        if (there.Failed() || (there.status != 404 && there.status != 207)) {
            error = connection.Describe(there);
            return false;
        }
        if (there.status == 207) {
            // Xandikos answers 207 for nothing there, with 404 inside.
            DavMultistatus answer;
            std::string why;
            const bool read = ParseDavXml(there.body, answer, why);
            // A 207 counts as taken when it cannot be parsed or when any entry has a status other
            // than 404; a parsed answer with no entries counts as free.
            const bool taken =
                !read || std::any_of(answer.entries.begin(), answer.entries.end(),
                                     [](const DavEntry& entry) { return entry.status != 404; });
            if (taken)
                continue;
        }
        const DavResponse response = connection.Send("MKCALENDAR", url, {}, body);
        if (!response.Failed() && response.status >= 200 && response.status < 300) {
            made = DavCollection{url, name};
            return true;
        }
        // 405 or 409: something came there meanwhile; take the next name.
        if (response.Failed() || (response.status != 405 && response.status != 409)) {
            error = connection.Describe(response);
            return false;
        }
    }
    error.failure = DavFailure::Server;
    error.text =
        EnNl(connection.Language(), "No free name for a new calendar was found in " + homeUrl + ".",
             "In " + homeUrl + " is geen vrije naam voor een nieuwe agenda gevonden.");
    return false;
}

bool PublishCalendar(const DavConnection& connection, const std::string& calendarUrl,
                     const std::vector<DavEvent>& events, DavPublished& published,
                     DavPublishReport& report)
{
    // Reset first, so the counts describe only this publish, even when it stops early.
    report = DavPublishReport{};
    std::map<std::string, std::string> onServer;
    if (!ListEtags(connection, calendarUrl, onServer, report.error))
        return false;
    // An empty string when the listing had no entry for the path. That empty value selects a
    // creation (If-None-Match) when writing and "nothing to delete" when removing.
    auto serverEtag = [&](const std::string& url) {
        const auto found = onServer.find(PathKey(url));
        return found != onServer.end() ? found->second : std::string{};
    };

    std::set<std::string> wanted;
    for (const DavEvent& event : events) {
        wanted.insert(event.uid);
        const std::string url = DavEventUrl(calendarUrl, event.uid);
        const std::string digest = Digest(event.calendar);
        const std::string current = serverEtag(url);
        const auto known = published.events.find(event.uid);
        // Skipped only when all four conditions hold: the event was recorded, it is still listed,
        // the listed ETag equals the recorded one, and the digest of the text matches. If another
        // program edited the resource, its ETag differs and the resource is written over the
        // current ETag.
        if (known != published.events.end() && !current.empty() && known->second.etag == current &&
            known->second.digest == digest) {
            ++report.unchanged;
            continue;
        }
        std::string written;
        if (!WriteDavEvent(connection, url, event.calendar, current, written, report.error))
            return false;
        // Recorded right after each successful write, so a stop at any later step leaves the
        // record at most one step behind.
        published.events[event.uid] = DavPublishedEvent{written, digest};
        // Counted as created when the listing had no ETag for the address, else as changed.
        ++(current.empty() ? report.created : report.changed);
    }

    // Only recorded UIDs that are no longer wanted are considered, so resources that were never
    // recorded are not deleted.
    for (auto it = published.events.begin(); it != published.events.end();) {
        if (wanted.count(it->first) != 0) {
            ++it;
            continue;
        }
        const std::string url = DavEventUrl(calendarUrl, it->first);
        const std::string current = serverEtag(url);
        // An address the listing does not show is already gone, and only its record is dropped.
        // The delete uses the listed ETag, not the recorded one.
        if (!current.empty()) {
            if (!RemoveDavEvent(connection, url, current, report.error))
                return false;
            ++report.removed;
        }
        // erase returns the next iterator, which keeps the loop valid while entries are removed.
        it = published.events.erase(it);
    }
    return true;
}

} // namespace natalium
