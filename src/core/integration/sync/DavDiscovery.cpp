/*
 * Discovers a user's CardDAV address books and CalDAV calendars through three rounds of PROPFIND
 * requests over one DavConnection. FindPrincipal asks a series of candidate addresses in turn
 * until one answer names the current user's principal. DiscoverDav then asks that principal for
 * its address-book and calendar homes. ListDavCollections lists each distinct home at depth 1 and
 * sorts its members into address books and calendars that can hold events. Every address the
 * server returns is resolved against the URL the answer came from, and home and collection URLs
 * are given a trailing slash so that comparisons between them match.
 */
#include "core/integration/sync/DavDiscovery.h"

#include "core/support/Language.h"

#include <algorithm>

namespace natalium {

namespace {

// Property names in the {namespace}local form that DavEntry::Found is given throughout this file.
const std::string kAddressBookHome = "{urn:ietf:params:xml:ns:carddav}addressbook-home-set";
const std::string kCalendarHome = "{urn:ietf:params:xml:ns:caldav}calendar-home-set";

std::string WithSlash(std::string url)
{
    // An empty string becomes "/", "/dav/home" becomes "/dav/home/", and "/dav/home/" is kept as
    // it is, so two spellings of one folder compare equal.
    if (url.empty() || url.back() != '/')
        url += '/';
    return url;
}

// Failures where asking another address of the same server cannot help.
bool Final(const DavError& error)
{
    // Missing, Server and Forbidden let the search go on to the next candidate; any other failure
    // ends it at once with that error.
    return error.failure != DavFailure::Missing && error.failure != DavFailure::Server &&
           error.failure != DavFailure::Forbidden;
}

// The first answer that names the user's principal, among the addresses RFC 6764 suggests.
bool FindPrincipal(const DavConnection& connection, std::string& principal, DavError& error)
{
    const std::string server = connection.ServerUrl();
    const std::string origin = DavOrigin(server);
    std::vector<std::string> candidates;
    if (DavPath(server) != "/")
        candidates.push_back(server);
    // When DavOrigin yields an empty origin, the server address itself is asked in place of
    // /.well-known/carddav.
    candidates.push_back(origin.empty() ? server
                                        : ResolveDavAddress(server, "/.well-known/carddav"));
    candidates.push_back(ResolveDavAddress(server, "/.well-known/caldav"));
    candidates.push_back(ResolveDavAddress(server, "/"));
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                             R"(<propfind xmlns="DAV:"><prop><current-user-principal/></prop>)"
                             R"(</propfind>)";
    // Holds the most recent failure, so that its status can go into the final Missing error.
    DavError last;
    for (const std::string& candidate : candidates) {
        DavMultistatus answer;
        DavResponse response;
        // Depth 0 asks about the candidate itself only, not its members.
        if (!connection.Multistatus("PROPFIND", candidate, "0", body, answer, response, last)) {
            if (Final(last)) {
                error = last;
                return false;
            }
            continue;
        }
        for (const DavEntry& entry : answer.entries) {
            const DavProperty* found = entry.Found("{DAV:}current-user-principal");
            if (found != nullptr && !found->hrefs.empty()) {
                // Resolved against response.url rather than the candidate, so a relative href is
                // read against the address the answer came from.
                principal = ResolveDavAddress(response.url, found->hrefs.front());
                return true;
            }
        }
    }
    // Reached when every candidate either failed with a non-final error or answered without naming
    // a principal; the error is then reported as Missing, whatever the last failure was.
    error.failure = DavFailure::Missing;
    error.status = last.status;
    error.text =
        EnNl(connection.Language(),
             "No address book or calendar service (CardDAV or CalDAV) was found at " + server + ".",
             "Op " + server + " is geen adresboek- of agendadienst (CardDAV of CalDAV) gevonden.");
    return false;
}

} // namespace

// Appends to addressBooks and calendars without clearing them, so DiscoverDav can gather the
// collections of several homes into the same vectors.
bool ListDavCollections(const DavConnection& connection, const std::string& homeUrl,
                        std::vector<DavCollection>& addressBooks,
                        std::vector<DavCollection>& calendars, DavError& error)
{
    // resourcetype sorts each entry, displayname names it for the offer, and the CalDAV component
    // set filters out calendars that cannot hold events.
    const std::string body =
        R"(<?xml version="1.0" encoding="utf-8"?>)"
        R"(<propfind xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"><prop>)"
        R"(<resourcetype/><displayname/><C:supported-calendar-component-set/></prop></propfind>)";
    DavMultistatus answer;
    DavResponse response;
    if (!connection.Multistatus("PROPFIND", homeUrl, "1", body, answer, response, error))
        return false;
    // A Depth 1 answer includes the home itself; its slash-ended path is compared with each
    // entry's path so that the home is skipped.
    const std::string homePath = WithSlash(DavPath(homeUrl));
    for (const DavEntry& entry : answer.entries) {
        const std::string url = WithSlash(ResolveDavAddress(response.url, entry.href));
        if (WithSlash(DavPath(url)) == homePath)
            continue;
        DavCollection collection{url, entry.Text("{DAV:}displayname")};
        // A collection marked as both kinds is taken as an address book only.
        if (entry.Has("{DAV:}resourcetype", "{urn:ietf:params:xml:ns:carddav}addressbook")) {
            addressBooks.push_back(collection);
        } else if (entry.Has("{DAV:}resourcetype", "{urn:ietf:params:xml:ns:caldav}calendar")) {
            // A calendar that names the kinds it holds must name events; one that does not,
            // holds every kind.
            const DavProperty* kinds =
                entry.Found("{urn:ietf:params:xml:ns:caldav}supported-calendar-component-set");
            // A component set listing only VTODO drops the calendar; one listing VTODO and VEVENT,
            // or listing nothing, keeps it.
            if (kinds == nullptr || kinds->children.empty() ||
                std::find(kinds->children.begin(), kinds->children.end(),
                          "{urn:ietf:params:xml:ns:caldav}comp#VEVENT") != kinds->children.end())
                calendars.push_back(collection);
        }
    }
    return true;
}

bool DiscoverDav(const DavConnection& connection, DavDirectory& directory, DavError& error)
{
    // Cleared first, so nothing from an earlier call remains; on failure it may still hold what
    // this call found before the failing step.
    directory = DavDirectory{};
    if (!FindPrincipal(connection, directory.principalUrl, error))
        return false;
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                             R"(<propfind xmlns="DAV:" xmlns:A="urn:ietf:params:xml:ns:carddav")"
                             R"( xmlns:C="urn:ietf:params:xml:ns:caldav"><prop>)"
                             R"(<A:addressbook-home-set/><C:calendar-home-set/></prop></propfind>)";
    DavMultistatus answer;
    DavResponse response;
    // Asks the principal for both home sets in one Depth 0 request; a server may answer either one
    // or both.
    if (!connection.Multistatus("PROPFIND", directory.principalUrl, "0", body, answer, response,
                                error))
        return false;
    for (const DavEntry& entry : answer.entries) {
        // Every href in a home set is kept, resolved and slash-ended, so the merging below
        // compares like with like.
        if (const DavProperty* homes = entry.Found(kAddressBookHome))
            for (const std::string& href : homes->hrefs)
                directory.addressBookHomes.push_back(
                    WithSlash(ResolveDavAddress(response.url, href)));
        if (const DavProperty* homes = entry.Found(kCalendarHome))
            for (const std::string& href : homes->hrefs)
                directory.calendarHomes.push_back(WithSlash(ResolveDavAddress(response.url, href)));
    }
    // Only a server that names no home at all fails here; one with homes for just CardDAV or just
    // CalDAV goes on.
    if (directory.addressBookHomes.empty() && directory.calendarHomes.empty()) {
        error.failure = DavFailure::Missing;
        error.text = EnNl(connection.Language(),
                          "The server names no home for address books or calendars of this user.",
                          "De server noemt geen map voor adresboeken of agenda's van deze "
                          "gebruiker.");
        return false;
    }
    // One server often names the same folder as both homes: list each folder once.
    std::vector<std::string> homes = directory.addressBookHomes;
    // Address homes [/u/] and calendar homes [/u/, /cal/] merge into [/u/, /cal/].
    for (const std::string& home : directory.calendarHomes)
        if (std::find(homes.begin(), homes.end(), home) == homes.end())
            homes.push_back(home);
    // Each listing sorts its members by resource type, so a folder listed once still yields both
    // its address books and its calendars; the first listing that fails ends discovery.
    for (const std::string& home : homes)
        if (!ListDavCollections(connection, home, directory.addressBooks, directory.calendars,
                                error))
            return false;
    return true;
}

} // namespace natalium
