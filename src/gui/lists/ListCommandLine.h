#pragma once

namespace natalium {

// --year-calendar FILE and --name-list FILE: builds the document as the lists window does and
// writes it as RTF ("-" for standard output). Needs no display. Returns the exit status.
int WriteListFromCommandLine(int& argc, char** argv, bool yearCalendar, const char* file,
                             int (*today)());

} // namespace natalium
