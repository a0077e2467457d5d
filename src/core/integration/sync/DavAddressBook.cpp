/*
 * Reads a CardDAV address book and reports what changed since the previous read. ReadAddressBook
 * lists the members with their ETags, using the sync-collection report while sync tokens work and
 * a Depth 1 PROPFIND otherwise. It then works out which earlier members are gone and fetches the
 * vCards of new or changed members with addressbook-multiget, in batches. The DavBookChanges it
 * fills carries the new state (sync token, whether tokens work, ETags), which the next call takes
 * as `previous`.
 */
#include "core/integration/sync/DavAddressBook.h"

#include <algorithm>
#include <set>

namespace natalium {

namespace {

// Hrefs per multiget request, which keeps each request body bounded: 450 wanted cards take three
// requests (200, 200, 50).
constexpr std::size_t kMultigetBatch = 200;
constexpr int kMaxSyncRounds = 1000; // a server that truncates its answers, asked again

// Paths are compared with a trailing slash, so the book's own entry is recognised whether the
// server writes it with or without one.
std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Done: the listing is complete and newToken is set. NoTokens: the server does not support the
// report. StaleToken: the server refuses the token given. Failed: error is set.
enum class Listing { Done, NoTokens, StaleToken, Failed };

// The members of the book with their ETags, and those that were removed, since `token` (all of
// them when it is empty).
Listing SyncCollection(const DavConnection& connection, const std::string& bookUrl,
                       std::string token, std::map<std::string, std::string>& present,
                       std::vector<std::string>& removed, std::string& newToken, DavError& error)
{
    const std::string bookPath = WithSlash(DavPath(bookUrl));
    // When an answer is marked as truncated (507 on the book's own entry), the server is asked
    // again with the token it just gave. The entries of every round are merged into present and
    // removed.
    for (int round = 0; round < kMaxSyncRounds; ++round) {
        const std::string body =
            R"(<?xml version="1.0" encoding="utf-8"?><sync-collection xmlns="DAV:">)" +
            (token.empty() ? std::string("<sync-token/>")
                           : "<sync-token>" + XmlEscaped(token) + "</sync-token>") +
            "<sync-level>1</sync-level><prop><getetag/></prop></sync-collection>";
        const DavResponse response = connection.Send("REPORT", bookUrl, {{"Depth", "0"}}, body);
        if (response.Failed()) {
            error = connection.Describe(response);
            return Listing::Failed;
        }
        if (response.status != 207) {
            DavMultistatus problem;
            std::string ignored;
            // A 403 or 409 naming valid-sync-token is the standard refusal of a token.
            const bool stale = (response.status == 403 || response.status == 409) &&
                               ParseDavXml(response.body, problem, ignored) &&
                               std::find(problem.conditions.begin(), problem.conditions.end(),
                                         "{DAV:}valid-sync-token") != problem.conditions.end();
            // Not every server names the condition (Xandikos fails with 500 on a token it
            // does not know): with a token, any refusal but a log-in or a missing book is
            // read as a stale token, and the full read that follows tells the real error.
            const bool refused = response.status >= 400 && response.status != 401 &&
                                 response.status != 404 && response.status != 410;
            if (stale || (!token.empty() && refused))
                return Listing::StaleToken;
            // Without a token, any 4xx or 5xx except 401 and 404 means the report itself is
            // unknown, and the caller falls back to PROPFIND; 401 and 404 are reported as real
            // errors.
            if (token.empty() && response.status != 401 && response.status != 404 &&
                response.status >= 400 && response.status < 600)
                return Listing::NoTokens; // the report is not known there
            error = connection.Describe(response);
            return Listing::Failed;
        }
        DavMultistatus answer;
        std::string why;
        if (!ParseDavXml(response.body, answer, why)) {
            error = connection.Unreadable(bookUrl, why);
            return Listing::Failed;
        }
        bool truncated = false;
        for (const DavEntry& entry : answer.entries) {
            const std::string path = DavPath(ResolveDavAddress(response.url, entry.href));
            // The book's own entry is not a member; its 507 status only marks the answer as
            // truncated.
            if (WithSlash(path) == bookPath) {
                truncated = entry.status == 507;
                continue;
            }
            // A 404 entry is a member removed since the token; a later round may list it again,
            // and ReadAddressBook then drops it from removed.
            if (entry.status == 404) {
                present.erase(path);
                removed.push_back(path);
            } else if (const std::string etag = entry.Text("{DAV:}getetag"); !etag.empty()) {
                present[path] = etag;
            }
        }
        // A 207 without a token means tokens do not work. It gives NoTokens on a first read, and
        // StaleToken when a token was sent, so the caller retries once from scratch.
        if (answer.syncToken.empty())
            return token.empty() ? Listing::NoTokens : Listing::StaleToken;
        newToken = answer.syncToken;
        token = answer.syncToken;
        if (!truncated)
            return Listing::Done;
    }
    error = connection.Unreadable(bookUrl, "the list of changes does not end");
    return Listing::Failed;
}

// Every member with its ETag, from a Depth 1 listing.
bool ListEtags(const DavConnection& connection, const std::string& bookUrl,
               std::map<std::string, std::string>& present, DavError& error)
{
    const std::string body = R"(<?xml version="1.0" encoding="utf-8"?>)"
                             R"(<propfind xmlns="DAV:"><prop><resourcetype/><getetag/></prop>)"
                             R"(</propfind>)";
    DavMultistatus answer;
    DavResponse response;
    if (!connection.Multistatus("PROPFIND", bookUrl, "1", body, answer, response, error))
        return false;
    const std::string bookPath = WithSlash(DavPath(bookUrl));
    for (const DavEntry& entry : answer.entries) {
        const std::string path = DavPath(ResolveDavAddress(response.url, entry.href));
        // Skips the book itself and every sub-collection, and keeps only members that have an
        // ETag.
        if (WithSlash(path) == bookPath || entry.Has("{DAV:}resourcetype", "{DAV:}collection"))
            continue;
        if (const std::string etag = entry.Text("{DAV:}getetag"); !etag.empty())
            present[path] = etag;
    }
    return true;
}

bool Multiget(const DavConnection& connection, const std::string& bookUrl,
              const std::vector<std::string>& paths, DavBookChanges& changes, DavError& error)
{
    for (std::size_t first = 0; first < paths.size(); first += kMultigetBatch) {
        std::string body =
            R"(<?xml version="1.0" encoding="utf-8"?>)"
            R"(<A:addressbook-multiget xmlns="DAV:" xmlns:A="urn:ietf:params:xml:ns:carddav">)"
            R"(<prop><getetag/><A:address-data/></prop>)";
        const std::size_t last = std::min(paths.size(), first + kMultigetBatch);
        // asked holds the hrefs of this batch not yet answered. Because erase returns 0 for a path
        // already taken or never asked, such entries are skipped.
        std::set<std::string> asked;
        for (std::size_t i = first; i < last; ++i) {
            body += "<href>" + XmlEscaped(paths[i]) + "</href>";
            asked.insert(paths[i]);
        }
        body += "</A:addressbook-multiget>";
        DavMultistatus answer;
        DavResponse response;
        if (!connection.Multistatus("REPORT", bookUrl, "0", body, answer, response, error))
            return false;
        for (const DavEntry& entry : answer.entries) {
            const std::string path = DavPath(ResolveDavAddress(response.url, entry.href));
            if (asked.erase(path) == 0)
                continue;
            const DavProperty* data = entry.Found("{urn:ietf:params:xml:ns:carddav}address-data");
            // A 404 here means the member went between the listing and this request; it leaves the
            // new state and is reported as removed.
            if (entry.status == 404) {
                // Removed between the listing and now.
                changes.state.etags.erase(path);
                changes.removed.push_back(path);
            } else if (data == nullptr || data->text.empty()) {
                ++changes.unreadable;
            } else {
                DavCard card{path, entry.Text("{DAV:}getetag"), data->text};
                // The multiget's ETag replaces the listing's, since the card may have changed in
                // between; an empty one leaves the listing's in place.
                if (!card.etag.empty())
                    changes.state.etags[path] = card.etag;
                changes.changed.push_back(std::move(card));
            }
        }
        changes.unreadable += asked.size(); // asked for, and not answered at all
    }
    return true;
}

} // namespace

bool ReadAddressBook(const DavConnection& connection, const std::string& bookUrl,
                     const DavBookState& previous, DavBookChanges& changes, DavError& error)
{
    // changes is reset first, so on a false return it holds at most part of this call's result,
    // never the previous call's.
    changes = DavBookChanges{};
    std::map<std::string, std::string> present;
    std::vector<std::string> removed;
    std::string token;
    // An empty previous token means there is nothing to build on: either the first read, or a
    // server whose tokens do not work.
    bool full = previous.syncToken.empty();
    bool tokens = !previous.noSyncTokens;

    if (tokens) {
        // An incremental read starts from the previous ETags and applies the reported changes to
        // them.
        if (!full)
            present = previous.etags;
        Listing listing =
            SyncCollection(connection, bookUrl, previous.syncToken, present, removed, token, error);
        // A full read that gets StaleToken is not retried here; it falls through to PROPFIND
        // below.
        if (listing == Listing::StaleToken && !full) {
            // The server forgot where the previous read ended: everything anew.
            full = true;
            present.clear();
            removed.clear();
            token.clear();
            listing = SyncCollection(connection, bookUrl, {}, present, removed, token, error);
        }
        if (listing == Listing::Failed)
            return false;
        // On NoTokens, or StaleToken on a full read, tokens are given up. noSyncTokens is stored,
        // so later reads also go straight to PROPFIND.
        if (listing != Listing::Done) {
            tokens = false;
            full = true;
            present.clear();
            removed.clear();
            token.clear();
        }
    }
    if (!tokens) {
        full = true; // every ETag is compared
        if (!ListEtags(connection, bookUrl, present, error))
            return false;
    }

    changes.fullRead = full;
    changes.state.syncToken = token;
    changes.state.noSyncTokens = !tokens;
    changes.state.etags = present;
    // A full read derives removed afresh from every previous path not listed now: previous {a,b,c}
    // and present {a,c,d} give removed {b}.
    if (full) {
        removed.clear();
        for (const auto& [path, etag] : previous.etags)
            if (present.count(path) == 0)
                removed.push_back(path);
    } else {
        // A card added and removed between two reads was never seen: nothing to tell.
        removed.erase(std::remove_if(removed.begin(), removed.end(),
                                     [&](const std::string& path) {
                                         // Also drops a path listed again after its removal, since
                                         // it is still there.
                                         return previous.etags.count(path) == 0 ||
                                                present.count(path) != 0;
                                     }),
                      removed.end());
    }
    // A path reported removed in several rounds is reported once.
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    changes.removed = removed;

    // New paths and paths whose ETag differs are fetched: previous {a:1,b:2} and present
    // {a:1,b:3,d:5} make the multiget ask for b and d.
    std::vector<std::string> wanted;
    for (const auto& [path, etag] : present) {
        const auto before = previous.etags.find(path);
        if (before == previous.etags.end() || before->second != etag)
            wanted.push_back(path);
    }
    return Multiget(connection, bookUrl, wanted, changes, error);
}

} // namespace natalium
