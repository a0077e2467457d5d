/*
 * Two independent helpers for the update server: one reads the base address from the settings,
 * trims it and makes it end in "/", and the other takes the host name out of any such address.
 */
#include "core/integration/update/UpdateServer.h"

#include "core/settings/SettingsStore.h"

namespace natalium {

std::string UpdateServerBase(const ConfigStore& store)
{
    std::string address = store.ReadString(kOptionsSection, kUpdateServerKey, "");
    const auto first = address.find_first_not_of(" \t");
    const auto last = address.find_last_not_of(" \t");
    // Only blanks and tabs are trimmed. When nothing else is left, first is npos and the address
    // becomes empty, which then falls back to the default.
    address = first == std::string::npos ? std::string() : address.substr(first, last - first + 1);
    if (address.empty())
        return std::string(kDefaultUpdateServer);
    if (address.back() != '/')
        address += '/';
    return address;
}

std::string ServerHostName(std::string_view address)
{
    const auto scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view rest = address.substr(scheme + 3);
    // The host part ends at the first "/", "?" or "#". When there is none, npos keeps the rest
    // whole.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last "@" is used, so "a@b@host" gives "host".
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        // "[::1]:8080" gives "::1". An unclosed bracket gives an empty host.
        return close == std::string_view::npos ? std::string()
                                               : std::string(rest.substr(1, close - 1));
    }
    // Without a port, find gives npos and the whole rest is the host.
    return std::string(rest.substr(0, rest.find(':')));
}

} // namespace natalium
