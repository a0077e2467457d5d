#pragma once
#include <string_view>

namespace natalium {

// Compares two version texts such as "versie 2.34a" and "version 2.35": -1 when `b` is newer
// than `a`, 0 when they are the same version, 1 when `b` is older. Only the part after the first
// blank counts, so the language of the texts does not matter.
int CompareVersionTexts(std::string_view a, std::string_view b);

} // namespace natalium
