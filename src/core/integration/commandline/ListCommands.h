#pragma once
// The import and the calendar export from the command line, for scripts: the same list, settings
// and save as the windows, with messages on the error stream.
#include <ostream>
#include <string>

namespace natalium {

class ProgramSession;
struct SettingsEnvironment;

// Reads the list, adds the birthdays of `file` that are new, saves with the normal save (two
// generations kept) and prints the report. Returns 0 when the list holds the file's birthdays
// afterwards, 1 when the file could not be read or the list not saved.
int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors);

// Writes the list as an iCalendar file ("-" for `out`). Returns 0 when every entry was written,
// 1 when some dates could not be read (the others are written) or the file could not be written.
int RunExportIcsCommand(ProgramSession& session, const SettingsEnvironment& environment,
                        const std::string& file, long long nowUtc, std::ostream& out,
                        std::ostream& errors);

} // namespace natalium
