#include "core/integration/calendar/CalendarCommand.h"

#include "core/app/OwnFiles.h"
#include "core/app/ProgramIdentity.h"
#include "core/app/ProgramSession.h"
#include "core/support/Language.h"

namespace natalium {

CalendarExport SessionCalendar(const ProgramSession& session)
{
    return BirthdayEvents(session.Entries(), session.App().shortDateFormat, session.LanguageCode(),
                          session.Settings().DaysBefore);
}

bool ExportCalendar(const ProgramSession& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc)
{
    const std::string& code = session.LanguageCode();
    const CalendarExport calendar = SessionCalendar(session);
    std::string error;
    if (!WriteCalendarFile(file, calendar, nowUtc, code, OwnFilePlacesOf(session), error)) {
        dialogs.ShowMessage(error);
        return false;
    }
    std::string report = std::to_string(calendar.events.size()) +
                         EnNl(code, " birthdays exported to ", " verjaardagen geëxporteerd naar ") +
                         file;
    for (const std::string& unreadable : calendar.unreadable)
        report += "\n" + unreadable;
    dialogs.ShowMessage(report);
    return true;
}

bool KeepCalendarFile(const ProgramSession& session, UserDialogs& dialogs, long long nowUtc)
{
    const std::string& file = session.Settings().CalendarFile;
    if (file.empty())
        return true;
    const std::string& code = session.LanguageCode();
    std::string error;
    if (WriteCalendarFile(file, SessionCalendar(session), nowUtc, code, OwnFilePlacesOf(session),
                          error))
        return true;
    dialogs.ShowError(EnNl(code,
                           "The birthday list was saved, but the calendar file could not be "
                           "brought up to date.\r",
                           "De verjaardagslijst is bewaard, maar het kalenderbestand kon niet "
                           "worden bijgewerkt.\r") +
                          error,
                      MainCaption(code));
    return false;
}

} // namespace natalium
