#pragma once
// Other programs started without a shell: the arguments go to the program as they are, so no
// name or path is ever read as shell syntax.
#include <string>
#include <vector>

namespace natalium {

// The current environment with `extra` ("NAME=value") laid over it: an entry of the same name
// is replaced.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra);
// The texts as the null-terminated pointer array exec and spawn take; `texts` must outlive it.
std::vector<char*> ArgumentPointers(std::vector<std::string>& texts);

struct ProgramRun {
    bool started = false; // false: the program could not be started (`error` says why)
    int exitStatus = -1;  // the exit status, or -1 when it did not end normally
    std::string output;   // what it wrote to standard output
    std::string error;
};

// Runs `arguments` (the first is the program, looked up in PATH when it holds no "/") and
// waits for it to end. `environment` holds extra "NAME=value" entries that replace the
// inherited ones of the same name. Standard input is /dev/null.
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {});

// Starts the program and returns at once, without waiting for it: true when it started. It
// runs on in a session of its own, so it outlives this process and leaves no zombie.
bool StartProgram(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, std::string& error);

// A program started to be watched: it runs on by itself, and its end is collected with
// ProgramEnded without ever waiting, so a window can keep going meanwhile.
struct WatchedStart {
    bool started = false; // false: it could not be started (`error` says why)
    int pid = -1;
    std::string error;
};

// Starts `arguments` as StartProgram does (own session, stdin from /dev/null, `environment`
// laid over the current one), but as a child of this process whose end can be collected.
// Its standard error is appended to `errorLog` when one is named (created private to the user,
// never through a link), and dropped when that file cannot be opened.
WatchedStart StartProgramToWatch(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment,
                                 const std::string& errorLog = {});

// True once the program of `pid` has ended, with `exitStatus` its exit status (-1 when it was
// ended by a signal or cannot be collected); false while it runs. Never blocks.
bool ProgramEnded(int pid, int& exitStatus);

} // namespace natalium
