#pragma once
// Character sets named by files from elsewhere (vCards say "CHARSET=ISO-8859-1" and the like).
#include <optional>
#include <string>
#include <string_view>

namespace natalium {

// The bytes in the named character set as UTF-8; nothing when the set is unknown to the system
// or the bytes are not valid in it. "UTF-8" returns the bytes when they are valid UTF-8.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset);

} // namespace natalium
