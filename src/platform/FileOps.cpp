#include "platform/FileOps.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// /proc/self/mountinfo writes blanks, tabs, new lines and backslashes in paths as \ooo.
std::string UnescapeOctal(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                result += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                            (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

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
    std::ifstream table("/proc/self/mountinfo");
    std::optional<Mount> best;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, options, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint >> options))
            continue;
        while (fields >> field && field != "-") {
        }
        std::string type;
        if (!(fields >> type))
            continue;
        Mount mount;
        mount.mountPoint = UnescapeOctal(mountPoint);
        mount.type = type;
        if (std::sscanf(device.c_str(), "%u:%u", &mount.major, &mount.minor) != 2)
            continue;
        if (!IsBelow(resolvedPath, mount.mountPoint))
            continue;
        if (!best || mount.mountPoint.size() >= best->mountPoint.size())
            best = mount;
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

// Puts the finished temporary file in place; with `failIfExists` an existing target (even one
// that appeared while copying) is never replaced.
bool Publish(const std::string& temporary, const std::string& target, bool failIfExists)
{
    if (!failIfExists)
        return ::rename(temporary.c_str(), target.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on an existing name too.
    if (::link(temporary.c_str(), target.c_str()) != 0)
        return false;
    ::unlink(temporary.c_str());
    return true;
}

} // namespace

bool ForceFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (::chdir(path.c_str()) != 0)
        return false;
    // The folder entered must be the one asked for, also when the path runs through links.
    struct stat here {
    }, wanted{};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &wanted) == 0 &&
           here.st_dev == wanted.st_dev && here.st_ino == wanted.st_ino;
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

bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode)
{
    std::string temporary;
    auto fail = [&](int code) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        if (errorCode != nullptr)
            *errorCode = code;
        errno = code;
        return false;
    };

    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return fail(errno);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        return fail(errno);
    if (S_ISDIR(info.st_mode))
        return fail(EISDIR);

    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    std::error_code ignored;
    fs::create_directories(folder, ignored);

    struct stat existing {};
    if (failIfExists && ::lstat(target.c_str(), &existing) == 0)
        return fail(EEXIST);

    temporary = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
    Descriptor out(::mkstemp(temporary.data()));
    if (out.get() < 0) {
        const int code = errno;
        temporary.clear();
        return fail(code);
    }
    if (!CopyContent(in.get(), out.get()))
        return fail(errno);
    const timespec times[2] = {{0, UTIME_OMIT}, {info.st_mtim.tv_sec, 0}};
    if (::fchmod(out.get(), info.st_mode & 0777) != 0 || ::futimens(out.get(), times) != 0 ||
        ::fsync(out.get()) != 0)
        return fail(errno);
    if (::close(out.release()) != 0)
        return fail(errno);
    if (!Publish(temporary, target, failIfExists))
        return fail(errno);
    return true;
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
