#include "platform/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include <cstring>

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

std::string InstanceSocketPath(const std::string& folder, const std::string& name)
{
    return folder + '/' + name + ".socket";
}

bool SocketListens(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // EAGAIN: a listener whose queue is full is still a listener.
    const bool listens = connected == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return listens;
}

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::Result InstanceLock::TryTake(const std::string& lockPath)
{
    Release();
    // flock rather than a lock file that has to be written, synced and checked for staleness:
    // taking it costs no disk write. No folder is made: a data folder that is not there (a share
    // not mounted) gets no lock file, and whoever asked finds the folder missing.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return Result::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Result::Taken;
    const bool held = errno == EWOULDBLOCK;
    Release();
    return held ? Result::HeldElsewhere : Result::Unavailable;
}

InstanceLock::Result InstanceLock::Take(const std::string& lockPath, int waitMilliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        const Result result = TryTake(lockPath);
        if (result != Result::HeldElsewhere || Clock::now() >= deadline)
            return result;
        // A save takes a fraction of a second: trying often costs little and loses no time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void InstanceLock::WriteHolder(std::string_view role) const
{
    if (fd_ < 0)
        return;
    const std::string text = std::to_string(::getpid()) + '\n' + std::string(role) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        const ssize_t written = ::pwrite(fd_, text.data(), text.size(), 0);
        static_cast<void>(written);
    }
}

std::string InstanceLock::HolderRole(const std::string& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return {};
    char buffer[128];
    const ssize_t size = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (size <= 0)
        return {};
    const std::string text(buffer, static_cast<std::size_t>(size));
    const std::size_t start = text.find('\n');
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find('\n', start + 1);
    if (end == std::string::npos)
        return {}; // still being written
    return text.substr(start + 1, end - start - 1);
}

void InstanceLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays for the next start
    fd_ = -1;
}

} // namespace natalium
