#include "platform/Leftovers.h"

#include "platform/Descriptor.h"
#include "platform/ScratchFile.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

bool IsSixLettersOrDigits(std::string_view text)
{
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

// The endings of temporary names: six letters or digits (ours), "new" and "old" (the fixed
// names of earlier versions) and "part-" with six letters or digits (earlier downloads).
bool IsTemporarySuffix(std::string_view suffix)
{
    if (suffix == "new" || suffix == "old")
        return true;
    if (suffix.substr(0, 5) == "part-")
        suffix.remove_prefix(5);
    return IsSixLettersOrDigits(suffix);
}

// Which temporary names count.
enum class TemporaryNames {
    EveryVersion, // ours and those of earlier versions
    CurrentOnly,  // "." + name + "." + six letters or digits
};

int RemoveStale(const std::string& folder, const std::vector<std::string>& names,
                std::time_t changedBefore, TemporaryNames which);

} // namespace

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names,
                           std::time_t changedBefore)
{
    return RemoveStale(folder, names, changedBefore, TemporaryNames::EveryVersion);
}

int RemoveStaleTemporariesOf(const std::string& file, std::time_t changedBefore)
{
    const std::size_t slash = file.rfind('/');
    if (file.empty() || slash == std::string::npos || slash + 1 == file.size())
        return 0;
    const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
    int removed =
        RemoveStale(folder, {file.substr(slash + 1)}, changedBefore, TemporaryNames::CurrentOnly);
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid == ::geteuid()) {
        char* end = ::realpath(file.c_str(), nullptr);
        if (end != nullptr) {
            const std::string target = end;
            std::free(end);
            const std::size_t targetSlash = target.rfind('/');
            if (targetSlash != std::string::npos && target != file)
                removed += RemoveStale(targetSlash == 0 ? "/" : target.substr(0, targetSlash),
                                       {target.substr(targetSlash + 1)}, changedBefore,
                                       TemporaryNames::CurrentOnly);
        }
    }
    return removed;
}

namespace {

int RemoveStale(const std::string& folder, const std::vector<std::string>& names,
                std::time_t changedBefore, TemporaryNames which)
{
    int removed = 0;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    const std::string slashed = Slashed(folder);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const std::size_t dot = name.rfind('.');
        if (name.size() < 2 || name.front() != '.' || dot < 2)
            continue;
        const std::string_view suffix = name.substr(dot + 1);
        if (which == TemporaryNames::CurrentOnly ? !IsSixLettersOrDigits(suffix)
                                                 : !IsTemporarySuffix(suffix))
            continue;
        const std::string_view middle = name.substr(1, dot - 1);
        if (std::find(names.begin(), names.end(), middle) == names.end())
            continue;
        const std::string path = slashed + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        // A hard link made while a save prepares its generations keeps the file's old time, but
        // the link itself changes the file's status time.
        const bool old = std::max(info.st_mtim.tv_sec, info.st_ctim.tv_sec) < changedBefore;
        // Read and write where allowed: on NFS only a file open for writing takes the lock.
        Descriptor file(
            ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.get() < 0)
            file.reset(
                ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        ScratchHold hold = ScratchHold::Unknown;
        if (file.get() >= 0) {
            struct stat opened {};
            if (::fstat(file.get(), &opened) != 0 || opened.st_dev != info.st_dev ||
                opened.st_ino != info.st_ino)
                continue; // replaced meanwhile
            hold = ProbeScratchHold(file.get());
        }
        // A file its writer still holds is never touched; one nobody holds is a leftover at
        // once; where the file system has no locks, only its age tells.
        if (hold == ScratchHold::Held || (hold == ScratchHold::Unknown && !old))
            continue;
        struct stat now {};
        if (::lstat(path.c_str(), &now) != 0 || now.st_dev != info.st_dev ||
            now.st_ino != info.st_ino)
            continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace

} // namespace natalium
