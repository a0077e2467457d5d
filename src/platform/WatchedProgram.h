#pragma once
// Starting other programs directly, never through a shell, so that no argument is ever read as
// a command. The program name is looked up on PATH. Unlike RunProgram (ChildProcess.h), these
// watch the program with a time limit and call back while they wait, so a window that waits
// stays responsive.
#include <functional>
#include <string>
#include <vector>

namespace natalium {

struct ChildRun {
    bool started = false;  // the program could be started at all
    bool finished = false; // it ended by itself within the time limit
    int exitStatus = -1;   // its exit status when it ended normally, else -1
    std::string output;    // what it wrote to standard output (standard error is dropped)
};

// Runs `arguments` (arguments[0] the program) with standard input from /dev/null and
// `extraEnvironment` ("NAME=value", replacing a variable of that name) added to the
// environment, collects at most `maxOutput` bytes of its standard output and waits for its end.
// A program still running after `limitMilliseconds` is killed. `idle`, when given, is called
// about every 10 ms while waiting.
ChildRun RunCapturingOutput(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment, int limitMilliseconds,
                            const std::function<void()>& idle = {},
                            std::size_t maxOutput = 64 * 1024);

enum class StartOutcome {
    NotStarted,     // the program could not be started (missing, not executable)
    EndedWithError, // it ended within the grace time with a non-zero status or a signal
    Started,        // it ended with status 0, or is still running after the grace time
};

// Starts `arguments` and lets it run on, watching it for `graceMilliseconds` to catch a program
// that fails at once (such as a desktop opener that finds no application). A program still
// running afterwards is reaped in the background when it ends. `idle` as above.
StartOutcome StartProgram(const std::vector<std::string>& arguments, int graceMilliseconds,
                          const std::function<void()>& idle = {});

} // namespace natalium
