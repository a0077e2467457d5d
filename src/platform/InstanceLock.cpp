#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

std::string InstanceFolder()
{
    struct stat info {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && ::stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        std::string folder(runtime);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    const char* temp = std::getenv("TMPDIR");
    std::string folder = temp != nullptr && *temp != '\0' ? temp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/natalium-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    ::chmod(folder.c_str(), 0700);
    return folder;
}

std::string InstanceLockPath(const std::string& folder, const std::string& name)
{
    return folder + '/' + name + ".lock";
}

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::Result InstanceLock::TryTake(const std::string& lockPath)
{
    Release();
    // flock rather than a lock file that has to be written, synced and checked for staleness:
    // taking it costs no disk write.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return Result::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Result::Taken;
    const bool held = errno == EWOULDBLOCK;
    Release();
    return held ? Result::HeldElsewhere : Result::Unavailable;
}

void InstanceLock::WriteProcessId() const
{
    if (fd_ < 0)
        return;
    const std::string pid = std::to_string(::getpid()) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        static_cast<void>(written);
    }
}

void InstanceLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays for the next start
    fd_ = -1;
}

} // namespace natalium
