#pragma once

#include "core/app/ProgramSession.h"

#include <memory>

namespace natalium {

// The windowed program: one instance per user, the windows created once, the event loop.
// `today` reads the local clock as a day number. `started`, when given, is the session of the
// check an automatic start made before the windows (ProgramSession::NothingDueQuietly): the
// windows go on with it rather than reading the settings, the words and the list again.
// Returns the exit status.
int RunMainProgram(int& argc, char** argv, bool autoMode, int (*today)(),
                   std::unique_ptr<ProgramSession> started = nullptr);

// Names the application to the desktop: the desktop file (and so the Wayland app id and the X11
// window class) "natalium", and the window icon of that name from the icon theme, else the
// program's own.
void SetApplicationIdentity();

} // namespace natalium
