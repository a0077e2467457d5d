#include "platform/AtomicWrite.h"

#include "platform/Descriptor.h"
#include "platform/FileOps.h"
#include "platform/ScratchFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <deque>
#include <optional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

bool CopyContent(int from, int to)
{
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(from, buffer.data(), buffer.size());
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        std::size_t written = 0;
        while (written < static_cast<std::size_t>(count)) {
            const ssize_t n =
                ::write(to, buffer.data() + written, static_cast<std::size_t>(count) - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
    }
}

std::string Reason(int code)
{
    return std::generic_category().message(code);
}

constexpr const char* kNotRegular = "not a regular file";

// A failed step: the system's code and the reason in words.
struct Failure {
    int code = 0;
    std::string reason;
};

Failure SystemFailure(int code)
{
    return {code, Reason(code)};
}

Failure NotRegular(mode_t mode)
{
    return {S_ISDIR(mode) ? EISDIR : EINVAL, kNotRegular};
}

constexpr const char* kForeignLink =
    "a link another user put in a shared folder, which is not followed";

// Whether a link in the folder held at `folder` may be followed: in a folder everyone may write
// in and that has the sticky bit (/tmp), only a link of the user's own or of the folder's owner.
// Anyone may put a link there, so anyone else's could lead the write to any file of the user's.
// This is the rule of the kernel's fs.protected_symlinks, kept also where that is switched off.
bool MayFollow(int folder, const struct stat& link)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return false;
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if ((info.st_mode & kShared) != kShared)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

// The names between the slashes of `path`; a path that ends in a slash names a folder, so "."
// closes it.
std::deque<std::string> PathParts(const std::string& path)
{
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (!path.empty() && path.back() == '/')
        parts.push_back(".");
    return parts;
}

bool ReadLinkAt(int folder, const std::string& name, std::string& target)
{
    target.assign(4096, '\0');
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0)
        return false;
    if (static_cast<std::size_t>(length) >= target.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.resize(static_cast<std::size_t>(length));
    return true;
}

bool CanReachFoldersByDescriptor()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Where a write lands: a name in a folder that is held open, so that what was checked on the
// way is what is written to, whatever is renamed or linked meanwhile.
struct Landing {
    Descriptor folder;
    std::string name;
    // The folder as a path for the calls that take one: the held folder itself through
    // /proc/self/fd, or, without /proc (a bare chroot), the path that was walked.
    std::string folderPath;
    bool throughLink = false; // the name is the end of a link at the path
    std::string Path() const { return folderPath + "/" + name; }
};

// Walks `path` a name at a time, each relative to the folder before it and never letting the
// system follow a link on its own: a link is read, checked (MayFollow) and its names walked in
// turn. The last name is a link only when `followLast` is false. With `makeFolders` the missing
// folders named in `path` itself are made (owner only), never those named by a link.
std::optional<Failure> Land(const std::string& path, bool followLast, bool makeFolders,
                            Landing& landing)
{
    if (path.empty())
        return SystemFailure(ENOENT);
    const bool fromTop = path.front() == '/';
    Descriptor folder(::open(fromTop ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return SystemFailure(errno);
    std::string walked = fromTop ? "" : ".";
    std::deque<std::string> rest = PathParts(path);
    std::size_t ownNames = rest.size(); // the last names of `rest` are those of `path` itself
    int links = 0;
    while (!rest.empty()) {
        const bool ownName = rest.size() <= ownNames;
        if (ownName)
            ownNames = rest.size() - 1;
        const std::string name = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (last && (name == "." || name == ".."))
            return Failure{EISDIR, kNotRegular};
        if (name == ".")
            continue;
        struct stat info {};
        const bool there = ::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (!there && errno != ENOENT)
            return SystemFailure(errno);
        if (there && S_ISLNK(info.st_mode) && (!last || followLast)) {
            if (++links > 40)
                return SystemFailure(ELOOP);
            if (!MayFollow(folder.get(), info))
                return Failure{EACCES, kForeignLink};
            std::string target;
            if (!ReadLinkAt(folder.get(), name, target))
                return SystemFailure(errno);
            if (target.empty())
                return SystemFailure(ENOENT);
            std::deque<std::string> parts = PathParts(target);
            rest.insert(rest.begin(), parts.begin(), parts.end());
            if (target.front() == '/') {
                folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (folder.get() < 0)
                    return SystemFailure(errno);
                walked.clear();
            }
            if (last)
                landing.throughLink = true;
            continue;
        }
        if (last) {
            landing.name = name;
            landing.folderPath = CanReachFoldersByDescriptor()
                                     ? "/proc/self/fd/" + std::to_string(folder.get())
                                     : (walked.empty() ? "/" : walked);
            landing.folder.reset(folder.release());
            return std::nullopt;
        }
        if (!there && !(makeFolders && ownName &&
                        (::mkdirat(folder.get(), name.c_str(), 0700) == 0 || errno == EEXIST)))
            return SystemFailure(errno);
        Descriptor next(
            ::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0)
            return SystemFailure(errno);
        folder.reset(next.release());
        walked += "/" + name;
    }
    return Failure{EISDIR, kNotRegular};
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A second name for the file `source` at a temporary name beside `target`, held in `made`: a
// hard link when `shareable` (keeps the file's time), else a copy with the same modification
// time and content, which gets its temporary name only when it is moved. The new name gets
// `mode`.
std::optional<Failure> SecondName(const std::string& source, bool shareable, unsigned mode,
                                  const std::string& target, ScratchFile& made)
{
    if (shareable && made.Share(source, target)) {
        if (::chmod(made.Path().c_str(), static_cast<mode_t>(mode)) == 0)
            return std::nullopt;
        const int code = errno;
        made.Discard();
        return SystemFailure(code);
    }
    // Not shareable, held by another writer, or no hard links here: a copy.
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0)
        return SystemFailure(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(info.st_mode);
    if (!made.Create(target))
        return SystemFailure(errno);
    const int out = made.Descriptor();
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    if (!CopyContent(in.get(), out) || ::fchmod(out, static_cast<mode_t>(mode)) != 0 ||
        ::futimens(out, times) != 0 || ::fsync(out) != 0) {
        const int code = errno;
        made.Discard();
        return SystemFailure(code);
    }
    return std::nullopt;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t count = ::write(fd, content.data(), content.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Removes the leftovers of earlier, interrupted writes of the files written now.
void RemoveLeftoversOf(const std::string& target, const std::vector<std::string>& generations)
{
    const std::time_t changedBefore = std::time(nullptr) - kLeftoverSeconds;
    std::vector<std::string> files = generations;
    files.insert(files.begin(), target);
    std::vector<std::pair<std::string, std::vector<std::string>>> byFolder;
    for (const std::string& file : files) {
        const std::string folder = PathFolder(file);
        auto group = std::find_if(byFolder.begin(), byFolder.end(),
                                  [&](const auto& entry) { return entry.first == folder; });
        if (group == byFolder.end())
            group = byFolder.insert(byFolder.end(), {folder, {}});
        group->second.push_back(PathName(file));
    }
    for (const auto& [folder, names] : byFolder)
        RemoveStaleTemporaries(folder, names, changedBefore);
}

// The write itself; `content` or `source` gives the bytes. Every temporary file is a
// ScratchFile, removed when the write ends early.
std::optional<Failure> WriteAtomically(const std::string& path, const std::string_view* content,
                                       const CopySource* source, const AtomicWriteOptions& options,
                                       const ProducedContent* produced = nullptr)
{
    Descriptor in;
    struct stat sourceInfo {};
    if (source != nullptr) {
        in.reset(::open(source->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (in.get() < 0 || ::fstat(in.get(), &sourceInfo) != 0)
            return SystemFailure(errno);
        if (!S_ISREG(sourceInfo.st_mode))
            return NotRegular(sourceInfo.st_mode);
    }

    // Where the new content goes: the path itself, or the end of a link standing there. From
    // here on the target is reached through its folder held open, not by its path.
    if (options.failIfExists && Exists(path))
        return SystemFailure(EEXIST);
    Landing landing;
    if (auto failed = Land(path, options.links == LinkRule::Follow, options.createFolders, landing))
        return failed;
    const std::string target = landing.Path();
    const bool throughLink = landing.throughLink;
    // With LinkRule::Follow the name is no link (one put there since is not followed either);
    // a link to be replaced is judged, as ever, by what it leads to.
    struct stat existing {};
    const bool targetExists =
        ::fstatat(landing.folder.get(), landing.name.c_str(), &existing,
                  options.links == LinkRule::Follow ? AT_SYMLINK_NOFOLLOW : 0) == 0;
    if (!targetExists && errno != ENOENT)
        return SystemFailure(errno);
    if (targetExists && !S_ISREG(existing.st_mode))
        return NotRegular(existing.st_mode);

    if (options.removeLeftovers)
        RemoveLeftoversOf(target, options.generations);

    unsigned mode = options.mode;
    if (targetExists && (throughLink || options.modeFrom == ModeFrom::ExistingFile))
        mode = existing.st_mode & 07777;
    else if (source != nullptr && options.modeFrom == ModeFrom::Source)
        mode = sourceInfo.st_mode & 07777;

    // The new content, complete and on disk, without a name of its own where the file system
    // allows that: a write that ends here, however it ends, leaves nothing behind.
    ScratchFile fresh;
    if (!fresh.Create(target))
        return SystemFailure(errno);
    {
        const int out = fresh.Descriptor();
        bool blockFailed = false;
        const auto writeBlock = [out, &blockFailed](std::string_view block) {
            blockFailed = blockFailed || !WriteAll(out, block);
            return !blockFailed;
        };
        bool written = false;
        if (produced != nullptr) {
            written = produced->produce(writeBlock) && !blockFailed;
            if (!written && !blockFailed)
                return Failure{ECANCELED, "the content could not be made"};
        } else {
            written = source != nullptr ? CopyContent(in.get(), out) : WriteAll(out, *content);
        }
        const timespec times[2] = {{0, UTIME_OMIT}, {sourceInfo.st_mtim.tv_sec, 0}};
        if (!written || ::fchmod(out, static_cast<mode_t>(mode)) != 0 ||
            (source != nullptr && source->keepTime && ::futimens(out, times) != 0) ||
            ::fsync(out) != 0)
            return SystemFailure(errno);
    }

    // Every generation's next content and a way back to its present one, held before anything
    // visible changes. A previous version is shared by a hard link only when nothing else
    // refers to the file (a file reached through a link, or one with other names, is copied),
    // so that giving the generation its mode changes no file elsewhere.
    const std::vector<std::string>& generations = options.generations;
    const std::size_t count = generations.size();
    std::vector<struct stat> present(count);
    std::vector<bool> exists(count);
    for (std::size_t i = 0; i < count; ++i) {
        exists[i] = ::lstat(generations[i].c_str(), &present[i]) == 0;
        if (exists[i] && !S_ISREG(present[i].st_mode))
            return Failure{EINVAL, generations[i] + ": " + kNotRegular};
    }
    std::vector<ScratchFile> next(count);
    std::vector<ScratchFile> previous(count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool fromExists = i == 0 ? targetExists : static_cast<bool>(exists[i - 1]);
        const bool shareable =
            i == 0 ? !throughLink && existing.st_nlink == 1 : present[i - 1].st_nlink == 1;
        if (fromExists) {
            const std::string& from = i == 0 ? target : generations[i - 1];
            if (auto failed = SecondName(from, shareable, options.mode, generations[i], next[i]))
                return failed;
        }
        if (exists[i]) {
            if (auto failed = SecondName(generations[i], present[i].st_nlink == 1,
                                         present[i].st_mode & 07777, generations[i], previous[i]))
                return failed;
        }
    }

    // The switch-over: the oldest generation first, the target last. Should a step fail, the
    // generations switched so far get their present content back.
    std::size_t switched = 0;
    std::optional<Failure> failure;
    for (std::size_t k = count; k-- > 0;) {
        const bool done = next[k].Descriptor() < 0
                              ? (::unlink(generations[k].c_str()) == 0 || errno == ENOENT)
                              : next[k].MoveTo(generations[k], false);
        if (!done) {
            failure = SystemFailure(errno);
            break;
        }
        ++switched;
    }
    if (!failure && !fresh.MoveTo(target, options.failIfExists))
        failure = SystemFailure(errno);
    if (failure) {
        for (std::size_t j = 0; j < switched; ++j) {
            const std::size_t k = count - 1 - j;
            if (previous[k].Descriptor() < 0)
                ::unlink(generations[k].c_str());
            else
                previous[k].MoveTo(generations[k], false);
        }
        return failure;
    }
    previous.clear(); // the ways back are no longer needed

    // Make the renames themselves durable. The new file is in place by now, so a failure here is
    // not reported as a failed write.
    SyncFolder(PathFolder(target));
    if (!generations.empty() && PathFolder(generations.front()) != PathFolder(target))
        SyncFolder(PathFolder(generations.front()));
    return std::nullopt;
}

} // namespace

bool PassesForeignLink(const std::string& path, LinkRule links)
{
    Landing landing;
    const auto failure = Land(path, links == LinkRule::Follow, false, landing);
    return failure && failure->reason == kForeignLink;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error,
                         const AtomicWriteOptions& options)
{
    if (const auto failure = WriteAtomically(path, &content, nullptr, options)) {
        error = failure->reason;
        errno = failure->code;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const ProducedContent& content,
                         std::string& error, const AtomicWriteOptions& options)
{
    if (const auto failure = WriteAtomically(path, nullptr, nullptr, options, &content)) {
        error = failure->reason;
        errno = failure->code;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const CopySource& source, std::string& error,
                         const AtomicWriteOptions& options)
{
    if (const auto failure = WriteAtomically(path, nullptr, &source, options)) {
        error = failure->reason;
        errno = failure->code;
        return false;
    }
    return true;
}

} // namespace natalium
