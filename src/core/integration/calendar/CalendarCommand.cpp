#include "core/integration/calendar/CalendarCommand.h"

#include "core/app/OwnFiles.h"
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarExport.h"
#include "core/support/Language.h"

namespace natalium {

bool ExportCalendar(const ProgramSession& session, UserDialogs& dialogs, const std::string& file,
                    long long nowUtc)
{
    const std::string& code = session.LanguageCode();
    const CalendarExport calendar =
        BirthdayEvents(session.Entries(), session.App().shortDateFormat, code);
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

} // namespace natalium
