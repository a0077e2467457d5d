// Ending the companion program: real child processes run from copies of a compiled program
// (sleep) named Natalium_Sched in temporary program folders. A script would not do: its
// /proc/<pid>/exe is its interpreter.
#include "platform/ProcessControl.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium::test {
namespace {

std::string SleepProgram()
{
    for (const char* candidate : {"/usr/bin/sleep", "/bin/sleep"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// A copy of the sleep program as <folder>/Natalium_Sched.
std::string CompanionIn(const std::string& name)
{
    const fs::path folder = NewFolder(name);
    const fs::path program = folder / "Natalium_Sched";
    fs::copy_file(SleepProgram(), program);
    return program.string();
}

struct Child {
    pid_t pid = -1;

    explicit Child(pid_t started) : pid(started) {}
    // Starts `program 300`, optionally deaf to SIGTERM (an ignored signal stays ignored
    // across exec).
    Child(const std::string& program, bool ignoreTerm = false)
    {
        pid = ::fork();
        if (pid == 0) {
            if (ignoreTerm)
                ::signal(SIGTERM, SIG_IGN);
            ::execl(program.c_str(), program.c_str(), "300", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Wait until the process runs the program, not the copy of this test made by fork.
        for (int i = 0; i < 500; ++i) {
            std::error_code ignored;
            if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored)
                    .string()
                    .find("Natalium_Sched") != std::string::npos)
                break;
            ::usleep(2000);
        }
    }
    ~Child()
    {
        if (pid > 0 && Running()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool Running() const { return ::waitpid(pid, nullptr, WNOHANG) == 0; }
    // The signal that ended the process (reaping it); 0 when it still runs or exited.
    int EndSignal()
    {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid)
            return 0;
        pid = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

class ProcessControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SleepProgram().empty())
            GTEST_SKIP() << "no sleep program to copy";
    }
};

TEST_F(ProcessControl, EndsTheCompanionOfThisFolderAndNotTheSameNameElsewhere)
{
    const std::string here = CompanionIn("program");
    const std::string elsewhere = CompanionIn("other-program");
    Child ours(here);
    Child other(elsewhere);

    EXPECT_TRUE(FindProcessByPath(here));
    EXPECT_EQ(ProcessesByPath(here), std::vector<pid_t>{ours.pid});
    // Case matters on Linux; blanks around the path do not.
    std::string shouting = here;
    shouting.replace(shouting.size() - 5, 5, "SCHED");
    EXPECT_FALSE(FindProcessByPath(shouting));

    EXPECT_EQ(EndProcessesByPath("  " + here + " "), 1);
    EXPECT_EQ(ours.EndSignal(), SIGTERM);
    EXPECT_TRUE(other.Running());
    EXPECT_FALSE(FindProcessByPath(here));
    EXPECT_TRUE(FindProcessByPath(elsewhere));
    EXPECT_EQ(EndProcessesByPath(here), 0); // nothing left to end
}

TEST_F(ProcessControl, AProcessDeafToTerminationIsKilled)
{
    const std::string program = CompanionIn("program");
    Child deaf(program, true);
    Child plain(program);
    // A short grace: the deaf one is killed all the same, the other ends on the polite signal.
    EXPECT_EQ(EndProcessesByPath(program, std::chrono::milliseconds(300)), 2);
    EXPECT_EQ(deaf.EndSignal(), SIGKILL);
    EXPECT_EQ(plain.EndSignal(), SIGTERM);
}

TEST_F(ProcessControl, AProgramReplacedWhileRunningStillMatches)
{
    const std::string program = CompanionIn("program");
    Child running(program);
    // An update puts a new file in place: the running process now shows " (deleted)".
    fs::remove(program);
    fs::copy_file(SleepProgram(), program);
    EXPECT_TRUE(FindProcessByPath(program));
    EXPECT_EQ(EndProcessesByPath(program), 1);
    EXPECT_EQ(running.EndSignal(), SIGTERM);
}

TEST_F(ProcessControl, AnotherUsersProcessIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a process as another user needs root";
    // A folder the other user may enter, outside the private scratch folder.
    std::string folder = (fs::temp_directory_path() / "natalium-other-user.XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string program = folder + "/Natalium_Sched";
    fs::copy_file(SleepProgram(), program);
    fs::permissions(program,
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), "300", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Child theirs(pid);
    for (int i = 0; i < 500; ++i) {
        std::error_code ignored;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored) == program)
            break;
        ::usleep(2000);
    }
    ASSERT_TRUE(theirs.Running());
    EXPECT_FALSE(FindProcessByPath(program));
    EXPECT_EQ(EndProcessesByPath(program), 0);
    EXPECT_TRUE(theirs.Running());
    fs::remove_all(folder);
}

TEST_F(ProcessControl, NoPathMatchesNothing)
{
    const std::string program = CompanionIn("program");
    Child running(program);
    EXPECT_FALSE(FindProcessByPath("   "));
    EXPECT_FALSE(FindProcessByPath(program.substr(0, program.size() - 1)));
    EXPECT_TRUE(running.Running());
}

} // namespace
} // namespace natalium::test
