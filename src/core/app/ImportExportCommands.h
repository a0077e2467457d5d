#pragma once
// The import and the calendar export from the command line, for scripts: the same list, settings
// and save as the windows, with messages on the error stream.
#include <memory>
#include <ostream>
#include <string>

namespace natalium {

class ImportConversation;
class ProgramSession;
struct SettingsEnvironment;

// How long an import waits for another run that holds the list (an import or a save of another
// session) before it gives up: an import ends by itself, so the wait can be long, but it ends.
inline constexpr int kImportLockWaitMilliseconds = 60000;

// Reads the list, brings it in step with `file` (a file, or a folder of .vcf files): the new
// people added, the changed ones updated. Saves with the normal save (two generations kept) only
// when the list changed, so an import that brings nothing new writes nothing, and prints the
// counts. The list's lock (ListLockPath) is held from the read to the end of the save, so a
// save of another run can neither come between them nor be overwritten; another run holding it
// longer than `lockWaitMilliseconds` makes the import give up with nothing changed.
// Returns 0 when the list holds the source's birthdays afterwards and what goes with it (the
// address-book UIDs, the calendar file of the settings) was written; 1 when the source could not
// be read or the list not saved, and also when the list was saved but what goes with it was
// not (the save is kept).
int RunImportCommand(ProgramSession& session, const SettingsEnvironment& environment,
                     const std::string& file, std::ostream& out, std::ostream& errors,
                     int lockWaitMilliseconds = kImportLockWaitMilliseconds,
                     bool removeDeleted = false);

// Writes the list as an iCalendar file ("-" for `out`). Returns 0 when every entry was written,
// 1 when some dates could not be read (the others are written) or the file could not be written.
int RunExportIcsCommand(ProgramSession& session, const SettingsEnvironment& environment,
                        const std::string& file, long long nowUtc, std::ostream& out,
                        std::ostream& errors);

// The import's conversation of the command line (as RunImportCommand has it), for other commands
// that import: the report on `out`, a refusal on `errors`, nothing asked.
// `removeDeleted`: people the source no longer holds leave the list (--remove-deleted).
std::unique_ptr<ImportConversation> NewConsoleImport(std::ostream& out, std::ostream& errors,
                                                     const std::string& languageCode,
                                                     bool removeDeleted = false);

} // namespace natalium
