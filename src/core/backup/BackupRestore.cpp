#include "core/backup/BackupRestore.h"

#include "core/messages/Vocabulary.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/BoundedFile.h"
#include "platform/Descriptor.h"
#include "platform/FileCopies.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/Leftovers.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace fs = std::filesystem;

namespace {

constexpr int kReportMilliseconds = 10000;
// More kept copies of one file on one day than anyone restores; past it the restore fails
// rather than search on.
constexpr int kMostKeptCopiesADay = 10000;

void ShowNothingRestored(RestoreContext& context, const std::string& refusals = {})
{
    context.dialogs.ShowTimedMessage(kReportMilliseconds,
                                     EnNl(context.languageCode, "No files have been restored",
                                          "Er zijn geen bestanden hersteld"),
                                     refusals);
}

int LocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return DayNumberFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

RestoreCopy Refused(std::string why)
{
    RestoreCopy copy;
    copy.outcome = RestoreCopy::Outcome::Refused;
    copy.refusal = std::move(why);
    return copy;
}

RestoreCopy Failed(int code)
{
    RestoreCopy copy;
    copy.outcome = RestoreCopy::Outcome::Failed;
    copy.errorCode = code != 0 ? code : EIO;
    return copy;
}

std::string NotRegularText(std::string_view code, mode_t mode)
{
    if (S_ISDIR(mode))
        return EnNl(code, "it is a folder, not a file", "het is een map, geen bestand");
    return EnNl(code, "it is not a regular file (a FIFO, device or socket)",
                "het is geen gewoon bestand (een FIFO, apparaat of socket)");
}

// Why the reader would refuse `file` as the data file, or "".
std::string DataFileRefusal(const SourceFile& file, const RestoreRules& rules)
{
    const std::string_view code = rules.languageCode;
    const auto size = static_cast<std::uint64_t>(file.Info().st_size);
    const std::string unread = EnNl(code, ": Natalium would not read it as its birthday list",
                                    ": Natalium zou het niet als verjaardagslijst lezen");
    const auto larger = [&] {
        return EnNl(code, "it is larger than ", "het is groter dan ") +
               SizeLimitText(rules.dataSizeLimit) + " (" + std::to_string(size) +
               EnNl(code, " bytes)", " bytes)") + unread;
    };
    if (size > rules.dataSizeLimit)
        return larger();
    // The entries counted as the reader counts them: lines that begin with a digit.
    BoundedFile bounded(file.ReopenPath(), rules.dataSizeLimit);
    std::size_t entries = 0;
    bool first = true;
    bounded.ForEachLine([&](std::string_view line) {
        if (first && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        first = false;
        if (!line.empty() && line.front() >= '0' && line.front() <= '9')
            ++entries;
    });
    if (bounded.GetStatus() == BoundedFile::Status::TooLarge)
        return larger();
    const std::size_t most = MostDataFileEntries(rules.dataSizeLimit);
    if (entries > most)
        return EnNl(code, "it holds more than ", "het bevat meer dan ") + std::to_string(most) +
               EnNl(code, " entries", " regels met een datum") + unread;
    return {};
}

// Whether `target` already holds what `file` holds. The data file is compared through a link,
// as it is written through one; any other link is replaced, so it never counts as the same.
bool AlreadyHolds(const std::string& target, bool dataFile, const SourceFile& file)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (dataFile ? 0 : O_NOFOLLOW);
    const Descriptor present(::open(target.c_str(), flags));
    struct stat info {};
    return present.get() >= 0 && ::fstat(present.get(), &info) == 0 && S_ISREG(info.st_mode) &&
           SameContent(file.Fd(), present.get());
}

// Copies what `target` holds to the first free kept-copy name; "" with errno when that fails.
std::string KeepReplacedFile(const std::string& target, int today)
{
    AtomicWriteOptions keep;
    keep.links = LinkRule::Replace;
    keep.failIfExists = true; // an earlier kept copy is never written over
    for (int number = 1; number <= kMostKeptCopiesADay; ++number) {
        const std::string kept = KeptCopyName(target, today, number);
        struct stat taken {};
        if (::lstat(kept.c_str(), &taken) == 0)
            continue;
        std::string error;
        errno = 0;
        if (WriteFileAtomically(kept, CopySource{target}, error, keep))
            return kept;
        if (errno != EEXIST) // else taken meanwhile: the next name
            return {};
    }
    errno = EEXIST;
    return {};
}

// The temporary files that killed writes of kept copies left in `folder`: such a name is
// never written again once a later copy took the next one, so no write of its own clears them.
void RemoveKeptCopyLeftovers(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t dot = name.rfind('.');
        if (name.front() == '.' && name.find(".before-restore-") != std::string::npos &&
            dot != std::string::npos && dot > 1)
            names.push_back(name.substr(1, dot - 1));
    }
    if (!names.empty())
        RemoveStaleTemporaries(folder, names, std::time(nullptr) - kLeftoverSeconds);
}

} // namespace

std::string KeptCopyName(const std::string& target, int today, int number)
{
    const CivilDate date = CivilFromDayNumber(today);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    std::string name = target + ".before-restore-" + text;
    if (number > 1)
        name += "-" + std::to_string(number);
    return name;
}

RestoreCopy CopyIntoDataFolder(const std::string& source, const std::string& target,
                               const RestoreRules& rules)
{
    const std::string_view code = rules.languageCode;
    const SourceFile file(source);
    switch (file.GetStatus()) {
    case SourceFile::Status::Opened:
        break;
    case SourceFile::Status::OpenFailed:
        return Failed(file.Error());
    case SourceFile::Status::Link:
        return Refused(EnNl(code, "it is a link, and a restore does not follow links",
                            "het is een koppeling, en een herstel volgt geen koppelingen"));
    case SourceFile::Status::NotRegular:
        return Refused(NotRegularText(code, file.Info().st_mode));
    }

    const std::string folder = FolderOf(target);
    const bool dataFile = target == DataFilePath(folder);
    if (dataFile) {
        if (std::string why = DataFileRefusal(file, rules); !why.empty())
            return Refused(std::move(why));
    } else if (NameOf(target) == kVocabularyFileName &&
               static_cast<std::uint64_t>(file.Info().st_size) > kIniFileSizeLimit) {
        return Refused(EnNl(code, "it is larger than ", "het is groter dan ") +
                       SizeLimitText(kIniFileSizeLimit) +
                       EnNl(code, ": Natalium would not read it as its vocabulary",
                            ": Natalium zou het niet als woordenlijst lezen"));
    }

    // The same bytes as the file there: nothing to write, and nothing to keep.
    if (AlreadyHolds(target, dataFile, file)) {
        RestoreCopy same;
        same.outcome = RestoreCopy::Outcome::Unchanged;
        return same;
    }

    const std::string from = file.ReopenPath();
    if (from.empty())
        return Failed(EIO);
    std::error_code ec;
    const bool replacesFile = fs::is_regular_file(fs::status(target, ec));
    RestoreCopy copy;
    if (replacesFile) {
        copy.kept = KeepReplacedFile(target, rules.today != 0 ? rules.today : LocalToday());
        if (copy.kept.empty())
            return Failed(errno);
    }
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::ExistingFile; // the replaced file keeps its mode
    // A data file kept elsewhere stays linked, as its save keeps it; no other link is followed.
    options.links = dataFile ? LinkRule::Follow : LinkRule::Replace;
    std::string error;
    errno = 0;
    if (!WriteFileAtomically(target, CopySource{from}, error, options)) {
        const int failure = errno;
        if (!copy.kept.empty())
            ::unlink(copy.kept.c_str()); // the file it was kept for is still there
        return Failed(failure);
    }
    copy.outcome = RestoreCopy::Outcome::Copied;
    return copy;
}

RestoreRun RunRestore(RestoreContext& context, const std::string& sourceFolder,
                      const std::vector<std::string>& names)
{
    RestoreRun run;
    if (context.beforeCopy && !context.beforeCopy()) {
        ShowNothingRestored(context);
        return run;
    }
    // The restore writes the list as a save does: one writer at a time, also against an import
    // started from elsewhere (after the question above, whose save takes the lock itself).
    InstanceLock listLock;
    if (listLock.Take(ListLockPath(context.dataFolder), context.lockWaitMilliseconds) ==
        InstanceLock::Result::HeldElsewhere) {
        context.dialogs.ShowMessage(ListBusyText(context.languageCode, context.dataFolder));
        ShowNothingRestored(context);
        return run;
    }
    const std::string& code = context.languageCode;
    RestoreRules rules;
    rules.today = context.today;
    rules.languageCode = code;
    rules.dataSizeLimit = context.dataSizeLimit;
    RemoveKeptCopyLeftovers(context.dataFolder);
    std::string report;
    std::string refusals;
    for (const std::string& name : names) {
        // Only files of the data folder itself are written.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            continue;
        const std::string source = sourceFolder + name;
        const std::string target = context.dataFolder + name;
        const RestoreCopy copy = CopyIntoDataFolder(source, target, rules);
        if (copy.outcome == RestoreCopy::Outcome::Failed)
            continue;
        if (copy.outcome == RestoreCopy::Outcome::Refused) {
            const std::string line =
                source + EnNl(code, " is not restored: ", " is niet hersteld: ") + copy.refusal;
            run.refused.push_back(line);
            refusals += "- " + line + ",\r\n";
            continue;
        }
        run.restored = true;
        run.targets.push_back(target);
        run.kept.push_back(copy.kept);
        report += "- " + target;
        if (copy.outcome == RestoreCopy::Outcome::Unchanged)
            report += EnNl(code, " (it already held this content; nothing was replaced)",
                           " (het had deze inhoud al; er is niets vervangen)");
        else if (!copy.kept.empty())
            report += EnNl(code, " (the file it replaced is kept as ",
                           " (het vervangen bestand is bewaard als ") +
                      copy.kept + ")";
        report += ",\r\n";
    }
    if (!run.restored) {
        ShowNothingRestored(context, refusals);
        return run;
    }
    context.dialogs.ShowTimedMessage(
        kReportMilliseconds,
        EnNl(code, "Next files have been restored:", "De volgende bestanden zijn hersteld:"),
        report + refusals);
    return run;
}

void CancelRestore(RestoreContext& context)
{
    ShowNothingRestored(context);
}

} // namespace natalium
