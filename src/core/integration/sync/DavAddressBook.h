#pragma once
// Reading a CardDAV address book, fully the first time and then only what changed:
// - with sync-collection (RFC 6578) and the sync token of the previous read, where the server
//   has sync tokens; a token the server no longer accepts (403 or 409 with valid-sync-token)
//   starts over with a full read;
// - by comparing the ETags of every card with those of the previous read, where it has none;
// and then addressbook-multiget for the cards that are new or changed. Nothing is written to
// the server. The caller keeps `DavBookChanges::state` beside the list, and hands it in at the
// next read; a read that fails leaves the caller's state as it was (it is the next read's start).
#include "core/integration/sync/DavConnection.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace natalium {

struct DavBookState {
    std::string syncToken;
    bool noSyncTokens = false;                // the server has none: compare ETags
    std::map<std::string, std::string> etags; // path of each card -> its ETag
};

struct DavCard {
    std::string path; // the card's path on the server (its identity there)
    std::string etag;
    std::string vcard;
};

struct DavBookChanges {
    // The whole book was listed (a first read, a stale token, a server without tokens):
    // `removed` then holds every card of the previous read that is no longer there.
    bool fullRead = false;
    std::vector<DavCard> changed;     // new or changed since the previous read
    std::vector<std::string> removed; // paths of cards that are gone
    std::size_t unreadable = 0;       // listed, but no card data came for them
    DavBookState state;               // for the next read
};

bool ReadAddressBook(const DavConnection& connection, const std::string& bookUrl,
                     const DavBookState& previous, DavBookChanges& changes, DavError& error);

} // namespace natalium
