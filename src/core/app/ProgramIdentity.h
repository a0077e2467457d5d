#pragma once
#include <string>
#include <string_view>

namespace natalium {

// "version 2.34a" in English, "versie 2.34a" in Dutch.
std::string VersionText(std::string_view languageCode);

// The main window's caption: "Natalium, version 2.34a".
std::string MainCaption(std::string_view languageCode);

} // namespace natalium
