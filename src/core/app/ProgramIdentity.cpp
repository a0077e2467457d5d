/*
 * Builds the version text and, from it, the main window's caption, with the words in English or
 * Dutch chosen by the language code.
 */
#include "core/app/ProgramIdentity.h"

#include "core/app/AppState.h"
#include "core/support/Language.h"

namespace natalium {

std::string VersionText(std::string_view languageCode)
{
    return EnNl(languageCode, "version ", "versie ") + kVersionNumber;
}

std::string MainCaption(std::string_view languageCode)
{
    // The product name, then a comma and space, then the version text.
    return std::string(kProductName) + ", " + VersionText(languageCode);
}

} // namespace natalium
