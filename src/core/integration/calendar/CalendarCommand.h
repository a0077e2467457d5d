#pragma once
// The calendar export of the print menu: the birthday list in memory written to a calendar file,
// and a report of what was written (or why nothing was) to the user.
#include "core/app/UserDialogs.h"

#include <string>

namespace natalium {

class ProgramSession;

// Writes the list of `session` to `file` as a calendar stamped `nowUtc`, then reports the number
// of birthdays exported and the rows left out; when it cannot be written, the reason only.
// True when written.
bool ExportCalendar(const ProgramSession& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc);

} // namespace natalium
