#include "core/app/TextMode.h"

#include "core/app/ConsoleDialogs.h"
#include "core/app/ProgramSession.h"

#include <string>

namespace natalium {

namespace {

std::string AnsiColour(const TextColour& colour)
{
    // Nearest of the terminal's basic colours keeps the view readable on any background.
    if (colour == kPastText)
        return "\x1b[34m";
    if (colour == kTodayText)
        return "\x1b[31m";
    if (colour == kComingText)
        return "\x1b[32m";
    return "\x1b[38;2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
           std::to_string(colour.blue) + "m";
}

} // namespace

int RunTextMode(ProgramSession& session, const SettingsEnvironment& environment,
                const TextModeOptions& options, std::ostream& out, std::ostream& errors)
{
    ConsoleDialogs dialogs(errors);
    session.ApplyStartupSettings(environment);
    session.ShowRemindersOnly();
    switch (session.RunStartupWork(dialogs)) {
    case StartupOutcome::EndProgram:
        return session.StartupRead().unreadable ? 1 : 0;
    case StartupOutcome::Failed:
        errors << "natalium: the reminders could not be shown\n";
        return 1;
    case StartupOutcome::Shown:
        break;
    }
    if (!options.note.empty())
        errors << options.note << '\n';
    // A line without a colour of its own keeps the one before, as in the window.
    std::string current;
    for (const ReminderLine& line : session.View()) {
        if (options.colour && line.colour)
            current = AnsiColour(*line.colour);
        if (options.colour && !current.empty())
            out << current << line.text << "\x1b[0m\n";
        else
            out << line.text << '\n';
    }
    out.flush();
    // The reminders shown are not the whole list: a script must not take them for it.
    const ReadOutcome& read = session.StartupRead();
    return out.good() && !read.unreadable && read.unreadableDates == 0 ? 0 : 1;
}

} // namespace natalium
