/*
 * Stages a file in a ScratchFile: Open clears stale temporaries and creates it, Write appends
 * blocks, and Commit sets the mode, flushes and renames it over the target, dropping it on any
 * failure.
 */
#include "platform/StagedFile.h"

#include "platform/Leftovers.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

std::string Reason(const std::string& step)
{
    // Reads errno, so it must run right after the failing call, before anything else can change
    // it; Commit calls it before Drop for that reason.
    return step + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash: "a/b.txt" gives "a/", a bare name gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

StagedFile::~StagedFile()
{
    Drop();
}

bool StagedFile::Open(const std::string& targetPath, std::string& error, unsigned mode)
{
    Drop();
    const std::string folder = FolderOf(targetPath);
    const std::size_t slash = targetPath.rfind('/');
    RemoveStaleTemporaries(folder, {targetPath.substr(slash == std::string::npos ? 0 : slash + 1)},
                           std::time(nullptr) - kLeftoverSeconds);
    if (!file_.Create(targetPath)) {
        error = Reason("cannot create a file in " + folder);
        return false;
    }
    targetPath_ = targetPath;
    mode_ = mode;
    return true;
}

bool StagedFile::Write(std::string_view block, std::string& error)
{
    // write may take only part of the block; the loop sends the rest, and a call cut short by a
    // signal is retried.
    while (!block.empty()) {
        const ssize_t written = ::write(file_.Descriptor(), block.data(), block.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = Reason("cannot write");
            return false;
        }
        block.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool StagedFile::Commit(std::string& error)
{
    const int fd = file_.Descriptor();
    if (fd == -1) {
        error = "nothing to commit";
        return false;
    }
    // Mode and data are settled before the rename, so the target's name never shows a file whose
    // content is still only in memory.
    if (::fchmod(fd, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd) != 0) {
        error = Reason("cannot write");
        Drop();
        return false;
    }
    if (!file_.MoveTo(targetPath_, false)) {
        error = Reason("cannot put the file in place");
        Drop();
        return false;
    }
    // The rename itself is made durable by flushing the folder.
    const int folder = ::open(FolderOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped; the commit still reports success.
    if (folder != -1) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void StagedFile::Drop()
{
    file_.Discard();
}

} // namespace natalium
