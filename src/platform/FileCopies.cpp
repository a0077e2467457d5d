/*
 * Copies files with their modification times and inspects source files. CopyFileKeepTime hands
 * each copy to WriteFileAtomically. CopyNewerFiles, which goes through it, lists a folder's files
 * by extension, sorts them and copies those the target lacks or holds much older. SourceFile opens
 * a name only after lstat, and then fstat on the opened descriptor, both show a regular file. The
 * descriptor and stat it keeps back ReopenPath. SameContent compares two open files block by block
 * with pread.
 */
#include "platform/FileCopies.h"

#include "platform/AtomicWrite.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace fs = std::filesystem;

bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode)
{
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::Source;
    options.links = LinkRule::Replace;
    options.failIfExists = failIfExists;
    // WriteFileAtomically's text result is not used here; only errno is passed on.
    std::string ignored;
    if (WriteFileAtomically(target, CopySource{source, true}, ignored, options))
        return true;
    // errno is read straight after the failed call, before anything else can change it.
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
        // The name must be longer than the suffix, so a file named just ".txt" is skipped; "A.TXT"
        // matches the extension "txt".
        if (name.size() <= suffix.size() ||
            !EqualNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
            continue;
        std::error_code typeError;
        // An entry whose type cannot be read is not taken for a folder and is kept.
        if (it->is_directory(typeError))
            continue;
        names.push_back(name);
    }
    // Sorted so that copies, and the lines in `log`, come in name order.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string sourcePath = from + name;
        struct stat sourceInfo {
        }, targetInfo{};
        // A file gone since the listing is skipped without a log line.
        if (::stat(sourcePath.c_str(), &sourceInfo) != 0)
            continue;
        // Times that differ by a few seconds are the same version: file systems (FAT keeps
        // two-second steps) and earlier copies round them differently.
        const bool targetMissing = ::stat((to + name).c_str(), &targetInfo) != 0;
        // Source at 1000 s: a target at 990 s is kept, one at 989 s is copied. A target newer than
        // the source is never written over.
        if (!targetMissing && targetInfo.st_mtim.tv_sec + 10 >= sourceInfo.st_mtim.tv_sec)
            continue;
        int error = 0;
        if (CopyFileKeepTime(sourcePath, to + name, false, &error)) {
            if (log != nullptr)
                log->push_back(sourcePath);
            if (copied != nullptr)
                copied->push_back(sourcePath);
        } else if (log != nullptr) {
            // A failed copy appears only in `log`, never in `copied`.
            log->push_back(sourcePath + " Not copied (error " + std::to_string(error) + ")");
        }
    }
}

SourceFile::SourceFile(const std::string& path) : path_(path)
{
    // Looked at first, so that a device is never opened at all.
    if (::lstat(path.c_str(), &info_) != 0) {
        // The status stays at its default, OpenFailed.
        error_ = errno;
        return;
    }
    if (S_ISLNK(info_.st_mode)) {
        status_ = Status::Link;
        return;
    }
    if (!S_ISREG(info_.st_mode)) {
        status_ = Status::NotRegular;
        return;
    }
    // Swapped for a link or anything else meanwhile, the name is refused all the same.
    fd_.reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // With O_NOFOLLOW a link at the last part of the name fails with ELOOP, which is reported as
    // Link.
    if (fd_.get() < 0) {
        error_ = errno;
        status_ = errno == ELOOP ? Status::Link : Status::OpenFailed;
        return;
    }
    // info_ now describes the opened file itself, not what lstat saw before.
    if (::fstat(fd_.get(), &info_) != 0) {
        error_ = errno;
        fd_.reset(-1);
        return;
    }
    // A name swapped for a folder or special file after the lstat is still caught here.
    status_ = S_ISREG(info_.st_mode) ? Status::Opened : Status::NotRegular;
    if (status_ != Status::Opened)
        fd_.reset(-1);
}

std::string SourceFile::ReopenPath() const
{
    if (status_ != Status::Opened)
        return {};
    // The same file means the same device and inode as the fstat taken when the file was opened.
    const auto same = [this](const std::string& path, bool follow) {
        struct stat now {};
        const int got = follow ? ::stat(path.c_str(), &now) : ::lstat(path.c_str(), &now);
        return got == 0 && now.st_dev == info_.st_dev && now.st_ino == info_.st_ino;
    };
    // Stat through /proc/self/fd reaches the open file even if its name has been replaced or
    // removed.
    const std::string own = "/proc/self/fd/" + std::to_string(fd_.get());
    if (same(own, true))
        return own;
    // lstat here, so that a link put at the name never counts as the file.
    return same(path_, false) ? path_ : std::string();
}

bool SameContent(int first, int second)
{
    struct stat a {
    }, b{};
    // Different sizes are decided without reading a byte.
    if (::fstat(first, &a) != 0 || ::fstat(second, &b) != 0 || a.st_size != b.st_size)
        return false;
    constexpr std::size_t kBlock = 1 << 16;
    std::vector<char> left(kBlock);
    std::vector<char> right(kBlock);
    off_t offset = 0;
    for (;;) {
        // pread leaves both files' offsets untouched.
        const ssize_t got = ::pread(first, left.data(), kBlock, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        ssize_t other = 0;
        // The second file must supply exactly as many bytes as the first gave. pread may return
        // fewer, so it is read again; ending early counts as different.
        while (other < got) {
            const ssize_t part = ::pread(second, right.data() + other,
                                         static_cast<std::size_t>(got - other), offset + other);
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0)
                return false;
            other += part;
        }
        if (got == 0) {
            // The end of the first: the second must end here too.
            char extra = 0;
            // If the second file has grown since the size check, a byte past this point makes it
            // different.
            return ::pread(second, &extra, 1, offset) == 0;
        }
        if (std::memcmp(left.data(), right.data(), static_cast<std::size_t>(got)) != 0)
            return false;
        offset += got;
    }
}

} // namespace natalium
