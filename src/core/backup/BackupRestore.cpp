#include "core/backup/BackupRestore.h"

#include "core/app/DataFile.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace fs = std::filesystem;

namespace {

constexpr int kReportMilliseconds = 10000;

void ShowNothingRestored(RestoreContext& context)
{
    context.dialogs.ShowTimedMessage(kReportMilliseconds,
                                     EnNl(context.languageCode, "No files have been restored",
                                          "Er zijn geen bestanden hersteld"),
                                     "");
}

} // namespace

std::string KeptCopyPath(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    if (target == DataFilePath(folder))
        return FirstBackupPath(folder);
    return target + ".before-restore";
}

bool CopyIntoDataFolder(const std::string& source, const std::string& target, int& errorCode,
                        std::string* kept)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const bool dataFile = target == DataFilePath(folder);

    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::ExistingFile; // the replaced file keeps its mode
    // A data file kept elsewhere stays linked, as its save keeps it; no other link is followed.
    options.links = dataFile ? LinkRule::Follow : LinkRule::Replace;
    std::error_code ec;
    const fs::file_status present = fs::symlink_status(target, ec);
    const bool link = fs::is_symlink(present);
    const bool replacesFile = fs::is_regular_file(fs::status(target, ec));
    const std::string keptPath = KeptCopyPath(target);
    std::string error;
    errno = 0;
    if (replacesFile && dataFile) {
        options.generations = {FirstBackupPath(folder), SecondBackupPath(folder)};
    } else if (replacesFile && !link) {
        options.generations = {keptPath};
    } else if (replacesFile) {
        // The content shown through a link that is about to be replaced is kept as a file of
        // its own, before the link goes.
        AtomicWriteOptions keep;
        keep.links = LinkRule::Replace;
        if (!WriteFileAtomically(keptPath, CopySource{target}, error, keep)) {
            errorCode = errno != 0 ? errno : EIO;
            return false;
        }
    }
    if (!WriteFileAtomically(target, CopySource{source}, error, options)) {
        errorCode = errno != 0 ? errno : EIO;
        return false;
    }
    if (kept != nullptr)
        *kept = replacesFile ? keptPath : "";
    return true;
}

RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names)
{
    RestoreRun run;
    if (context.beforeCopy && !context.beforeCopy()) {
        ShowNothingRestored(context);
        return run;
    }
    const std::string& code = context.languageCode;
    std::string report;
    for (const std::string& name : names) {
        // Only files of the data folder itself are written.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            continue;
        const std::string target = context.dataFolder + name;
        int error = 0;
        std::string kept;
        if (!CopyIntoDataFolder(sourceFolder + name, target, error, &kept))
            continue;
        run.restored = true;
        run.targets.push_back(target);
        run.kept.push_back(kept);
        report += "- " + target;
        if (!kept.empty())
            report += EnNl(code, " (the file it replaced is kept as ",
                           " (het vervangen bestand is bewaard als ") +
                      kept + ")";
        report += ",\r\n";
    }
    if (!run.restored) {
        ShowNothingRestored(context);
        return run;
    }
    context.dialogs.ShowTimedMessage(kReportMilliseconds,
                                     EnNl(context.languageCode, "Next files have been restored:",
                                          "De volgende bestanden zijn hersteld:"),
                                     report);
    return run;
}

void CancelRestore(RestoreContext& context)
{
    ShowNothingRestored(context);
}

} // namespace natalium
