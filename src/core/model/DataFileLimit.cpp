/*
 * Checks a data file about to be written against the size and entry limits that reading it back
 * would apply, and stops a save that would pass one. SaveFitsDataFile counts the entries in the
 * text and hands them, with its byte size, to DataFileLimitProblem, which builds the sentence in
 * English or Dutch by the language code.
 */
#include "core/model/DataFileLimit.h"

#include "core/support/Language.h"
#include "platform/BoundedFile.h"

#include <algorithm>

namespace natalium {

std::string DataFileLimitProblem(std::string_view languageCode, std::uint64_t bytes,
                                 std::size_t entries, std::uint64_t sizeLimit)
{
    // The size is checked first, so a list past both limits is told only about its size.
    if (bytes > sizeLimit)
        return EnNl(languageCode, "The birthday list would be larger than ",
                    "De verjaardagslijst zou groter worden dan ") +
               SizeLimitText(sizeLimit) + " (" + std::to_string(bytes) +
               EnNl(languageCode, " bytes), and Natalium could not read it again.",
                    " bytes), en Natalium zou haar niet meer kunnen lezen.");
    // The entry limit follows from the size limit: the most entries a file of that size may hold.
    const std::size_t most = MostDataFileEntries(sizeLimit);
    if (entries > most)
        return EnNl(languageCode, "The birthday list would hold more than ",
                    "De verjaardagslijst zou meer dan ") +
               std::to_string(most) +
               EnNl(languageCode, " entries, and Natalium could not read it again.",
                    " regels met een datum bevatten, en Natalium zou haar niet meer kunnen "
                    "lezen.");
    return {};
}

bool SaveFitsDataFile(DataFileContext& context, std::string_view text)
{
    // Every entry is one line ended by CR LF.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // text.size() is the byte count, and counting "\n" gives one entry for each CR LF line that
    // DataFileText writes.
    const std::string problem =
        DataFileLimitProblem(context.languageCode, text.size(), lines, context.sizeLimit);
    if (problem.empty())
        return true;
    const std::string& language = context.languageCode;
    context.dialogs.ShowMessage(
        EnNl(language, "The birthday list could not be saved.",
             "De verjaardagslijst kon niet worden bewaard.") +
        "\r" + problem + " " +
        EnNl(language, "Nothing was written; the list shown stays here unsaved.",
             "Er is niets geschreven; de getoonde lijst blijft hier onbewaard staan."));
    // False tells the caller not to write `text`; the message has already been shown.
    return false;
}

} // namespace natalium
