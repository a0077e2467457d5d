/*
 * Ties the calendar writer to the session. It builds the birthday list from the session's entries
 * and settings, then writes it either as a one-off export with a report to the user, or as the
 * kept calendar file named in the settings. The kept file carries a record: a fingerprint of the
 * data file's stamp, the days ahead and the language. KeepCalendarFile writes that record only
 * when the list in memory is the saved one. CalendarFileInStep compares the stored record with one
 * made from the data file now, and WriteCalendarFileFrom rewrites the file from a list read from
 * the data file.
 */
#include "core/integration/calendar/CalendarCommand.h"

#include "core/integration/calendar/CalendarExport.h"
#include "core/model/DataFile.h"
#include "core/model/ProgramIdentity.h"
#include "core/support/Language.h"

#include <cstdint>
#include <cstdio>

namespace natalium {

namespace {

// Raised whenever what a calendar holds for the same list changes, so that every calendar
// written before is written anew once.
constexpr int kCalendarFormat = 1;

// The events of `list` as they are written, none kept; the rows left out, and how many
// events there were, go to `unreadable` and `count` when given.
EventFeed FeedOf(const BirthdayList& list, std::vector<std::string>* unreadable = nullptr,
                 std::size_t* count = nullptr)
{
    // Each run of the feed adds its events to `count`, and counts an event before `take` sees it.
    return [list, unreadable, count](const EventTaker& take) {
        return ForEachBirthdayEvent(
            list,
            [&](const YearlyEvent& event) {
                if (count != nullptr)
                    ++*count;
                return take(event);
            },
            unreadable);
    };
}

// The record of the list in memory of `session`: none when it is not what the data file holds
// (edits not saved, another file opened, a new list), as a later start could not tell.
std::string SessionRecord(const CalendarSubject& session)
{
    const EditState& edits = session.EditFlags();
    const AppState::KnownDataFile& known = session.App().knownDataFile;
    // Any of these means the data file's stamp does not describe the list in memory, including a
    // data folder setting that now names another file. The empty record then leaves the kept
    // calendar out of step.
    if (edits.Changed() || edits.ForeignFile() || edits.NewFile() || known.leftAlone ||
        !known.stamp.exists || known.path != DataFilePath(session.Settings().DataFolder))
        return {};
    return CalendarRecordOf(known.stamp, session.Settings().DaysAhead,
                            session.Settings().LanguageCode);
}

bool WriteKept(const CalendarSubject& session, const BirthdayList& list, const std::string& record,
               UserDialogs& dialogs, long long nowUtc, std::string_view failureHeading)
{
    const std::string& file = session.Settings().CalendarFile;
    const std::string& code = session.Settings().LanguageCode;
    std::string error;
    // The feed has no outputs here, so rows with unreadable dates are dropped without a message.
    if (WriteCalendarFile(file, FeedOf(list), record, nowUtc, code, session.OwnPlaces(), error))
        return true;
    // The heading, which ends in "\r", comes before the writer's reason in one message.
    dialogs.ShowError(std::string(failureHeading) + error, MainCaption(code));
    return false;
}

BirthdayList SessionList(const CalendarSubject& session)
{
    return {session.Entries(), session.App().shortDateFormat, session.Settings().LanguageCode,
            session.Settings().DaysAhead};
}

} // namespace

CalendarExport SessionCalendar(const CalendarSubject& session)
{
    const BirthdayList list = SessionList(session);
    // Collects every event in memory, together with the messages for unreadable rows, instead of
    // streaming them.
    return BirthdayEvents(list.entries, list.shortDateFormat, list.languageCode, list.daysAhead);
}

bool ExportCalendar(const CalendarSubject& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc)
{
    const std::string& code = session.Settings().LanguageCode;
    std::vector<std::string> unreadable;
    std::size_t count = 0;
    std::string error;
    // An export carries no record, so even when written to the kept calendar's path it counts as
    // out of step.
    if (!WriteCalendarFile(file, FeedOf(SessionList(session), &unreadable, &count), {}, nowUtc,
                           code, session.OwnPlaces(), error)) {
        dialogs.ShowMessage(error);
        return false;
    }
    // Example: 12 events in English give "12 birthdays exported to " followed by the file, then
    // one line per unreadable row.
    std::string report = std::to_string(count) +
                         EnNl(code, " birthdays exported to ", " verjaardagen geëxporteerd naar ") +
                         file;
    for (const std::string& message : unreadable)
        report += "\n" + message;
    dialogs.ShowMessage(report);
    return true;
}

bool KeepCalendarFile(const CalendarSubject& session, UserDialogs& dialogs, long long nowUtc)
{
    // No calendar file is set, so there is nothing to keep, and that counts as success.
    if (session.Settings().CalendarFile.empty())
        return true;
    const std::string& code = session.Settings().LanguageCode;
    // SessionRecord may be empty: the file is then written but has no record, and
    // CalendarFileInStep reports it out of step afterwards.
    return WriteKept(session, SessionList(session), SessionRecord(session), dialogs, nowUtc,
                     EnNl(code,
                          "The birthday list was saved, but the calendar file could not be "
                          "brought up to date.\r",
                          "De verjaardagslijst is bewaard, maar het kalenderbestand kon niet "
                          "worden bijgewerkt.\r"));
}

std::string CalendarRecordOf(const FileStamp& list, int daysAhead, std::string_view languageCode)
{
    // Every field that marks a change goes in, separated by spaces. The change time is seconds and
    // nanoseconds joined by a dot, so a rewrite within the same second still changes the record. A
    // new kCalendarFormat or kVersionNumber changes every record.
    const std::string source =
        std::to_string(kCalendarFormat) + ' ' + kVersionNumber + ' ' + std::to_string(list.device) +
        ' ' + std::to_string(list.inode) + ' ' + std::to_string(list.size) + ' ' +
        std::to_string(list.modifiedSeconds) + '.' + std::to_string(list.modifiedNanoseconds) +
        ' ' + std::to_string(daysAhead) + ' ' + std::string(languageCode);
    char hex[17];
    // The 64-bit fingerprint as exactly 16 lowercase hex digits, padded with zeros; `hex` holds
    // them plus the terminator.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fingerprint(source)));
    return hex;
}

bool CalendarFileInStep(const CalendarSubject& session)
{
    const std::string& file = session.Settings().CalendarFile;
    if (file.empty())
        return true;
    const FileStamp list = StampOf(DataFilePath(session.Settings().DataFolder));
    // With no data file, nothing the calendar records can match it.
    if (!list.exists)
        return false;
    const std::string record = CalendarRecordAt(file);
    // An empty record, from a heading without one or a file that cannot be read, never matches.
    return !record.empty() && record == CalendarRecordOf(list, session.Settings().DaysAhead,
                                                         session.Settings().LanguageCode);
}

bool WriteCalendarFileFrom(const CalendarSubject& session, const EntryList& list,
                           std::string_view shortDateFormat, const FileStamp& listStamp,
                           UserDialogs& dialogs, long long nowUtc)
{
    if (session.Settings().CalendarFile.empty())
        return true;
    const std::string& code = session.Settings().LanguageCode;
    const int daysAhead = session.Settings().DaysAhead;
    // The record follows `listStamp` as given. The stamp of a missing file writes the calendar
    // without a record, so it is out of step.
    return WriteKept(session, {list, shortDateFormat, code, daysAhead},
                     listStamp.exists ? CalendarRecordOf(listStamp, daysAhead, code) : "", dialogs,
                     nowUtc,
                     EnNl(code, "The calendar file could not be brought up to date.\r",
                          "Het kalenderbestand kon niet worden bijgewerkt.\r"));
}

} // namespace natalium
