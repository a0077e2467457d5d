#pragma once
// Where the update server lives. Its base address comes from "UpdateServer" in the "Options"
// section of the settings file; without it the reserved default below is used, which reaches
// no one until a real server exists. The default is never written into the file, so a later
// build with a real address is not held back by an old default.
#include "platform/ConfigStore.h"

#include <string>
#include <string_view>

namespace natalium {

inline constexpr std::string_view kUpdateServerKey = "UpdateServer";
inline constexpr std::string_view kDefaultUpdateServer = "https://natalium.example/update/";

// The stored base address without surrounding blanks and ending in "/", or the default.
std::string UpdateServerBase(const ConfigStore& store);

// The host name of an address such as "https://user@host:8443/path/": "host". The brackets
// of an IPv6 address are dropped. Empty when the address names no host.
std::string ServerHostName(std::string_view address);

} // namespace natalium
