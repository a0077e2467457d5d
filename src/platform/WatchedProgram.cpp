/*
 * Starts programs with posix_spawnp and watches them until they end or a deadline passes. Spawn
 * sets up the child's standard streams and puts it in its own process group. RunCapturingOutput
 * reads the child's output through a pipe, reaps it once the pipe is at end-of-file, and kills the
 * whole group when time runs out. StartProgram only watches for an early exit and leaves a
 * detached thread to reap a program still running. Both call `idle` in every 10 ms round.
 */
#include "platform/WatchedProgram.h"

#include "platform/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace natalium {

namespace {

using Clock = std::chrono::steady_clock;

// Spawns the program; standard output goes to `outputFd` when it is not -1.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra,
            int outputFd, bool dropErrors)
{
    if (arguments.empty())
        return -1;
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = MergedEnvironment(extra);
    std::vector<char*> argv = ArgumentPointers(argumentTexts);
    std::vector<char*> envp = ArgumentPointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a child that reads input gets end-of-file at once.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd != -1)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    if (dropErrors)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts in its own process group, so that killing it on a time-out also ends
    // whatever it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Process group 0 means a new group whose id is the child's pid, which kill(-pid) in
    // RunCapturingOutput relies on.
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Waits for `pid` without blocking; true once it has ended, with `status` set.
bool Reaped(pid_t pid, int& status)
{
    pid_t done;
    do {
        done = waitpid(pid, &status, WNOHANG);
    } while (done == -1 && errno == EINTR);
    // A pid that is no longer a child of this process (ECHILD) also counts as ended, with `status`
    // left as the caller had it.
    return done == pid || (done == -1 && errno == ECHILD);
}

int ExitStatusOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildRun RunCapturingOutput(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment, int limitMilliseconds,
                            const std::function<void()>& idle, std::size_t maxOutput)
{
    ChildRun run;
    int fds[2];
    // O_CLOEXEC keeps the pipe out of other programs started meanwhile; the descriptor dup2'd onto
    // the child's standard output does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = Spawn(arguments, extraEnvironment, fds[1], true);
    // The parent closes its write end at once, so reading sees end-of-file only when the child and
    // everything that inherited its output have closed it.
    close(fds[1]);
    if (pid == -1) {
        close(fds[0]);
        return run;
    }
    run.started = true;

    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMilliseconds);
    bool open = true;
    int status = 0;
    bool ended = false;
    while (true) {
        if (open) {
            pollfd pending{fds[0], POLLIN, 0};
            if (poll(&pending, 1, 10) > 0) {
                char buffer[4096];
                const ssize_t count = read(fds[0], buffer, sizeof buffer);
                if (count > 0) {
                    // Bytes past `maxOutput` are still read and dropped so the child never stalls
                    // on a full pipe; with 65000 of 65536 bytes kept, a read of 4096 keeps 536.
                    const std::size_t room = maxOutput - std::min(maxOutput, run.output.size());
                    run.output.append(buffer, std::min(room, static_cast<std::size_t>(count)));
                } else if (count == 0 || errno != EINTR) {
                    open = false;
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (idle)
            idle();
        // The child is reaped only after its output reaches end-of-file; a child that closed its
        // output and runs on is polled in 10 ms sleeps until the deadline.
        if (!open && Reaped(pid, status)) {
            ended = true;
            break;
        }
        // The deadline is checked after the reap test, so a program that ends in the last round
        // still counts as finished; a limit of 0 allows a single round.
        if (Clock::now() >= deadline)
            break;
    }
    close(fds[0]);
    if (!ended) {
        // The negative pid reaches the whole process group, and the blocking wait then collects
        // the killed child.
        kill(-pid, SIGKILL);
        while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
        }
        return run;
    }
    run.finished = true;
    run.exitStatus = ExitStatusOf(status);
    return run;
}

StartOutcome StartProgram(const std::vector<std::string>& arguments, int graceMilliseconds,
                          const std::function<void()>& idle)
{
    const pid_t pid = Spawn(arguments, {}, -1, false);
    if (pid == -1)
        return StartOutcome::NotStarted;
    const auto deadline = Clock::now() + std::chrono::milliseconds(graceMilliseconds);
    int status = 0;
    // With a grace time of 0 or less the loop never runs and the program is reported as Started.
    while (Clock::now() < deadline) {
        if (Reaped(pid, status))
            return ExitStatusOf(status) == 0 ? StartOutcome::Started : StartOutcome::EndedWithError;
        if (idle)
            idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running: someone has to collect its exit status, or it stays behind as a zombie.
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) == -1 && errno == EINTR) {
        }
    }).detach();
    return StartOutcome::Started;
}

} // namespace natalium
