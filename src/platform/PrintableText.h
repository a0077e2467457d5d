#pragma once
// Text from outside files made safe to print on a terminal and to keep in the list: control
// characters could clear a terminal, ring its bell or cut a line short when written to disk.
#include <cstddef>
#include <string>
#include <string_view>

namespace natalium {

// The replacement character U+FFFD, in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Every C0 control character except tab, DEL and every C1 control character replaced by U+FFFD.
// Text that is not valid UTF-8 is read as Windows-1252 first, so the result is always valid.
std::string ReplaceControlCharacters(std::string_view text);

// At most `limit` characters of the text, followed by "…" when more were left off. Counts
// characters, never bytes, and never splits one.
std::string CutWithEllipsis(std::string_view text, std::size_t limit);

} // namespace natalium
