#include "platform/FileOps.h"

#include "platform/MountTable.h"
#include "platform/ScratchFile.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

struct Mount {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint;
    std::string type;
};

bool IsBelow(const std::string& path, const std::string& mountPoint)
{
    if (mountPoint == "/")
        return true;
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The mount holding the (existing, absolute, resolved) path: the longest mount point above it;
// of mounts stacked on the same point, the last one is the visible one.
std::optional<Mount> MountOf(const std::string& resolvedPath)
{
    std::optional<Mount> best;
    for (const MountEntry& entry : ReadMountTable()) {
        if (!IsBelow(resolvedPath, entry.mountPoint))
            continue;
        if (!best || entry.mountPoint.size() >= best->mountPoint.size())
            best = Mount{entry.major, entry.minor, entry.mountPoint, entry.type};
    }
    return best;
}

bool ReadsOne(const fs::path& file)
{
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// A partition has no "removable" flag of its own; its disk, one folder up in sysfs, has.
bool IsRemovableBlockDevice(unsigned major, unsigned minor)
{
    std::error_code ec;
    const fs::path device =
        fs::canonical("/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor), ec);
    if (ec)
        return false;
    if (fs::exists(device / "removable", ec))
        return ReadsOne(device / "removable");
    return ReadsOne(device.parent_path() / "removable");
}

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), type) != names.end();
}

// udev writes blanks and other unsafe bytes of a label as \xHH in /dev/disk/by-label names.
std::string UnescapeHex(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            result += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
            continue;
        }
        result += text[i];
    }
    return result;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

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

// The end of the chain of symbolic links that starts at `path` (`path` itself when it is no
// link). False with errno set when the chain cannot be followed.
bool EndOfLinks(const std::string& path, std::string& end, bool& wasLink)
{
    std::string current = path;
    wasLink = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            end = current;
            return true;
        }
        wasLink = true;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1,
                           '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        target.resize(static_cast<std::size_t>(length));
        current = (!target.empty() && target.front() == '/') ? target
                                                             : PathFolder(current) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// Creates the missing folders of `folder`, owner only; an existing one is left as it is.
// Returns the reason the last folder that could not be made failed (0 when none failed).
int CreateFolders(const std::string& folder)
{
    int failure = 0;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            failure = errno;
        if (slash == std::string::npos)
            return failure;
    }
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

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
    Descriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
                                       const CopySource* source, const AtomicWriteOptions& options)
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

    if (options.createFolders)
        CreateFolders(PathFolder(path));

    // Where the new content goes: the path itself, or the end of a link standing there.
    std::string target = path;
    bool throughLink = false;
    if (options.failIfExists && Exists(path))
        return SystemFailure(EEXIST);
    if (options.links == LinkRule::Follow && !EndOfLinks(path, target, throughLink))
        return SystemFailure(errno);
    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    if (targetExists && !S_ISREG(existing.st_mode))
        return NotRegular(existing.st_mode);
    if (!targetExists && errno != ENOENT)
        return SystemFailure(errno);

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
        const bool written =
            source != nullptr ? CopyContent(in.get(), out) : WriteAll(out, *content);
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

bool ForceFolder(const std::string& path)
{
    CreateFolders(path);
    if (::chdir(path.c_str()) != 0)
        return false;
    // The folder entered must be the one asked for, also when the path runs through links.
    struct stat here {
    }, wanted{};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &wanted) == 0 &&
           here.st_dev == wanted.st_dev && here.st_ino == wanted.st_ino;
}

bool CreatePrivateFolders(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const int failure = CreateFolders(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    errno = failure != 0 ? failure : ENOTDIR;
    return false;
}

std::uint64_t FileSizeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

std::string DriveTypeName(const std::string& path)
{
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    if (ec)
        return "";
    const auto mount = MountOf(resolved.string());
    if (!mount)
        return "";
    const std::string& type = mount->type;
    if (IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs", "ceph",
                       "fuse.rclone", "davfs", "fuse.davfs2", "fuse.glusterfs"}))
        return "DRIVE_REMOTE";
    if (IsOneOf(type, {"iso9660", "udf"}))
        return "DRIVE_CDROM";
    if (IsOneOf(type, {"tmpfs", "ramfs"}))
        return "DRIVE_RAMDISK";
    if (IsRemovableBlockDevice(mount->major, mount->minor))
        return "DRIVE_REMOVABLE";
    return "DRIVE_FIXED";
}

std::string VolumeLabel(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int code = errno;
        return "Error " + std::to_string(code) + " " + std::generic_category().message(code);
    }
    std::error_code ec;
    for (fs::directory_iterator it("/dev/disk/by-label", ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat device {};
        if (::stat(it->path().c_str(), &device) == 0 && S_ISBLK(device.st_mode) &&
            device.st_rdev == info.st_dev)
            return UnescapeHex(it->path().filename().string());
    }
    return "";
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

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names,
                           std::time_t changedBefore)
{
    int removed = 0;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    const std::string slashed = Slashed(folder);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const std::size_t dot = name.rfind('.');
        if (name.size() < 2 || name.front() != '.' || dot < 2 ||
            !IsTemporarySuffix(name.substr(dot + 1)))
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

bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode)
{
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::Source;
    options.links = LinkRule::Replace;
    options.failIfExists = failIfExists;
    std::string ignored;
    if (WriteFileAtomically(target, CopySource{source, true}, ignored, options))
        return true;
    if (errorCode != nullptr)
        *errorCode = errno;
    return false;
}

void CopyNewerFiles(const std::string& sourceFolder, const std::string& targetFolder,
                    std::string_view extension, std::vector<std::string>* copied,
                    std::vector<std::string>* log)
{
    const std::string from = Slashed(sourceFolder);
    const std::string to = Slashed(targetFolder);
    const std::string suffix = "." + std::string(extension);

    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= suffix.size() ||
            !EqualNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
            continue;
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string sourcePath = from + name;
        struct stat sourceInfo {
        }, targetInfo{};
        if (::stat(sourcePath.c_str(), &sourceInfo) != 0)
            continue;
        // Times that differ by a few seconds are the same version: file systems (FAT keeps
        // two-second steps) and earlier copies round them differently.
        const bool targetMissing = ::stat((to + name).c_str(), &targetInfo) != 0;
        if (!targetMissing && targetInfo.st_mtim.tv_sec + 10 >= sourceInfo.st_mtim.tv_sec)
            continue;
        int error = 0;
        if (CopyFileKeepTime(sourcePath, to + name, false, &error)) {
            if (log != nullptr)
                log->push_back(sourcePath);
            if (copied != nullptr)
                copied->push_back(sourcePath);
        } else if (log != nullptr) {
            log->push_back(sourcePath + " Not copied (error " + std::to_string(error) + ")");
        }
    }
}

void DeleteFileAt(const std::string& path)
{
    ::unlink(path.c_str());
}

} // namespace natalium
