#include "platform/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace natalium {

namespace {

// A program about to be started: its argument and environment arrays, ready before the fork so
// that the child only has to exec, and the pipe on which the child reports a failed exec. The
// pipe closes at a successful exec, so reading it tells the two apart without waiting longer.
class Launch {
public:
    Launch() = default;
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;
    ~Launch()
    {
        for (const int fd : report_)
            if (fd >= 0)
                close(fd);
    }

    bool Prepare(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, std::string& error)
    {
        if (arguments.empty()) {
            error = "no program given";
            return false;
        }
        args_ = arguments;
        env_ = MergedEnvironment(environment);
        argv_ = ArgumentPointers(args_);
        envp_ = ArgumentPointers(env_);
        if (pipe2(report_, O_CLOEXEC) != 0) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }

    // In the child: stdin from /dev/null, then the program; on failure the reason goes through
    // the pipe and the child ends.
    [[noreturn]] void Exec()
    {
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            close(null);
        }
        execvpe(argv_[0], argv_.data(), envp_.data());
        const int reason = errno;
        ssize_t ignored = write(report_[1], &reason, sizeof reason);
        static_cast<void>(ignored);
        _exit(127);
    }

    // In the parent after the fork: only the child writes to the pipe.
    void ParentSide()
    {
        close(report_[1]);
        report_[1] = -1;
    }

    // The errno the child reported, or 0 when the program started.
    int StartFailure()
    {
        int reason = 0;
        ssize_t got = 0;
        do {
            got = read(report_[0], &reason, sizeof reason);
        } while (got < 0 && errno == EINTR);
        return got == static_cast<ssize_t>(sizeof reason) ? reason : 0;
    }

private:
    std::vector<std::string> args_;
    std::vector<std::string> env_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
    int report_[2] = {-1, -1};
};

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
    Launch launch;
    int output[2];
    if (!launch.Prepare(arguments, environment, run.error))
        return run;
    if (pipe2(output, O_CLOEXEC) != 0) {
        run.error = std::strerror(errno);
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        run.error = std::strerror(errno);
        close(output[0]);
        close(output[1]);
        return run;
    }
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO); // dup2 clears close-on-exec on the copy
        launch.Exec();
    }
    launch.ParentSide();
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
    const int failure = launch.StartFailure();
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
    Launch launch;
    if (!launch.Prepare(arguments, environment, error))
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // The middle process ends at once, so the program is adopted by init and reaped there.
        setsid();
        const pid_t program = fork();
        if (program == 0)
            launch.Exec();
        _exit(program < 0 ? 126 : 0);
    }
    launch.ParentSide();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int failure = launch.StartFailure();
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
                                 const std::vector<std::string>& environment,
                                 const std::string& errorLog)
{
    WatchedStart start;
    Launch launch;
    if (!launch.Prepare(arguments, environment, start.error))
        return start;
    int log = -1;
    if (!errorLog.empty()) {
        // Not blocking on a FIFO planted there, and only ever a regular file.
        log = open(errorLog.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat info {};
        if (log >= 0 && (fstat(log, &info) != 0 || !S_ISREG(info.st_mode))) {
            close(log);
            log = -1;
        }
        if (log < 0)
            log = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    const pid_t pid = fork();
    if (pid < 0) {
        start.error = std::strerror(errno);
        if (log >= 0)
            close(log);
        return start;
    }
    if (pid == 0) {
        // Its own session: a terminal's signals meant for us do not reach the mail program.
        setsid();
        if (log >= 0)
            dup2(log, STDERR_FILENO); // dup2 clears close-on-exec on the copy
        launch.Exec();
    }
    if (log >= 0)
        close(log);
    launch.ParentSide();
    const int failure = launch.StartFailure();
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
