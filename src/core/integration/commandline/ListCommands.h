#pragma once
// The import and the calendar export from the command line, for scripts: the same list, settings
// and save as the windows, with messages on the error stream.
#include <ostream>
#include <string>

namespace natalium {

class ProgramSession;
struct SettingsEnvironment;

// Reads the list, brings it in step with `file` (a file, or a folder of .vcf files): the new
// people added, the changed ones updated. Saves with the normal save (two generations kept) only
// when the list changed, so an import that brings nothing new writes nothing, and prints the
// counts. Returns 0 when the list holds the source's birthdays afterwards, 1 when the source could
// not be read or the list not saved.
int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors);

// Writes the list as an iCalendar file ("-" for `out`). Returns 0 when every entry was written,
// 1 when some dates could not be read (the others are written) or the file could not be written.
int RunExportIcsCommand(ProgramSession& session, const SettingsEnvironment& environment,
                        const std::string& file, long long nowUtc, std::ostream& out,
                        std::ostream& errors);

} // namespace natalium
