#include "core/backup/BackupRestore.h"

#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace fs = std::filesystem;

namespace {

constexpr int kReportMilliseconds = 10000;
constexpr int kMaximumLinks = 40; // as the kernel's own limit on a chain of links

// The file a chain of links at `path` ends in (`path` itself when it is no link); empty when
// the chain loops.
std::string EndOfLinks(const std::string& path)
{
    fs::path current(path);
    for (int step = 0; step < kMaximumLinks; ++step) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec)))
            return current.string();
        const fs::path next = fs::read_symlink(current, ec);
        if (ec)
            return current.string();
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {};
}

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
    const std::string file = EndOfLinks(target);
    if (file.empty()) {
        errorCode = ELOOP;
        return false;
    }
    return CopyFileKeepTime(source, file, false, &errorCode);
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
