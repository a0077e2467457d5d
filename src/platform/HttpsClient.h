#pragma once
// Reading a web address over HTTPS with libcurl. Certificates and host names are always checked;
// an address that is not https:// is refused before anything goes on the network. When the
// environment sets SSL_CERT_FILE, that file holds the trusted certificates (this is how a test
// trusts the server it started itself).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace natalium {

struct HttpsRequest {
    std::string url;
    std::string agent;
    long connectSeconds = 20; // connection and TLS handshake
    // The transfer fails when fewer than `minimumBytesPerSecond` arrive on average over
    // `idleSeconds`; with 1 that is a stretch without a single byte.
    long idleSeconds = 20;
    long minimumBytesPerSecond = 1;
    long totalMilliseconds = 0; // the whole transfer; 0 for no limit
};

// Why a transfer failed, as far as the user can do something different about it.
enum class HttpsProblem {
    None,
    NotHttps,              // the address is not https://; nothing was tried
    Unreachable,           // no connection, or it closed without an answer
    CertificateNotTrusted, // no trusted authority vouches for the server's certificate
    CertificateOtherName,  // a trusted certificate, made out to another host name
    TooSlow,               // connected, but the answer did not come in time or came too slowly
    ErrorStatus,           // an HTTP status of 400 or more
    Stopped,               // the receiver or the idle callback asked to stop
    Other,
};

struct HttpsResult {
    bool refused = false; // not an https:// address; nothing was tried
    bool failed = false;  // the transfer did not complete (see `error`)
    HttpsProblem problem = HttpsProblem::None;
    bool stopped = false;       // the block receiver or the idle callback asked to stop
    long status = 0;            // HTTP status of the final answer; 0 when none came
    std::uint64_t received = 0; // bytes handed to the block receiver
    std::string error;          // why it failed, in libcurl's words
};

// Largest block handed to the receiver, so that a caller counting blocks sees the same blocks
// whatever buffer sizes the library uses underneath.
inline constexpr std::size_t kHttpsBlockSize = 2048;

// Fetches `request.url` (redirects are followed to https:// addresses only, no proxy, no cache).
// `receive` gets the body in blocks of at most kHttpsBlockSize bytes and returns false to stop.
// `idle`, when given, is called regularly during the whole transfer, also while connecting,
// and returns false to stop. An HTTP status of 400 or more fails without handing over a body.
HttpsResult HttpsGet(const HttpsRequest& request,
                     const std::function<bool(std::string_view block)>& receive,
                     const std::function<bool()>& idle = {});

// True for an address that starts with "https://" (the scheme in any case).
bool IsHttpsAddress(std::string_view url);

} // namespace natalium
