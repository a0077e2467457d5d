/*
 * Makes a dated backup of the data files. StartBackupChoice opens the folder browser one level
 * above the last date folder, makes <chosen>/<product>/<yyyy-mm-dd>/ with MakeBackupFolders and
 * stores that date folder as the backup path, keeping the earlier path. SchrijfBackup then clears
 * stale temporaries there and copies each file with a backup extension that is missing or older
 * there through CopyBackupFiles. It shows the report as a timed message, puts the earlier path
 * back when nothing could be copied, and writes the .lst list of copied paths. Below the chosen
 * folder, a link in place of a folder stops the copies, so they cannot be carried elsewhere.
 */
#include "core/backup/BackupWriter.h"

#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace fs = std::filesystem;

namespace {

// How long each timed report stays up: 10000 ms, ten seconds.
constexpr int kReportMilliseconds = 10000;
constexpr const char* kBackupPathRead = "Backup Path";
constexpr const char* kBackupPathWritten = "BackUp Path";

// Trailing slashes are stripped because a path ending in "/" resolves through a link, and the link
// itself would go unseen. The root stays: "/a/b//" gives "/a/b", "/" gives "/".
std::string WithoutSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// symlink_status looks at the entry itself, not where it leads; a missing path gives false.
bool IsLink(const std::string& folder)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(WithoutSlash(folder), ec));
}

std::string LinkReason(std::string_view languageCode)
{
    return EnNl(languageCode, "it is a symbolic link", "het is een symbolische koppeling");
}

// Makes `folder` and every missing folder above it, for the owner only: a backup holds other
// people's birthdays. Existing folders are left as they are. The reason in words when it cannot
// be a folder; a link in the place of `folder` itself is refused when `refuseLink`.
bool MakeFolder(const std::string& folder, bool refuseLink, std::string_view languageCode,
                std::string& reason)
{
    const std::string path = WithoutSlash(folder);
    // Only the last component is checked for being a link; links higher up are followed by
    // is_directory.
    if (refuseLink && IsLink(path)) {
        reason = LinkReason(languageCode);
        return false;
    }
    std::error_code ec;
    fs::path part;
    // Walks the path one component at a time, so "/a/b" tries "/", then "/a", then "/a/b", making
    // whatever is missing.
    for (const fs::path& piece : fs::path(path)) {
        part /= piece;
        if (fs::is_directory(part, ec))
            continue;
        // Something other than a folder stands there, a file or a broken link, so no folder can be
        // made beneath it.
        if (fs::exists(fs::symlink_status(part, ec))) {
            reason = std::make_error_code(std::errc::not_a_directory).message();
            return false;
        }
        // create_directory returns false without an error when the folder appeared meanwhile; such
        // a folder keeps its permissions.
        const bool made = fs::create_directory(part, ec);
        if (ec) {
            reason = ec.message();
            return false;
        }
        // Only folders made here are set to owner_all; a failure to set it is not reported.
        if (made)
            fs::permissions(part, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    return true;
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    // At least one character must come before the dot: "a.dat" matches "dat", ".dat" does not. The
    // comparison ignores case, so "X.DAT" matches too.
    if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != '.')
        return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The files of `folder` with `extension` (compared without regard to case), sorted; folders
// are left out.
std::vector<std::string> FilesWithExtension(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> names;
    std::error_code ec;
    // An error while reading the folder ends the loop, so an unreadable folder gives an empty list
    // and nothing is copied from it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // is_directory follows links, so a link to a folder is left out as well. When its type
        // cannot be read it counts as no folder.
        if (HasExtension(name, extension) && !it->is_directory(typeError))
            names.push_back(name);
    }
    // Sorting keeps the report in a fixed order for each extension.
    std::sort(names.begin(), names.end());
    return names;
}

long long WholeSeconds(fs::file_time_type time)
{
    // Floors to whole seconds, so times before the epoch round down too.
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Whether `source` is to be copied to `target`: the target is missing, is no regular file of its
// own (a link is replaced), or is more than 10 seconds older. Times that differ by a few seconds
// are the same version: file systems (FAT keeps two-second steps) and earlier copies round them
// differently.
bool NeedsCopy(const std::string& source, const std::string& target)
{
    std::error_code ec;
    const fs::file_status from = fs::status(source, ec);
    // status follows links, so a link in the data folder is judged by its target. A source that is
    // missing or unreadable is skipped without a report line.
    if (ec || fs::is_directory(from))
        return false;
    // A missing target, a link or anything else that is no regular file is always copied over.
    if (!fs::is_regular_file(fs::symlink_status(target, ec)))
        return true;
    const fs::file_time_type sourceTime = fs::last_write_time(source, ec);
    if (ec)
        return false;
    const fs::file_time_type targetTime = fs::last_write_time(target, ec);
    // Copies only when the target is more than 10 s older: source at 1000 s and target at 989 s
    // gives 999 < 1000, so copy. A target at 990 s gives 1000 < 1000, false, so no copy. A target
    // time that cannot be read means copy.
    return ec || WholeSeconds(targetTime) + 10 < WholeSeconds(sourceTime);
}

// Why a copy failed, in words the user can act on; `fallback` (the system's words) for the rest.
std::string CopyFailureText(int code, const std::string& fallback, std::string_view languageCode)
{
    switch (code) {
    case ENOSPC:
        return EnNl(languageCode, "the disk is full", "de schijf is vol");
    case EDQUOT:
        return EnNl(languageCode, "your share of the disk is used up",
                    "uw deel van de schijf is opgebruikt");
    case EFBIG:
        return EnNl(languageCode, "the file is too large for that disk",
                    "het bestand is te groot voor die schijf");
    case EACCES:
    case EPERM:
        return EnNl(languageCode, "no permission", "geen toestemming");
    case EROFS:
        return EnNl(languageCode, "the disk can only be read",
                    "de schijf kan alleen gelezen worden");
    case ENOTDIR:
        return EnNl(languageCode, "a file stands in the place of the backup folder",
                    "er staat een bestand op de plaats van de backupmap");
    case EIO:
        return EnNl(languageCode, "the disk reports a read or write error",
                    "de schijf meldt een lees- of schrijffout");
    default:
        // Codes not named above get the system's words, or the generic message for the code when
        // there are none.
        return fallback.empty() ? std::generic_category().message(code) : fallback;
    }
}

std::string NotCopied(const std::string& sourcePath, const std::string& reason,
                      std::string_view languageCode)
{
    // A report line reads "<source path> Not copied: <reason>".
    return sourcePath + EnNl(languageCode, " Not copied: ", " Niet gekopieerd: ") + reason;
}

// A date folder's name, "yyyy-mm-dd". Only such a name is taken for the date folder of an
// earlier backup: a base folder may well have a "-" in its name ("usb-stick", "anne-marie").
bool IsDateFolderName(std::string_view name)
{
    // Checks only the shape: digits at 0–3, 5–6 and 8–9, dashes at 4 and 7. Month and day ranges
    // are not checked.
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

// Any other product name gives no extensions: then nothing is copied, and only the .lst name
// counts as a stale temporary.
std::vector<std::string> BackupExtensions(std::string_view productName)
{
    // The vocabulary file holds the user's own words and word order, the UID file which
    // address-book contact each person came from; a backup without them would lose them.
    if (productName == "Natalium")
        return {"dat", "log", "ini", "uid"};
    return {};
}

std::string ReadBackupPath(const ConfigStore& store, const std::string& homeFolder)
{
    // Read under "Backup Path"; an empty value falls back to the home folder.
    std::string path = store.ReadString(kDefaultsSection, kBackupPathRead, "");
    if (path.empty())
        path = homeFolder;
    std::error_code ec;
    // A relative path is made absolute against the current folder before Slashed is applied.
    if (!path.empty() && path.front() != '/')
        path = fs::absolute(path, ec).string();
    return Slashed(path);
}

std::string BackupBrowserStart(const std::string& backupPath)
{
    // One trailing slash comes off, and a last component shaped like a date is dropped. So
    // ".../Natalium/<date>/" starts the browser at ".../Natalium/", and "/home/u/" starts it at
    // "/home/u".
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
    // Zero-padded fields, so year 987, month 3, day 5 gives "0987-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

BackupFolderOutcome MakeBackupFolders(const std::string& chosenFolder, std::string_view productName,
                                      std::string_view dateText, std::string_view languageCode)
{
    const std::string base = Slashed(chosenFolder);
    // The last component of the chosen folder: "/media/usb/" gives "usb", and "/" gives "".
    std::string last = base.substr(0, base.size() - 1);
    last = last.substr(last.find_last_of('/') + 1);
    // A chosen folder already named after the product is not nested again: ".../Natalium" gives
    // ".../Natalium/<date>/", not ".../Natalium/Natalium/<date>/".
    const std::string productFolder =
        last == productName ? base : base + std::string(productName) + "/";
    BackupFolderOutcome outcome;
    const std::string dateFolder = productFolder + std::string(dateText) + "/";
    std::string reason;
    // The chosen folder is the user's own choice, links and all; below it nothing may lead away.
    const bool productFolderChosen = productFolder == base;
    for (const std::string& folder : {productFolder, dateFolder}) {
        // The date folder may never be a link. The product folder may be one only when the user
        // chose it directly.
        const bool refuseLink = folder == dateFolder || !productFolderChosen;
        if (!MakeFolder(folder, refuseLink, languageCode, reason)) {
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
                          std::string_view productName, std::string_view languageCode)
{
    BackupRun run;
    const std::string from = Slashed(sourceFolder);
    const std::string to = Slashed(targetFolder);
    // A date folder that became a link would take the copies wherever it leads.
    const bool targetIsLink = IsLink(to);
    // Extensions lead in list order and names are sorted within each, so the report groups by
    // extension.
    for (const std::string& extension : BackupExtensions(productName)) {
        for (const std::string& name : FilesWithExtension(from, extension)) {
            const std::string sourcePath = from + name;
            if (targetIsLink) {
                ++run.failed;
                run.report.push_back(NotCopied(sourcePath, LinkReason(languageCode), languageCode));
                continue;
            }
            // Files that need no copy are left out of both the report and the list.
            if (!NeedsCopy(sourcePath, to + name))
                continue;
            AtomicWriteOptions options;
            options.modeFrom = ModeFrom::Source;
            options.links = LinkRule::Replace;
            std::string error;
            // errno is cleared so that a value left by an earlier call is not taken for this
            // write's code. It is read straight after the failed write.
            errno = 0;
            if (WriteFileAtomically(to + name, CopySource{sourcePath, true}, error, options)) {
                // A copied file goes into the report and into `copied`; failures go only into the
                // report, counted in `failed`.
                run.report.push_back(sourcePath);
                run.copied.push_back(sourcePath);
                continue;
            }
            const int code = errno;
            ++run.failed;
            run.report.push_back(
                NotCopied(sourcePath, CopyFailureText(code, error, languageCode), languageCode));
        }
    }
    return run;
}

bool WriteBackupList(const std::string& targetFolder, std::string_view productName,
                     const std::vector<std::string>& copied, std::string& error)
{
    std::string text;
    // One source path per line, ended by "\r\n", in the order copied.
    for (const std::string& path : copied)
        text += path + "\r\n";
    const std::string path = Slashed(targetFolder) + std::string(productName) + ".lst";
    AtomicWriteOptions options;
    options.links = LinkRule::Replace; // a planted link must not carry the list elsewhere
    // A failed write is tried once more; the error of the last attempt is the one returned,
    // prefixed by the list's path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        error.clear();
        if (WriteFileAtomically(path, text, error, options))
            return true;
    }
    error = path + ":\r" + error;
    return false;
}

int RemoveStaleBackupTemporaries(const std::string& targetFolder, std::string_view productName,
                                 std::time_t now)
{
    // A linked target folder is not searched, and 0 is returned.
    if (IsLink(targetFolder))
        return 0;
    // The temporary names are "." + the file's name + "." + a suffix: gather the names of our
    // own files among them (the file itself may never have arrived).
    const std::string listName = std::string(productName) + ".lst";
    const std::vector<std::string> extensions = BackupExtensions(productName);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(targetFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.rfind('.');
        // A temporary has a leading dot and at least one character before its last dot.
        // ".Natalium.dat.x1" gives own name "Natalium.dat", which counts as ours through "dat".
        if (name.front() != '.' || dot == std::string::npos || dot < 2)
            continue;
        const std::string own = name.substr(1, dot - 1);
        const bool ours = own == listName ||
                          std::any_of(extensions.begin(), extensions.end(),
                                      [&](const std::string& e) { return HasExtension(own, e); });
        // Each own name is listed once, however many temporaries it has.
        if (ours && std::find(names.begin(), names.end(), own) == names.end())
            names.push_back(own);
    }
    constexpr std::time_t kHour = 3600;
    // Hands over the names with a cutoff one hour before `now`; nothing is called when no name is
    // ours.
    return names.empty() ? 0 : RemoveStaleTemporaries(Slashed(targetFolder), names, now - kHour);
}

BackupStart StartBackupChoice(BackupContext& context, const ChooseBackupFolder& choose)
{
    BackupStart start;
    start.startFolder = BackupBrowserStart(ReadBackupPath(context.store, context.homeFolder));
    // The path as it was before this choice, so SchrijfBackup can put it back.
    start.previousBackupPath = context.store.ReadString(kDefaultsSection, kBackupPathRead, "");
    std::string chosen;
    // A cancelled browser or an empty choice returns with no date folder set, and nothing is made
    // or stored.
    if (!choose(start.startFolder, chosen) || chosen.empty())
        return start;
    const BackupFolderOutcome folders = MakeBackupFolders(
        chosen, context.productName, BackupDateText(context.today), context.languageCode);
    if (!folders.ok) {
        context.dialogs.ShowMessage(folders.message);
        return start;
    }
    std::string error;
    // The date folder becomes the backup path, so the next browser starts at its product folder.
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
    // A `now` of 0 skips the clearing of temporaries.
    if (context.now != 0)
        RemoveStaleBackupTemporaries(targetFolder, context.productName, context.now);
    const BackupRun run =
        CopyBackupFiles(context.dataFolder, targetFolder, context.productName, code);
    // Every failure adds a report line, so an empty report means every file was already up to
    // date.
    if (run.report.empty()) {
        context.dialogs.ShowTimedMessage(
            kReportMilliseconds,
            EnNl(code, "No newer versions of your files in ",
                 "Er zijn geen nieuwere versie gevonden van de bestanden, die al in ") +
                targetFolder + EnNl(code, " have been found.", " staan."),
            "");
    } else {
        std::string lines;
        for (const std::string& entry : run.report)
            lines += "- " + entry + ",\r\n";
        std::string heading;
        // No failures: all copied. Some copied: partial. Otherwise: none.
        if (run.failed == 0)
            heading = EnNl(code, "Next files have been Backed Up in the folder ",
                           "Van de volgende bestanden zijn Backups gemaakt in de map ");
        else if (!run.copied.empty())
            heading = EnNl(code, "Not all files could be Backed Up in the folder ",
                           "Niet van alle bestanden konden Backups gemaakt worden in de map ");
        else
            heading = EnNl(code, "No files could be Backed Up in the folder ",
                           "Van geen enkel bestand kon een Backup gemaakt worden in de map ");
        context.dialogs.ShowTimedMessage(kReportMilliseconds, heading + targetFolder + ":", lines);
    }
    std::string error;
    // When nothing was copied and something failed, the backup path is set back to the one before
    // this choice. This happens only while the stored path is still this folder.
    if (run.copied.empty() && run.failed > 0 &&
        context.store.ReadString(kDefaultsSection, kBackupPathRead, "") == targetFolder &&
        !context.store.WriteString(kDefaultsSection, kBackupPathWritten, context.previousBackupPath,
                                   error))
        context.dialogs.ShowMessage(error);
    // The list is written only when something was copied, and holds only this run's copies.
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
    // Shown for as long as a backup report.
    context.dialogs.ShowTimedMessage(
        kReportMilliseconds,
        EnNl(context.languageCode, "No files have been backed up.", "Er is geen backup gemaakt."),
        "");
}

} // namespace natalium
