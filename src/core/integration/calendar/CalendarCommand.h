#pragma once
// The calendar export of the print menu: the birthday list in memory written to a calendar file,
// and a report of what was written (or why nothing was) to the user. And the calendar file the
// settings name, which follows the list: written anew after each save of the list, and at
// start-up and after a restore whenever it is not in step with the data file.
#include "core/integration/calendar/CalendarExport.h"
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/OwnFiles.h"
#include "core/settings/TSettings.h"
#include "core/support/UserDialogs.h"
#include "platform/FileStamp.h"

#include <string>
#include <string_view>

namespace natalium {

// What the calendar commands read of the program's state: the session (core/app) is one.
class CalendarSubject {
public:
    virtual const EntryList& Entries() const = 0;
    virtual const AppState& App() const = 0;
    virtual const EditState& EditFlags() const = 0;
    virtual const TSettings& Settings() const = 0;
    // The files a calendar the user names must never replace.
    virtual OwnFilePlaces OwnPlaces() const = 0;

protected:
    ~CalendarSubject() = default;
};

// The list of `session` as calendar events, each reminding at the days-ahead setting.
CalendarExport SessionCalendar(const CalendarSubject& session);

// Writes the list of `session` to `file` as a calendar stamped `nowUtc`, then reports the number
// of birthdays exported and the rows left out; when it cannot be written, the reason only.
// True when written.
bool ExportCalendar(const CalendarSubject& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc);

// Run after every save of the list: rewrites the calendar file of the settings (CalendarFile;
// none when empty), so that a calendar program subscribed to it stays in step with the list.
// A file that cannot be written is told as an error; the list's save stays done either way.
// Rows whose date cannot be read are left out without a word: reading the list told of them.
// True when the file was written or none is kept.
bool KeepCalendarFile(const CalendarSubject& session, UserDialogs& dialogs, long long nowUtc);

// What the kept calendar file records of what it was written from: the data file as it stood
// (`list`: device, inode, size and time of change, so any save or restore of it shows), the
// days ahead and the language of the alarms. A file written without a record (an older version
// wrote it, or the list in memory was not the saved one) is never taken as in step.
std::string CalendarRecordOf(const FileStamp& list, int daysAhead, std::string_view languageCode);

// Whether the calendar file of the settings is in step: it records the data file as it stands
// now and the settings in effect. A write of it that failed, or was killed, or a save of the list
// that was killed before the calendar was written, all leave it out of step. True when none is
// kept. Reads only the calendar's heading and the data file's status.
bool CalendarFileInStep(const CalendarSubject& session);

// Writes the calendar file of the settings from `list`, the whole list as read from the data
// file stamped `listStamp` (its dates in `shortDateFormat`), with its record; a file that cannot
// be written is told as an error, in the interface language. True when written.
bool WriteCalendarFileFrom(const CalendarSubject& session, const EntryList& list,
                           std::string_view shortDateFormat, const FileStamp& listStamp,
                           UserDialogs& dialogs, long long nowUtc);

} // namespace natalium
