#include "platform/ScratchFile.h"

#include <cerrno>
#include <random>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

std::string PathFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string PathName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

constexpr int kNameAttempts = 100;

// An unnamed file is named through /proc/self/fd; without /proc (a bare chroot) files are named
// from the start.
bool CanNameUnnamedFiles()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

std::string ProcPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Takes the writer's lock, waiting while a cleaner looks at the file. False when the file
// system has no locks (cleaners then go by the file's age).
bool LockForWriting(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string TemporaryNameFor(const std::string& target)
{
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = kLetters[pick(random)];
    return PathFolder(target) + "/." + PathName(target) + "." + suffix;
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      target_(std::move(other.target_))
{
    other.path_.clear();
}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        other.path_.clear();
    }
    return *this;
}

ScratchFile::~ScratchFile()
{
    Discard();
}

void ScratchFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool ScratchFile::Create(const std::string& target)
{
    Discard();
    target_ = target;
    if (CanNameUnnamedFiles()) {
        const int fd = ::open(PathFolder(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Nothing can reach the file before it has a name; the lock is for that time.
            LockForWriting(fd);
            fd_ = fd;
            return true;
        }
        // No unnamed files here (vfat, exFAT, NFS, ...): a named one, whose error, if any,
        // is the one reported.
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryNameFor(target);
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // In the moment before the lock a cleaner may take the new, empty file for a leftover
        // and remove it; the file then has no name left, and another one is made.
        struct stat info {};
        if (LockForWriting(fd) && ::fstat(fd, &info) == 0 && info.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = name;
        return true;
    }
    errno = EEXIST;
    return false;
}

bool ScratchFile::Share(const std::string& source, const std::string& target)
{
    Discard();
    // Read only: the user's file is not opened for writing. Where that takes no lock (NFS asks
    // for a file open for writing) the caller copies instead, so a cleaner that can lock never
    // meets a second name its writer could not hold.
    const int fd =
        ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return false;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryNameFor(target);
        if (::link(source.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // The name must lead to the file held, not to one put at `source` meanwhile.
        struct stat linked {};
        if (::lstat(name.c_str(), &linked) != 0 || !SameFile(linked, held)) {
            ::unlink(name.c_str());
            errno = EAGAIN;
            break;
        }
        fd_ = fd;
        path_ = name;
        target_ = target;
        return true;
    }
    const int code = errno;
    ::close(fd);
    errno = code;
    return false;
}

bool ScratchFile::Name()
{
    if (!path_.empty())
        return true;
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const std::string self = ProcPathOf(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryNameFor(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path_ = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool ScratchFile::MoveTo(const std::string& destination, bool failIfExists)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (failIfExists && path_.empty()) {
        // A link never replaces anything: the file goes straight to its place.
        if (::linkat(AT_FDCWD, ProcPathOf(fd_).c_str(), AT_FDCWD, destination.c_str(),
                     AT_SYMLINK_FOLLOW) != 0)
            return false;
        Close();
        return true;
    }
    if (!Name())
        return false;
    bool moved = false;
    if (!failIfExists) {
        moved = ::rename(path_.c_str(), destination.c_str()) == 0;
    } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, destination.c_str(),
                           RENAME_NOREPLACE) == 0) {
        moved = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        // File systems without the no-replace rename: a hard link fails on an existing name too.
        moved = ::link(path_.c_str(), destination.c_str()) == 0;
        if (moved)
            ::unlink(path_.c_str());
    }
    if (!moved)
        return false;
    path_.clear();
    Close();
    return true;
}

void ScratchFile::Discard()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
    path_.clear();
    Close();
}

ScratchHold ProbeScratchHold(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return ScratchHold::Free;
    return errno == EWOULDBLOCK ? ScratchHold::Held : ScratchHold::Unknown;
}

} // namespace natalium
