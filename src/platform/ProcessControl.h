#pragma once
// Finding and ending running programs by their program file, as needed to stop the companion
// program before the start-up entry or the program itself is replaced.
//
// A process matches when /proc/<pid>/exe names exactly the given file, or that file followed by
// " (deleted)" (the file was replaced or removed while the process ran). Paths are compared
// case-sensitively; surrounding blanks of the given path are ignored. Only processes of the
// user running this program are considered, and never this process itself.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace natalium {

// The process ids of the matching processes.
std::vector<pid_t> ProcessesByPath(const std::string& path);

// Whether a matching process runs.
bool FindProcessByPath(const std::string& path);

// Ends every matching process: SIGTERM, up to `termWait` for it to end, then SIGKILL for those
// still running, in at most a few rounds (processes started meanwhile are caught by the next
// round). Returns how many processes were ended.
int EndProcessesByPath(const std::string& path,
                       std::chrono::milliseconds termWait = std::chrono::milliseconds(1500));

} // namespace natalium
