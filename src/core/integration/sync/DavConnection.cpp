/*
 * Turns an account into HTTP exchanges, and failed exchanges into sentences for the user. Send
 * builds a DavRequest from the account's credentials, the caller's headers and body, a user agent
 * and the cancel object, and hands it to DavSend. Multistatus adds a Depth header and requires a
 * parsable 207. Describe picks a DavFailure and an English or Dutch text, first from the transport
 * problem and otherwise from the HTTP status. Unreadable and CalledOff build the same kind of
 * DavError for an unparsable answer and for a step called off. XmlEscaped prepares text for
 * request bodies.
 */
#include "core/integration/sync/DavConnection.h"

#include "core/model/AppState.h"
#include "core/support/Language.h"

namespace natalium {

namespace {

std::string WithScheme(const std::string& server)
{
    std::string url = server;
    const std::size_t first = url.find_first_not_of(" \t");
    url = first == std::string::npos ? std::string{} : url.substr(first);
    // When the input is all blank, url is already empty: find_last_not_of returns npos, npos + 1
    // wraps to 0, and erase(0) leaves the string empty.
    url.erase(url.find_last_not_of(" \t") + 1);
    if (url.find("://") == std::string::npos)
        url = "https://" + url;
    if (url.find('/', url.find("://") + 3) == std::string::npos)
        url += '/';
    return url;
}

// "host:port" of an address, for the messages.
std::string HostOf(const std::string& url)
{
    // Falls back to the whole URL when the origin has no "://", so the message still names
    // something.
    const std::string origin = DavOrigin(url);
    const std::size_t scheme = origin.find("://");
    return scheme == std::string::npos ? url : origin.substr(scheme + 3);
}

} // namespace

// serverUrl_ is derived from account_ after the move. This works because members are initialised
// in declaration order, and account_ is declared before serverUrl_.
DavConnection::DavConnection(DavAccount account, std::string languageCode,
                             std::shared_ptr<const DavCancel> cancel)
    : account_(std::move(account)), language_(std::move(languageCode)),
      serverUrl_(WithScheme(account_.server)), cancel_(std::move(cancel))
{
}

DavResponse DavConnection::Send(const std::string& method, const std::string& url,
                                std::vector<DavHeader> headers, const std::string& body,
                                const std::string& contentType) const
{
    DavRequest request;
    request.method = method;
    request.url = url;
    request.user = account_.user;
    request.password = account_.password;
    request.headers = std::move(headers);
    // Content-Type is added only when there is a body, so a DELETE without a body carries none; it
    // comes after the caller's headers.
    if (!body.empty())
        request.headers.push_back({"Content-Type", contentType});
    request.body = body;
    request.agent = std::string("Natalium/") + kVersionNumber;
    // Every request of this connection carries the same cancel object, which is null when none was
    // given.
    request.cancel = cancel_;
    return DavSend(request);
}

bool DavConnection::Multistatus(const std::string& method, const std::string& url,
                                const std::string& depth, const std::string& body,
                                DavMultistatus& result, DavResponse& response,
                                DavError& error) const
{
    // Depth is the only header sent. A failed exchange, or any status other than 207 (including
    // another 2xx), is reported through Describe.
    response = Send(method, url, {{"Depth", depth}}, body);
    if (response.Failed() || response.status != 207) {
        error = Describe(response);
        return false;
    }
    std::string why;
    // A 207 whose body ParseDavXml rejects becomes a Server failure that names the URL and the
    // parser's reason.
    if (!ParseDavXml(response.body, result, why)) {
        error = Unreadable(url, why);
        return false;
    }
    return true;
}

DavError DavConnection::Unreadable(const std::string& url, const std::string& why) const
{
    DavError error;
    error.failure = DavFailure::Server;
    error.text = EnNl(language_, "The answer of the server about " + url + " cannot be read: ",
                      "Het antwoord van de server over " + url + " is onleesbaar: ") +
                 why + ".";
    return error;
}

// Builds a cancelled response at the server's address, so the wording and DavFailure::Cancelled
// come from Describe, as for any exchange that was called off.
DavError DavConnection::CalledOff() const
{
    DavResponse response;
    response.problem = DavProblem::Cancelled;
    response.url = serverUrl_;
    return Describe(response);
}

DavError DavConnection::Describe(const DavResponse& response) const
{
    const std::string& lang = language_;
    // The host comes from the response's own URL when one is set, else from the server address.
    const std::string host = HostOf(response.url.empty() ? serverUrl_ : response.url);
    DavError error;
    error.status = response.status;
    auto set = [&](DavFailure failure, const std::string& english, const std::string& dutch) {
        error.failure = failure;
        error.text = EnNl(lang, english, dutch);
    };
    // A transport problem wins: every such case returns at once, and only DavProblem::None falls
    // through to the status checks below.
    switch (response.problem) {
    case DavProblem::None:
        break;
    case DavProblem::AddressNotAllowed:
        set(DavFailure::Address,
            "The address " + response.url +
                " is not used: only https:// addresses, and http:// only to this computer itself.",
            "Het adres " + response.url +
                " wordt niet gebruikt: alleen https://-adressen, en http:// alleen naar deze "
                "computer zelf.");
        return error;
    case DavProblem::RedirectNotAllowed:
    case DavProblem::TooManyRedirects:
        set(DavFailure::Address,
            "The server at " + host + " sends the program on to another address (" +
                response.error + "), which is not followed.",
            "De server op " + host + " stuurt het programma door naar een ander adres (" +
                response.error + "); dat wordt niet gevolgd.");
        return error;
    case DavProblem::CertificateNotTrusted:
        set(DavFailure::Certificate,
            "The certificate of " + host +
                " is not trusted: no certificate authority known to this computer vouches for it.",
            "Het certificaat van " + host +
                " wordt niet vertrouwd: geen certificaatautoriteit die deze computer kent staat "
                "ervoor in.");
        return error;
    case DavProblem::CertificateOtherName:
        set(DavFailure::Certificate,
            "The certificate of " + host + " is made out to another name than " + host + ".",
            "Het certificaat van " + host + " staat op een andere naam dan " + host + ".");
        return error;
    case DavProblem::ConnectionRefused:
        set(DavFailure::Refused,
            "The server at " + host + " refuses the connection: no server is running on that port.",
            "De server op " + host + " weigert de verbinding: op die poort draait geen server.");
        return error;
    case DavProblem::Unreachable:
        set(DavFailure::Unreachable,
            "The server at " + host + " cannot be reached (" + response.error + ").",
            "De server op " + host + " is niet bereikbaar (" + response.error + ").");
        return error;
    case DavProblem::TimedOut:
        set(DavFailure::TimedOut, "The server at " + host + " did not answer in time.",
            "De server op " + host + " heeft niet op tijd geantwoord.");
        return error;
    case DavProblem::Cancelled:
        set(DavFailure::Cancelled, "The exchange with " + host + " was called off.",
            "De uitwisseling met " + host + " is afgebroken.");
        return error;
    case DavProblem::TooLarge:
    case DavProblem::ModuleMissing:
    case DavProblem::Other:
        set(DavFailure::Server, "The exchange with " + host + " failed (" + response.error + ").",
            "De uitwisseling met " + host + " is mislukt (" + response.error + ").");
        return error;
    }
    // With no transport problem, the status chooses the failure. Example: 500 gives
    // DavFailure::Server with "answered with error 500 for" and the URL. A 2xx reaching this point
    // would also get that generic text.
    const long status = response.status;
    const std::string code = std::to_string(status);
    if (status == 401)
        set(DavFailure::Password,
            "The server at " + host + " does not accept the user name or the password.",
            "De server op " + host + " accepteert de gebruikersnaam of het wachtwoord niet.");
    else if (status == 403)
        set(DavFailure::Forbidden,
            "The server at " + host + " does not allow this user to change or read " +
                response.url + ".",
            "De server op " + host + " staat deze gebruiker niet toe " + response.url +
                " te lezen of te wijzigen.");
    else if (status == 404 || status == 410)
        set(DavFailure::Missing,
            "There is no collection or item " + response.url + " on the server.",
            "Er is geen verzameling of item " + response.url + " op de server.");
    else if (status == 412)
        set(DavFailure::Conflict,
            "Another program changed " + response.url +
                " on the server at the same time; try again later.",
            "Een ander programma wijzigde tegelijk " + response.url +
                " op de server; probeer het later opnieuw.");
    else
        set(DavFailure::Server,
            "The server at " + host + " answered with error " + code + " for " + response.url + ".",
            "De server op " + host + " antwoordde met fout " + code + " voor " + response.url +
                ".");
    return error;
}

// Escapes &, <, > and the double quote, and leaves the apostrophe as it is. That is enough for
// element text and double-quoted attributes, such as the display name in MKCALENDAR.
std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace natalium
