#include "core/backup/BackupRestore.h"

#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <cerrno>

namespace natalium {

namespace {

constexpr int kReportMilliseconds = 10000;

void ShowNothingRestored(RestoreContext& context)
{
    context.dialogs.ShowTimedMessage(context.caller, kReportMilliseconds,
                                     EnNl(context.languageCode, "No files have been restored",
                                          "Er zijn geen bestanden hersteld"),
                                     "");
}

} // namespace

bool CopyIntoDataFolder(const std::string& source, const std::string& target, int& errorCode)
{
    AtomicWriteOptions options;
    options.links = LinkRule::Follow;          // a data file kept elsewhere stays linked
    options.modeFrom = ModeFrom::ExistingFile; // the replaced file keeps its mode
    std::string error;
    errno = 0;
    if (WriteFileAtomically(target, CopySource{source}, error, options))
        return true;
    errorCode = errno != 0 ? errno : EIO;
    return false;
}

RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names)
{
    RestoreRun run;
    if (context.beforeCopy && !context.beforeCopy()) {
        ShowNothingRestored(context);
        return run;
    }
    std::string report;
    for (const std::string& name : names) {
        const std::string target = context.dataFolder + name;
        int error = 0;
        if (!CopyIntoDataFolder(sourceFolder + name, target, error))
            continue;
        run.restored = true;
        run.targets.push_back(target);
        report += "- " + target + ",\r\n";
    }
    if (!run.restored) {
        ShowNothingRestored(context);
        return run;
    }
    context.dialogs.ShowTimedMessage(context.caller, kReportMilliseconds,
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
