#pragma once
// The calendar export of the print menu: the birthday list in memory written to a calendar file,
// and a report of what was written (or why nothing was) to the user. And the calendar file the
// settings name, written anew after each save of the list.
#include "core/app/UserDialogs.h"
#include "core/integration/calendar/CalendarExport.h"

#include <string>

namespace natalium {

class ProgramSession;

// The list of `session` as calendar events, each reminding at the days-ahead setting.
CalendarExport SessionCalendar(const ProgramSession& session);

// Writes the list of `session` to `file` as a calendar stamped `nowUtc`, then reports the number
// of birthdays exported and the rows left out; when it cannot be written, the reason only.
// True when written.
bool ExportCalendar(const ProgramSession& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc);

// Run after every save of the list: rewrites the calendar file of the settings (CalendarFile;
// none when empty), so that a calendar program subscribed to it stays in step with the list.
// A file that cannot be written is told as an error; the list's save stays done either way.
// Rows whose date cannot be read are left out without a word: reading the list told of them.
// True when the file was written or none is kept.
bool KeepCalendarFile(const ProgramSession& session, UserDialogs& dialogs, long long nowUtc);

} // namespace natalium
