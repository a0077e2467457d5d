#include "core/backup/BackupWriter.h"

#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace fs = std::filesystem;

namespace {

constexpr int kReportMilliseconds = 10000;
constexpr const char* kBackupPathRead = "Backup Path";
constexpr const char* kBackupPathWritten = "BackUp Path";

std::string Slashed(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Makes `folder` unless it is there; the reason in words when it cannot be a folder.
bool MakeFolder(const std::string& folder, std::string& reason)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    if (fs::exists(folder, ec)) {
        reason = std::make_error_code(std::errc::not_a_directory).message();
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    return true;
}

// A date folder's name, "yyyy-mm-dd". Only such a name is taken for the date folder of an
// earlier backup: a base folder may well have a "-" in its name ("usb-stick", "anne-marie").
bool IsDateFolderName(std::string_view name)
{
    if (name.size() != 10)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9'))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> BackupExtensions(std::string_view productName)
{
    // The vocabulary file holds the user's own words and word order; a backup without it
    // would lose them.
    if (productName == "Natalium")
        return {"dat", "log", "ini"};
    return {};
}

std::string ReadBackupPath(const ConfigStore& store, const std::string& homeFolder)
{
    std::string path = store.ReadString(kDefaultsSection, kBackupPathRead, "");
    if (path.empty())
        path = homeFolder;
    std::error_code ec;
    if (!path.empty() && path.front() != '/')
        path = fs::absolute(path, ec).string();
    return Slashed(path);
}

std::string BackupBrowserStart(const std::string& backupPath)
{
    std::string start = backupPath;
    if (start.size() > 1 && start.back() == '/')
        start.pop_back();
    const std::size_t slash = start.find_last_of('/');
    if (slash != std::string::npos && IsDateFolderName(std::string_view(start).substr(slash + 1)))
        start.erase(slash + 1);
    return start;
}

std::string BackupDateText(int dayNumber)
{
    const CivilDate date = CivilFromDayNumber(dayNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

BackupFolderOutcome MakeBackupFolders(const std::string& chosenFolder, std::string_view productName,
                                      std::string_view dateText, std::string_view languageCode)
{
    const std::string base = Slashed(chosenFolder);
    std::string last = base.substr(0, base.size() - 1);
    last = last.substr(last.find_last_of('/') + 1);
    const std::string productFolder =
        last == productName ? base : base + std::string(productName) + "/";
    BackupFolderOutcome outcome;
    const std::string dateFolder = productFolder + std::string(dateText) + "/";
    std::string reason;
    for (const std::string& folder : {productFolder, dateFolder}) {
        if (!MakeFolder(folder, reason)) {
            outcome.message = EnNl(languageCode, "The backup folder could not be made:\r",
                                   "De map voor de backup kon niet worden gemaakt:\r") +
                              folder + "\r" + reason;
            return outcome;
        }
    }
    outcome.ok = true;
    outcome.dateFolder = dateFolder;
    return outcome;
}

BackupRun CopyBackupFiles(const std::string& sourceFolder, const std::string& targetFolder,
                          std::string_view productName)
{
    BackupRun run;
    for (const std::string& extension : BackupExtensions(productName))
        CopyNewerFiles(sourceFolder, targetFolder, extension, &run.copied, &run.report);
    return run;
}

bool WriteBackupList(const std::string& targetFolder, std::string_view productName,
                     const std::vector<std::string>& copied, std::string& error)
{
    std::string text;
    for (const std::string& path : copied)
        text += path + "\r\n";
    const std::string path = Slashed(targetFolder) + std::string(productName) + ".lst";
    for (int attempt = 0; attempt < 2; ++attempt) {
        error.clear();
        if (WriteFileAtomically(path, text, error))
            return true;
    }
    error = path + ":\r" + error;
    return false;
}

BackupStart StartBackupChoice(BackupContext& context, const ChooseBackupFolder& choose)
{
    BackupStart start;
    start.startFolder = BackupBrowserStart(ReadBackupPath(context.store, context.homeFolder));
    std::string chosen;
    if (!choose(start.startFolder, chosen) || chosen.empty())
        return start;
    const BackupFolderOutcome folders = MakeBackupFolders(
        chosen, context.productName, BackupDateText(context.today), context.languageCode);
    if (!folders.ok) {
        context.dialogs.ShowMessage(folders.message);
        return start;
    }
    std::string error;
    if (!context.store.WriteString(kDefaultsSection, kBackupPathWritten, folders.dateFolder,
                                   error)) {
        context.dialogs.ShowMessage(error);
        return start;
    }
    start.dateFolder = folders.dateFolder;
    return start;
}

BackupRun SchrijfBackup(BackupContext& context, const std::string& targetFolder)
{
    const std::string& code = context.languageCode;
    const BackupRun run = CopyBackupFiles(context.dataFolder, targetFolder, context.productName);
    if (run.report.empty()) {
        context.dialogs.ShowTimedMessage(
            context.caller, kReportMilliseconds,
            EnNl(code, "No newer versions of your files in ",
                 "Er zijn geen nieuwere versie gevonden van de bestanden, die al in ") +
                targetFolder + EnNl(code, " have been found.", " staan."),
            "");
    } else {
        std::string lines;
        for (const std::string& entry : run.report)
            lines += "- " + entry + ",\r\n";
        context.dialogs.ShowTimedMessage(
            context.caller, kReportMilliseconds,
            EnNl(code, "Next files have been Backed Up in the folder ",
                 "Van de volgende bestanden zijn Backups gemaakt in de map ") +
                targetFolder + ":",
            lines);
    }
    std::string error;
    if (!run.copied.empty() &&
        !WriteBackupList(targetFolder, context.productName, run.copied, error))
        context.dialogs.ShowMessage(EnNl(code, "The list of backed up files could not be written: ",
                                         "De lijst van de gemaakte backups kon niet worden "
                                         "geschreven: ") +
                                    error);
    return run;
}

void CancelBackup(BackupContext& context)
{
    context.dialogs.ShowTimedMessage(
        context.caller, kReportMilliseconds,
        EnNl(context.languageCode, "No files have been backed up.", "Er is geen backup gemaakt."),
        "");
}

} // namespace natalium
