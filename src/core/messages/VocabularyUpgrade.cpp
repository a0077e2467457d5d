#include "core/messages/Vocabulary.h"
#include "core/support/Language.h"
#include "core/support/UserDialogs.h"
#include "platform/AtomicWrite.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found && !ignored;
}

// "Natalium_old.ini", or when that is taken the first free of "Natalium_old2.ini",
// "Natalium_old3.ini", ...: an earlier kept vocabulary is never overwritten.
std::string FreeOldName(const std::string& dataFolder)
{
    std::string name = kOldVocabularyFileName;
    for (int n = 2; Exists(dataFolder + name); ++n) {
        name = "Natalium_old" + std::to_string(n) + ".ini";
    }
    return name;
}

} // namespace

bool UpgradeVocabularyFile(const std::string& programFolder, const std::string& dataFolder,
                           std::string_view languageCode, UserDialogs& dialogs)
{
    const std::string live = dataFolder + kVocabularyFileName;
    const std::string templatePath = programFolder + kVocabularyTemplateName;

    std::error_code error;
    const auto size = fs::file_size(live, error);
    const bool liveExists = Exists(live);
    if (liveExists && !error && size >= static_cast<std::uintmax_t>(kMinimumVocabularySize)) {
        return false;
    }
    // A FIFO, a folder or a link to nothing is not an outdated vocabulary: it is never renamed
    // or replaced. Loading the words reports it.
    if (liveExists && !fs::is_regular_file(live, error)) {
        return false;
    }

    const std::string caption =
        EnNl(languageCode, "Natalium - Translations", "Natalium - Vertalingen");
    auto failed = [&](const std::string& reason) {
        dialogs.ShowCaptionedMessage(
            EnNl(languageCode,
                 "The File with the translation, \"Natalium.ini\", could not be "
                 "updated: ",
                 "Het bestand met de vertaling, \"Natalium.ini\", kon niet worden "
                 "vernieuwd: ") +
                reason,
            caption);
        return false;
    };

    // Without a template there is nothing to update from; the current file stays in use.
    if (!fs::is_regular_file(templatePath, error)) {
        return failed(EnNl(languageCode, "\"" + templatePath + "\" was not found.",
                           "\"" + templatePath + "\" is niet gevonden."));
    }

    std::string oldName = kOldVocabularyFileName;
    if (liveExists) {
        oldName = FreeOldName(dataFolder);
        fs::rename(live, dataFolder + oldName, error);
        if (error) {
            return failed(error.message());
        }
    }

    // The user's own words are personal like the rest: owner only, whatever the template's mode.
    std::string copyError;
    if (!WriteFileAtomically(live, CopySource{templatePath}, copyError)) {
        // Put the user's own file back rather than leave the vocabulary empty.
        if (liveExists) {
            std::error_code ignored;
            fs::rename(dataFolder + oldName, live, ignored);
        }
        return failed(copyError);
    }

    // A first start only gets the template: nothing was renamed, so there is nothing to tell.
    if (!liveExists)
        return true;
    dialogs.ShowCaptionedMessage(
        EnNl(languageCode,
             "The File with the translation, \"Natalium.ini\", has been updated, "
             "The old file has been renamed to \"" +
                 oldName + "\".",
             "Het bestand met de vertaling, \"Natalium.ini\", is vernieuwd, De "
             "oude versie is hernoemd naar \"" +
                 oldName + "\"."),
        caption);
    return true;
}

} // namespace natalium
