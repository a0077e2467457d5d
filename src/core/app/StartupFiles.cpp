/*
 * Start-up helpers for the data folder, the settings file and the start-up entry, each called on
 * its own with no state shared between them. RemoveStaleTemporaryFiles turns one cutoff time into
 * one RemoveStaleTemporaries call per folder. CopyDataFileTemplate writes the template only where
 * lstat finds nothing. The two problem functions return an empty string when all is well, or else
 * a message built with EnNl in the language of languageCode.
 */
#include "core/app/StartupFiles.h"

#include "core/integration/desktop/StartupEntry.h"
#include "core/lists/ListActions.h"
#include "core/messages/Vocabulary.h"
#include "core/model/DataFile.h"
#include "core/model/OwnFiles.h"
#include "core/model/PersonUids.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace natalium {

namespace fs = std::filesystem;

void RemoveStaleTemporaryFiles(const std::string& dataFolder, const std::string& settingsPath,
                               std::time_t now)
{
    // One cutoff serves every folder: a temporary file last changed before it counts as left over.
    const std::time_t changedBefore = now - kStaleTemporarySeconds;
    // ".Natalium.dat.new" and its like were the fixed temporary names of earlier versions'
    // saves, which made their own temporary files of them in turn.
    RemoveStaleTemporaries(dataFolder,
                           {kDataFileName, "Natalium!.dat", "Natalium!!.dat", ".Natalium.dat.new",
                            ".Natalium!.dat.new", ".Natalium!!.dat.new", kVocabularyFileName,
                            kOldVocabularyFileName, "Natalium.log", "Natalium.lst", kUidFileName,
                            kSyncStateFileName},
                           changedBefore);
    // The working file, the settings file and the start-up entry may each lie in a folder of their
    // own. Each RemoveStaleTemporaries call covers a single folder, so each path is split into its
    // folder and its name.
    const fs::path working(WorkingFilePath(dataFolder));
    RemoveStaleTemporaries(working.parent_path().string(), {working.filename().string()},
                           changedBefore);
    const fs::path settings(settingsPath);
    RemoveStaleTemporaries(settings.parent_path().string(), {settings.filename().string()},
                           changedBefore);
    const fs::path entry(StartupEntryPath());
    RemoveStaleTemporaries(entry.parent_path().string(), {entry.filename().string()},
                           changedBefore);

    // A list kept elsewhere through a link is written beside the file the link names.
    std::error_code error;
    const fs::path data = DataFilePath(dataFolder);
    // With an error code, is_symlink answers false on failure, so a missing data file skips this.
    // weakly_canonical resolves the link, and on any error, or a target without a folder, nothing
    // more is removed.
    if (fs::is_symlink(data, error)) {
        const fs::path target = fs::weakly_canonical(data, error);
        if (!error && target.has_parent_path())
            RemoveStaleTemporaries(target.parent_path().string(), {target.filename().string()},
                                   changedBefore);
    }
}

bool CopyDataFileTemplate(const std::string& programFolder, const std::string& dataFolder)
{
    struct stat info {};
    const std::string dataFile = DataFilePath(dataFolder);
    // lstat, not stat: a link, even one to nothing, counts as standing, so the template is never
    // written through a link. Anything there means false.
    if (::lstat(dataFile.c_str(), &info) == 0)
        return false;
    AtomicWriteOptions options;
    options.failIfExists = true; // never over a file that appeared meanwhile
    // The write's error text is dropped; the caller learns only whether the copy was made.
    std::string ignored;
    return WriteFileAtomically(dataFile, CopySource{programFolder + kTemplateDataFileName}, ignored,
                               options);
}

std::string MissingDataFolderProblem(const std::string& dataFolder,
                                     const std::string& defaultDataFolder,
                                     std::string_view languageCode)
{
    // Strips trailing slashes but never the last character, so "/data//" becomes "/data" and "/"
    // stays "/".
    const auto withoutSlash = [](std::string folder) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    };
    // An empty default means no message. Otherwise "/home/u/data/" and "/home/u/data" count as the
    // same default folder.
    if (defaultDataFolder.empty() || withoutSlash(dataFolder) == withoutSlash(defaultDataFolder))
        return {};
    struct stat info {};
    // stat follows links, so a link to a folder counts as there. A failed stat, or anything but a
    // folder, falls through to the message.
    if (::stat(dataFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {};
    return EnNl(languageCode, "The data folder ", "De gegevensmap ") + dataFolder +
           EnNl(languageCode,
                " set in the settings is not there. Is its drive mounted? Natalium creates "
                "nothing there, and no birthdays are shown; the settings can name another "
                "folder.",
                " uit de instellingen is er niet. Is die schijf aangekoppeld? Natalium maakt daar "
                "niets aan, en er worden geen verjaardagen getoond; in de instellingen kan een "
                "andere map worden gekozen.");
}

std::string SettingsFileProblem(const std::string& settingsPath, std::string_view languageCode)
{
    struct stat entry {};
    // Nothing at the path, or a path lstat cannot reach, is no problem: the defaults apply without
    // a message.
    if (::lstat(settingsPath.c_str(), &entry) != 0)
        return {};
    struct stat file {};
    // A link to nothing passes lstat but fails stat here, so it gets the not-regular message. A
    // size equal to the limit still counts as fine.
    if (::stat(settingsPath.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
        if (static_cast<std::uint64_t>(file.st_size) <= kIniFileSizeLimit)
            return {};
        // Refused unread by the settings store; its writes leave it alone as well.
        return EnNl(languageCode, "The settings file ", "Het instellingenbestand ") + settingsPath +
               EnNl(languageCode, " is larger than ", " is groter dan ") +
               SizeLimitText(kIniFileSizeLimit) + " (" + std::to_string(file.st_size) +
               EnNl(languageCode,
                    " bytes). Natalium neither reads nor replaces it and starts with the default "
                    "settings.",
                    " bytes). Natalium leest noch vervangt het en begint met de "
                    "standaardinstellingen.");
    }
    return EnNl(languageCode, "The settings file ", "Het instellingenbestand ") + settingsPath +
           EnNl(languageCode,
                " is not a regular file. Natalium neither reads nor replaces it and starts with "
                "the default settings.",
                " is geen gewoon bestand. Natalium leest noch vervangt het en begint met de "
                "standaardinstellingen.");
}

} // namespace natalium
