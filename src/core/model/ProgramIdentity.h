#pragma once
#include <string>
#include <string_view>

namespace natalium {

// "version 2.34a" in English, "versie 2.34a" in Dutch.
std::string VersionText(std::string_view languageCode);

// The main window's caption: "Natalium, version 2.34a".
std::string MainCaption(std::string_view languageCode);

// The help file of the language: programFolder + "Natalium_e.chm" (English) or
// "Natalium_n.chm" (Dutch), made absolute.
std::string HelpFilePathFor(const std::string& programFolder, std::string_view languageCode);

} // namespace natalium
