#pragma once
// The lists from the command line: the same documents as the lists window, written as RTF to a
// file or standard output, from the user's list and settings. Nothing is asked and nothing but
// the output file is written.
#include "core/lists/ListDocument.h"

#include <ostream>
#include <string>

namespace natalium {

class ProgramSession;
struct SettingsEnvironment;

struct ListDocumentCommand {
    ListKind kind = ListKind::YearCalendar;
    std::string file;        // "-" for standard output
    std::string mainCaption; // the header line's caption, as the main window shows it
    MonthNames longMonthNames;
    TextWidth textWidth;
};

// Returns the exit status: 0 when the document was written, 1 when the list could not be read,
// a date could not be understood or the file could not be written (the reason on `errors`).
int RunListDocumentCommand(ProgramSession& session, const SettingsEnvironment& environment,
                           const ListDocumentCommand& command, std::ostream& out,
                           std::ostream& errors);

} // namespace natalium
