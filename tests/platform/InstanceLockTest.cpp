// The locks between runs, with a second real process as the other run: a lock held elsewhere is
// waited for within a bound, its holder's role can be read, a window is told from an import by
// its socket, and a folder that is not there gets no lock file.
#include "platform/InstanceLock.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

// A child process that takes the lock at `path` as `role`, tells the parent, holds it for
// `holdMilliseconds` and ends.
pid_t HolderProcess(const std::string& path, const char* role, int holdMilliseconds)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        InstanceLock lock;
        if (lock.TryTake(path) != InstanceLock::Result::Taken)
            ::_exit(2);
        lock.WriteHolder(role);
        const char byte = 'x';
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(3);
        ::usleep(static_cast<useconds_t>(holdMilliseconds) * 1000);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return got == 1 ? child : -1;
}

int ExitStatus(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, AnotherProcessIsWaitedForWithinTheBound)
{
    const std::string path = (NewFolder("lock") / "Natalium.lock").string();
    const pid_t holder = HolderProcess(path, "import", 400);
    ASSERT_GT(holder, 0);
    InstanceLock lock;
    EXPECT_EQ(lock.TryTake(path), InstanceLock::Result::HeldElsewhere);
    EXPECT_EQ(InstanceLock::HolderRole(path), "import");
    EXPECT_EQ(lock.Take(path, 50), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(lock.Held());
    // The holder ends by itself well within the wait.
    EXPECT_EQ(lock.Take(path, 10000), InstanceLock::Result::Taken);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(ExitStatus(holder), 0);
    lock.WriteHolder("window");
    EXPECT_EQ(InstanceLock::HolderRole(path), "window");
}

TEST(InstanceLock, ARoleNotYetWrittenIsNoRole)
{
    const fs::path folder = NewFolder("roles");
    WriteAll(folder / "older.lock", "1234\n"); // an older version wrote its id alone
    WriteAll(folder / "half.lock", "1234\nimpo");
    EXPECT_EQ(InstanceLock::HolderRole((folder / "older.lock").string()), "");
    EXPECT_EQ(InstanceLock::HolderRole((folder / "half.lock").string()), "");
    EXPECT_EQ(InstanceLock::HolderRole((folder / "none.lock").string()), "");
}

TEST(InstanceLock, AFolderThatIsNotThereGetsNoLockFile)
{
    const fs::path missing = NewFolder("share") / "unmounted";
    InstanceLock lock;
    EXPECT_EQ(lock.Take((missing / "Natalium.lock").string(), 50),
              InstanceLock::Result::Unavailable);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(InstanceLock, OnlyASocketThatIsListenedOnCounts)
{
    const std::string path = (NewFolder("socket") / "natalium.socket").string();
    EXPECT_FALSE(SocketListens(path));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(SocketListens(path));
    ::close(server);
    // What a killed window leaves: the socket file, with nobody listening.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(SocketListens(path));
}

} // namespace
} // namespace natalium::test
