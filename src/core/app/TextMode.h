#pragma once
// The reminders as text: the same start-up work as the main window's first paint, with every
// message on standard error and the reminder view on standard output, one line per reminder.
#include <ostream>
#include <string>

namespace natalium {

class ProgramSession;
struct SettingsEnvironment;

struct TextModeOptions {
    bool colour = false; // ANSI colours; only when standard output is a terminal
    // Written to the error stream just before the view, only when a view is printed (an
    // automatic start with nothing due stays silent).
    std::string note;
};

// Returns the exit status: 0 when the view was printed (or, in automatic mode, when nothing
// was due and nothing was printed), 1 when it could not be built or does not cover the whole
// list (the data file could not be read).
int RunTextMode(ProgramSession& session, const SettingsEnvironment& environment,
                const TextModeOptions& options, std::ostream& out, std::ostream& errors);

} // namespace natalium
