/*
 * Finds this user's processes by scanning /proc and comparing each /proc/<pid>/exe link with a
 * trimmed path, and ends them in rounds of SIGTERM, a polled wait, then SIGKILL. Each check
 * rereads the exe link, so a process counts as gone once its link no longer names the target,
 * whether it exited or was never reaped.
 */
#include "platform/ProcessControl.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <limits.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace natalium {

namespace {

constexpr int kRounds = 3;
constexpr auto kKillWait = std::chrono::milliseconds(1500);
constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string Trimmed(const std::string& text)
{
    // Only blanks and tabs are trimmed; a path made only of them becomes empty and matches
    // nothing.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsProcessId(const char* name)
{
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

// The program file of a process; empty when it cannot be read (gone, a kernel thread, or a
// process the user may not examine).
std::string ProgramFileOf(pid_t pid)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // Room for the longest path plus the " (deleted)" mark plus one byte: a result that fills the
    // whole buffer may have been cut, so it is refused.
    std::string target(PATH_MAX + kDeletedSuffix.size() + 1, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return {};
    target.resize(static_cast<std::size_t>(length));
    return target;
}

bool OwnedByUser(pid_t pid)
{
    struct stat info {};
    // The owner of the /proc/<pid> folder is compared with this process's effective user id.
    const std::string folder = "/proc/" + std::to_string(pid);
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

bool Matches(const std::string& programFile, const std::string& target)
{
    if (programFile == target)
        return true;
    // For target "/usr/bin/x", "/usr/bin/x (deleted)" matches: its length is the target's plus ten
    // and its tail is exactly the mark.
    return programFile.size() == target.size() + kDeletedSuffix.size() &&
           programFile.compare(0, target.size(), target) == 0 &&
           std::string_view(programFile).substr(target.size()) == kDeletedSuffix;
}

bool StillMatches(pid_t pid, const std::string& target)
{
    // A process that ended but was not yet reaped by its parent has no program file any more.
    return Matches(ProgramFileOf(pid), target);
}

// Waits until none of `pids` runs the target any more, or the time is up. Returns the ones
// still running.
std::vector<pid_t> WaitForEnd(std::vector<pid_t> pids, const std::string& target,
                              std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pids.erase(std::remove_if(pids.begin(), pids.end(),
                                  [&](pid_t pid) { return !StillMatches(pid, target); }),
                   pids.end());
        // Pids are rechecked before the deadline test, so even a zero limit still drops the
        // processes already gone.
        if (pids.empty() || std::chrono::steady_clock::now() >= deadline)
            return pids;
        std::this_thread::sleep_for(kPollStep);
    }
}

} // namespace

std::vector<pid_t> ProcessesByPath(const std::string& path)
{
    const std::string target = Trimmed(path);
    std::vector<pid_t> found;
    if (target.empty())
        return found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return found;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(proc)) {
        if (!IsProcessId(entry->d_name))
            continue;
        // IsProcessId admitted only digits, so strtol reads the whole name.
        const auto pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (pid == self || !OwnedByUser(pid))
            continue;
        if (Matches(ProgramFileOf(pid), target))
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

bool FindProcessByPath(const std::string& path)
{
    return !ProcessesByPath(path).empty();
}

int EndProcessesByPath(const std::string& path, std::chrono::milliseconds termWait)
{
    const std::string target = Trimmed(path);
    int ended = 0;
    // Each round lists the processes anew, so one started during an earlier round's wait is
    // caught; any still left after kRounds rounds are not counted.
    for (int round = 0; round < kRounds; ++round) {
        const std::vector<pid_t> pids = ProcessesByPath(target);
        if (pids.empty())
            break;
        for (pid_t pid : pids)
            ::kill(pid, SIGTERM);
        std::vector<pid_t> running = WaitForEnd(pids, target, termWait);
        for (pid_t pid : running)
            ::kill(pid, SIGKILL);
        if (!running.empty())
            running = WaitForEnd(running, target, kKillWait);
        // Only processes whose exe link stopped matching count as ended; those surviving even the
        // wait after SIGKILL are left out.
        ended += static_cast<int>(pids.size() - running.size());
    }
    return ended;
}

} // namespace natalium
