#pragma once
// One WebDAV exchange (CardDAV, CalDAV) and the reading of its XML answer. The exchange goes
// through libcurl and the XML through libxml2, both in the services module (loaded at the first
// call, never at start-up); what comes back are plain structures.
//
// The rules of the address:
// - https:// with the system's certificates (SSL_CERT_FILE, when set, names the file of trusted
//   certificates, as for HttpsGet); plain http:// only to this computer itself (127.0.0.0/8,
//   ::1, localhost), for a server the user runs beside the program. Anything else is refused
//   before anything goes on the network, and so is an address with a user or password in it.
// - Redirects are followed here, at most `maxRedirects` of them, each to an address those rules
//   allow, never from https:// to http://; the user name and password go only to the scheme,
//   host and port they were given for.
// - Every exchange has deadlines and a bound on the size of the answer.
// The password is handed to libcurl as a credential of its own (never inside the address), and
// no error text of this file ever contains it.
// An exchange can be called off from another thread (DavCancel): it then ends within a fraction
// of a second, also while it connects or waits for an answer, and none is started any more.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct DavHeader {
    std::string name;
    std::string value;
};

// Calls off the exchanges that carry it, from any thread: the one running ends within a fraction
// of a second with DavProblem::Cancelled, and every later one ends so at once, without going
// on the network. Shared (shared_ptr) between whoever may cancel and the exchanges, so that
// neither has to outlive the other.
class DavCancel {
public:
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

struct DavRequest {
    std::string method; // PROPFIND, REPORT, GET, PUT, DELETE, MKCALENDAR, ...
    std::string url;
    std::string user; // HTTP Basic when not empty
    std::string password;
    std::vector<DavHeader> headers; // Depth, If-Match, If-None-Match, Content-Type, ...
    std::string body;
    std::string agent;
    long connectSeconds = 15;        // connection and TLS handshake
    long idleSeconds = 30;           // a stretch without a single byte either way
    long totalMilliseconds = 120000; // each exchange as a whole (every redirect again)
    std::size_t maxResponseBytes = std::size_t{64} << 20;
    int maxRedirects = 5;
    std::shared_ptr<const DavCancel> cancel; // none: the exchange runs until it ends
};

// Why an exchange did not give an answer, as far as the user can do something about it. An
// answer with any HTTP status (401, 404, 412, 500, ...) is not a problem here: the caller reads
// `status`.
enum class DavProblem {
    None,
    AddressNotAllowed,     // not https://, nor http:// to this computer; nothing was tried
    RedirectNotAllowed,    // a redirect to such an address, or from https:// to http://
    TooManyRedirects,      //
    ConnectionRefused,     // nothing listens on that port
    Unreachable,           // no connection (name unknown, network down), or closed unanswered
    CertificateNotTrusted, // no trusted authority vouches for the server's certificate
    CertificateOtherName,  // a trusted certificate, made out to another host name
    TimedOut,              // no connection in time, or the answer stalled or took too long
    TooLarge,              // the answer is larger than `maxResponseBytes`
    ModuleMissing,         // the services module cannot be loaded
    Cancelled,             // called off (DavCancel) before the answer came
    Other,
};

struct DavResponse {
    DavProblem problem = DavProblem::None;
    long status = 0;         // HTTP status of the final answer; 0 when none came
    std::string url;         // the address that gave the final answer (after redirects)
    std::string etag;        // ETag header, as sent (quotes included)
    std::string location;    // Location header of the final answer
    std::string contentType; // Content-Type header
    std::string body;
    std::string error; // why it failed, in the library's words (never with the password)
    bool Failed() const { return problem != DavProblem::None; }
};

// Sends `request` and waits for the answer (blocks: call it off the window's thread).
DavResponse DavSend(const DavRequest& request);

// True for an address that the rules above allow.
bool IsDavAddressAllowed(std::string_view url);
// True when a redirect from `from` to `to` (both absolute) may be followed.
bool IsDavRedirectAllowed(std::string_view from, std::string_view to);
// `reference` (an absolute address, an absolute path or a relative path, as in a Location
// header or a DAV href) made absolute against `base`. Empty when `base` is not absolute.
std::string ResolveDavAddress(std::string_view base, std::string_view reference);
// "scheme://host:port" of an absolute address, lower case, with the default port filled in;
// empty when it is not one. Two addresses with the same origin are the same server.
std::string DavOrigin(std::string_view url);
// The path of an absolute address ("/" when it has none), without query or fragment.
std::string DavPath(std::string_view url);

// ---- The XML of a multistatus answer (RFC 4918) or an error body
//
// Element names are kept in Clark notation: "{DAV:}getetag",
// "{urn:ietf:params:xml:ns:carddav}address-data".
struct DavProperty {
    std::string name;
    long status = 0;                   // of its propstat (200, 404, ...)
    std::string text;                  // its text (getetag, displayname, address-data, ...)
    std::vector<std::string> hrefs;    // the DAV:href elements inside it
    std::vector<std::string> children; // names of its child elements (resourcetype, ...);
                                       // an element with a name="X" attribute adds "#X"
};

struct DavEntry {
    std::string href;
    long status = 0; // the response's own status (a removal in sync-collection: 404)
    std::vector<DavProperty> properties;

    // The property `name` found with status 200, or nullptr.
    const DavProperty* Found(std::string_view name) const;
    // Its text, or empty.
    std::string Text(std::string_view name) const;
    // True when the found property has a child element `child`.
    bool Has(std::string_view name, std::string_view child) const;
};

struct DavMultistatus {
    std::string root; // "{DAV:}multistatus" or "{DAV:}error"
    std::vector<DavEntry> entries;
    std::string syncToken;               // DAV:sync-token of a sync-collection answer
    std::vector<std::string> conditions; // children of DAV:error (e.g. "{DAV:}valid-sync-token")
};

// Reads `body`. False, with the reason in `error`, for text that is no XML, XML with a document
// type (never part of a DAV answer, and the door to entity expansion), or when the services
// module cannot be loaded.
bool ParseDavXml(std::string_view body, DavMultistatus& result, std::string& error);

} // namespace natalium
