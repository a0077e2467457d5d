#pragma once
// Finding a user's address books and calendars on a server (RFC 6764 and RFC 5397): the address
// the user gave, /.well-known/carddav and /.well-known/caldav lead to the user's principal; the
// principal names the homes of the address books and of the calendars (RFC 6352, RFC 4791);
// the homes list the collections with their display names.
#include "core/integration/sync/DavConnection.h"

#include <string>
#include <vector>

namespace natalium {

struct DavCollection {
    std::string url; // absolute, ending in '/'
    std::string displayName;
    bool operator==(const DavCollection&) const = default;
};

struct DavDirectory {
    std::string principalUrl;
    std::vector<std::string> addressBookHomes;
    std::vector<std::string> calendarHomes;
    std::vector<DavCollection> addressBooks;
    std::vector<DavCollection> calendars; // only those that may hold events
};

// Fills `directory`; false, with `error` filled, when the server cannot be reached, refuses the
// account, or offers neither CardDAV nor CalDAV. A server with only one of the two is found.
bool DiscoverDav(const DavConnection& connection, DavDirectory& directory, DavError& error);

// The collections in `homeUrl` (a Depth 1 listing), address books or calendars.
bool ListDavCollections(const DavConnection& connection, const std::string& homeUrl,
                        std::vector<DavCollection>& addressBooks,
                        std::vector<DavCollection>& calendars, DavError& error);

// Namespaces of the elements used.
inline constexpr const char* kCardDavNs = "urn:ietf:params:xml:ns:carddav";
inline constexpr const char* kCalDavNs = "urn:ietf:params:xml:ns:caldav";

} // namespace natalium
