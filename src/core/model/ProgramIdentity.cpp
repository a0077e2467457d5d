/*
 * Builds the strings that name the program to the user. These are the version text in English or
 * Dutch, the main window caption made from the product name and that text, and the help file path
 * for the language.
 */
#include "core/model/ProgramIdentity.h"

#include "core/model/AppState.h"
#include "core/support/Language.h"

#include <filesystem>

namespace natalium {

std::string VersionText(std::string_view languageCode)
{
    return EnNl(languageCode, "version ", "versie ") + kVersionNumber;
}

std::string HelpFilePathFor(const std::string& programFolder, std::string_view languageCode)
{
    const std::string name = IsDutch(languageCode) ? "Natalium_n.chm" : "Natalium_e.chm";
    std::error_code error;
    // programFolder is joined to the file name as it is. If it cannot be made absolute, the joined
    // path is returned without normalising.
    const std::filesystem::path absolute = std::filesystem::absolute(programFolder + name, error);
    return error ? programFolder + name : absolute.lexically_normal().string();
}

std::string MainCaption(std::string_view languageCode)
{
    return std::string(kProductName) + ", " + VersionText(languageCode);
}

} // namespace natalium
