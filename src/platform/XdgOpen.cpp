#include "platform/XdgOpen.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace natalium {

namespace {

struct Child {
    pid_t pid = -1;
    int output = -1; // read end of its standard output, or -1
};

// Starts `arguments[0]` from PATH with standard input from /dev/null; standard output goes to a
// pipe when `captureOutput`, else to /dev/null. Standard error stays the program's own.
Child Start(const std::vector<std::string>& arguments, bool captureOutput)
{
    Child child;
    int pipeEnds[2] = {-1, -1};
    if (captureOutput && pipe2(pipeEnds, O_CLOEXEC) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (captureOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput)
        close(pipeEnds[1]);
    if (status != 0) {
        if (captureOutput)
            close(pipeEnds[0]);
        return child;
    }
    child.pid = pid;
    child.output = captureOutput ? pipeEnds[0] : -1;
    return child;
}

// Waits up to `milliseconds` for the child; its exit status, or -1 when it died by a signal or
// did not end in time. A child that did not end is killed when `killLate`, else left running
// and reaped in the background.
int WaitFor(pid_t pid, int milliseconds, bool killLate, bool& ended,
            const std::function<void()>& idle = {})
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            ended = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR) {
            ended = true;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        if (idle)
            idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ended = false;
    if (killLate) {
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return -1;
}

} // namespace

bool XdgOpen(const std::string& target, int waitMilliseconds, const std::function<void()>& idle)
{
    const Child child = Start({"xdg-open", target}, false);
    if (child.pid < 0)
        return false;
    bool ended = false;
    const int status = WaitFor(child.pid, waitMilliseconds, false, ended, idle);
    return !ended || status == 0;
}

std::string XdgMimeDefault(const std::string& mimeType)
{
    const Child child = Start({"xdg-mime", "query", "default", mimeType}, true);
    if (child.pid < 0)
        return {};
    // The answer is one short line; a stuck query is given up after a few seconds.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buffer[512];
    while (output.size() < 64 * 1024) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{child.output, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        const ssize_t got = read(child.output, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
    }
    close(child.output);
    bool ended = false;
    const int status = WaitFor(child.pid, 2000, true, ended);
    if (!ended || status != 0)
        return {};
    const std::size_t first = output.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = output.find_last_not_of(" \t\r\n");
    output = output.substr(first, last - first + 1);
    // Only the first line names the application.
    return output.substr(0, output.find('\n'));
}

} // namespace natalium
