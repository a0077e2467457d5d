#pragma once

namespace natalium {

// The windowed program: one instance per user, the windows created once, the event loop.
// `today` reads the local clock as a day number. Returns the exit status.
int RunMainProgram(int& argc, char** argv, bool autoMode, int (*today)());

} // namespace natalium
