#include "platform/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

std::string Reason(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

} // namespace

StagedFile::~StagedFile()
{
    Drop();
}

bool StagedFile::Open(const std::string& targetPath, std::string& error, unsigned mode)
{
    Drop();
    const std::size_t slash = targetPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : targetPath.substr(0, slash + 1);
    const std::string name = targetPath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string pattern = folder + "." + name + ".part-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd == -1) {
        error = Reason(("cannot create a file in " + folder).c_str());
        return false;
    }
    fd_ = fd;
    targetPath_ = targetPath;
    temporaryPath_ = pattern;
    mode_ = mode;
    return true;
}

bool StagedFile::Write(std::string_view block, std::string& error)
{
    while (!block.empty()) {
        const ssize_t written = ::write(fd_, block.data(), block.size());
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
    if (fd_ == -1) {
        error = "nothing to commit";
        return false;
    }
    if (fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || fsync(fd_) != 0) {
        error = Reason("cannot write");
        Drop();
        return false;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 || std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        error = Reason("cannot put the file in place");
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        return false;
    }
    temporaryPath_.clear();
    // The rename itself is made durable by flushing the folder.
    const std::size_t slash = targetPath_.rfind('/');
    const int folder =
        ::open(slash == std::string::npos ? "." : targetPath_.substr(0, slash + 1).c_str(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder != -1) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

void StagedFile::Drop()
{
    if (fd_ != -1) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

} // namespace natalium
