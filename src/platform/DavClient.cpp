#include "platform/DavClient.h"

#include "platform/ServicesModule.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace natalium {

namespace {

struct Address {
    std::string scheme; // lower case
    std::string host;   // lower case; an IPv6 address with its brackets
    std::string port;   // empty for the default
    std::string path;   // from the first '/', with query; "/" when none
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The cast to unsigned char keeps bytes above 127 a valid argument for tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// An absolute http:// or https:// address; nothing for anything else, and for one with a user
// name or password in it (credentials never travel inside an address).
std::optional<Address> Split(std::string_view url)
{
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return std::nullopt;
    Address address;
    address.scheme = Lower(url.substr(0, colon));
    if (address.scheme != "http" && address.scheme != "https")
        return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    std::string_view path = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    if (authority.empty() || authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host keeps its brackets. After ']' there may be nothing, or ':' and a port;
    // "[::1]x" is refused.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            port = after.substr(1);
        }
    } else if (const std::size_t portColon = authority.rfind(':');
               portColon != std::string_view::npos) {
        // For other hosts the last colon splits off the port: "host:8080" gives "host" and "8080".
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    // An empty port, as in "host:", means the default; a port with anything but digits refuses the
    // address.
    if (host.empty() || (!port.empty() && !AllDigits(port)))
        return std::nullopt;
    address.host = Lower(host);
    address.port = std::string(port);
    if (const std::size_t fragment = path.find('#'); fragment != std::string_view::npos)
        path = path.substr(0, fragment);
    address.path =
        path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
    return address;
}

bool IsLoopback(const std::string& host)
{
    // The host is already in lower case, so "LOCALHOST" matches; IPv6 loopback matches only in
    // exactly this form.
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8, written as four decimal parts.
    std::string_view rest = host;
    for (int part = 0; part < 4; ++part) {
        const std::size_t dot = rest.find('.');
        const std::string_view number = rest.substr(0, dot);
        // At most three digits, so stoi cannot overflow here.
        if (!AllDigits(number) || number.size() > 3 || std::stoi(std::string(number)) > 255)
            return false;
        if (part == 0 && number != "127")
            return false;
        if ((part < 3) != (dot != std::string_view::npos))
            return false;
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    return true;
}

bool Allowed(const Address& address)
{
    return address.scheme == "https" || IsLoopback(address.host);
}

std::string OriginOf(const Address& address)
{
    const std::string port = !address.port.empty()       ? address.port
                             : address.scheme == "https" ? "443"
                                                         : "80";
    return address.scheme + "://" + address.host + ":" + port;
}

DavResponse Failure(DavProblem problem, std::string error, std::string url)
{
    DavResponse response;
    response.url = std::move(url);
    response.problem = problem;
    response.error = std::move(error);
    return response;
}

bool IsRedirect(long status)
{
    // Other 3xx answers, 304 among them, are not followed and come back as the answer.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

bool IsDavAddressAllowed(std::string_view url)
{
    const auto address = Split(url);
    return address && Allowed(*address);
}

bool IsDavRedirectAllowed(std::string_view from, std::string_view to)
{
    const auto source = Split(from);
    const auto target = Split(to);
    if (!source || !target || !Allowed(*target))
        return false;
    // Among allowed targets only the step from https to http is refused; http to a loopback host
    // may go on to https.
    return !(source->scheme == "https" && target->scheme == "http");
}

std::string DavOrigin(std::string_view url)
{
    const auto address = Split(url);
    return address ? OriginOf(*address) : std::string{};
}

std::string DavPath(std::string_view url)
{
    const auto address = Split(url);
    if (!address)
        return {};
    return address->path.substr(0, address->path.find('?'));
}

std::string ResolveDavAddress(std::string_view base, std::string_view reference)
{
    const auto address = Split(base);
    if (!address)
        return {};
    // An absolute http(s) address without credentials is returned as given; DavSend checks it
    // afterwards.
    if (Split(reference))
        return std::string(reference);
    // Any other "://" gives an empty result, which the redirect check then refuses.
    if (reference.find("://") != std::string_view::npos)
        return {}; // another scheme, or credentials inside
    // Only an explicit port is kept in the prefix.
    const std::string prefix = address->scheme + "://" + address->host +
                               (address->port.empty() ? "" : ":" + address->port);
    if (!reference.empty() && reference.front() == '/')
        return prefix + std::string(reference);
    std::string folder = address->path.substr(0, address->path.find('?'));
    folder.erase(folder.rfind('/') + 1);
    return prefix + folder + std::string(reference);
}

DavResponse DavSend(const DavRequest& request)
{
    if (!IsDavAddressAllowed(request.url))
        return Failure(DavProblem::AddressNotAllowed,
                       "only https:// addresses are used, and http:// only to this computer",
                       request.url);
    std::string error;
    const ServicesTable* services = Services(error);
    if (services == nullptr)
        return Failure(DavProblem::ModuleMissing,
                       "the network part of the program cannot be loaded (" + error + ")",
                       request.url);

    // This is the origin of the first request, fixed for every hop.
    const std::string origin = DavOrigin(request.url);
    DavRequest hop = request;
    // Counts the redirects followed. With maxRedirects 5, five are followed and the sixth redirect
    // answer gives TooManyRedirects; with 0, the first one does.
    for (int redirects = 0;; ++redirects) {
        if (request.cancel && request.cancel->Cancelled())
            return Failure(DavProblem::Cancelled, "called off", hop.url);
        DavResponse response = services->davSend(hop);
        // Set here so the caller sees the address that gave the final answer.
        response.url = hop.url;
        // A redirect status without a Location is handed back as the answer.
        if (response.Failed() || !IsRedirect(response.status) || response.location.empty())
            return response;
        if (redirects >= request.maxRedirects)
            return Failure(DavProblem::TooManyRedirects, "too many redirects", hop.url);
        const std::string next = ResolveDavAddress(hop.url, response.location);
        // An unresolvable Location gives an empty next, which fails the check; the message then
        // shows the raw header.
        if (!IsDavRedirectAllowed(hop.url, next))
            return Failure(DavProblem::RedirectNotAllowed,
                           "a redirect to " + (next.empty() ? response.location : next), hop.url);
        hop.url = next;
        // Cleared credentials stay cleared in hop, even if a later redirect leads back to the
        // first origin.
        if (DavOrigin(next) != origin) {
            // Another server gets no credentials that were given for this one.
            hop.user.clear();
            hop.password.clear();
        }
    }
}

const DavProperty* DavEntry::Found(std::string_view name) const
{
    // The first property with that name and status 200 wins; the same name under a 404 propstat is
    // skipped.
    for (const DavProperty& property : properties)
        if (property.name == name && property.status == 200)
            return &property;
    return nullptr;
}

std::string DavEntry::Text(std::string_view name) const
{
    const DavProperty* property = Found(name);
    return property != nullptr ? property->text : std::string{};
}

bool DavEntry::Has(std::string_view name, std::string_view child) const
{
    const DavProperty* property = Found(name);
    return property != nullptr && std::find(property->children.begin(), property->children.end(),
                                            child) != property->children.end();
}

bool ParseDavXml(std::string_view body, DavMultistatus& result, std::string& error)
{
    const ServicesTable* services = Services(error);
    if (services == nullptr) {
        error = "the XML part of the program cannot be loaded (" + error + ")";
        return false;
    }
    return services->davParseXml(body, result, error);
}

} // namespace natalium
