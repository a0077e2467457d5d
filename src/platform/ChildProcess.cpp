#include "platform/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace natalium {

namespace {

// In the child: stdin from /dev/null, then the program; on failure the reason goes through
// `report` and the child ends.
[[noreturn]] void Exec(std::vector<char*>& argv, std::vector<char*>& envp, int report)
{
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    execvpe(argv[0], argv.data(), envp.data());
    const int reason = errno;
    ssize_t ignored = write(report, &reason, sizeof reason);
    static_cast<void>(ignored);
    _exit(127);
}

// The errno a child reported through the pipe, or 0 when the program started.
int ReadStartFailure(int fd)
{
    int reason = 0;
    ssize_t got = 0;
    do {
        got = read(fd, &reason, sizeof reason);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof reason) ? reason : 0;
}

} // namespace

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string item(*entry);
        const std::string name = item.substr(0, item.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.compare(0, name.size(), name) == 0;
        if (!replaced)
            merged.push_back(item);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

std::vector<char*> ArgumentPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment)
{
    ProgramRun run;
    if (arguments.empty()) {
        run.error = "no program given";
        return run;
    }
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = ArgumentPointers(args);
    std::vector<char*> envp = ArgumentPointers(env);

    int report[2];
    int output[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        run.error = std::strerror(errno);
        return run;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        run.error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        run.error = std::strerror(errno);
        for (int fd : {report[0], report[1], output[0], output[1]})
            close(fd);
        return run;
    }
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO); // dup2 clears close-on-exec on the copy
        Exec(argv, envp, report[1]);
    }
    close(report[1]);
    close(output[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got > 0)
            run.output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(output[0]);
    const int failure = ReadStartFailure(report[0]);
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (failure != 0) {
        run.error = std::strerror(failure);
        return run;
    }
    run.started = true;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool StartProgram(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, std::string& error)
{
    if (arguments.empty()) {
        error = "no program given";
        return false;
    }
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = ArgumentPointers(args);
    std::vector<char*> envp = ArgumentPointers(env);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        // The middle process ends at once, so the program is adopted by init and reaped there.
        setsid();
        const pid_t program = fork();
        if (program == 0)
            Exec(argv, envp, report[1]);
        _exit(program < 0 ? 126 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int failure = ReadStartFailure(report[0]);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the program could not be started";
        return false;
    }
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

WatchedStart StartProgramToWatch(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment)
{
    WatchedStart start;
    if (arguments.empty()) {
        start.error = "no program given";
        return start;
    }
    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = ArgumentPointers(args);
    std::vector<char*> envp = ArgumentPointers(env);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        start.error = std::strerror(errno);
        return start;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        start.error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return start;
    }
    if (pid == 0) {
        // Its own session: a terminal's signals meant for us do not reach the mail program.
        setsid();
        Exec(argv, envp, report[1]);
    }
    close(report[1]);
    // The pipe closes at the exec, or carries the reason it failed.
    const int failure = ReadStartFailure(report[0]);
    close(report[0]);
    if (failure != 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        start.error = std::strerror(failure);
        return start;
    }
    start.started = true;
    start.pid = pid;
    return start;
}

bool ProgramEnded(int pid, int& exitStatus)
{
    if (pid <= 0) {
        exitStatus = -1;
        return true;
    }
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return false;
    exitStatus = done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

} // namespace natalium
