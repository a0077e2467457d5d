#pragma once

namespace natalium {

// The windowed program: one instance per user, the windows created once, the event loop.
// `today` reads the local clock as a day number. Returns the exit status.
int RunMainProgram(int& argc, char** argv, bool autoMode, int (*today)());

// Names the application to the desktop: the desktop file (and so the Wayland app id and the X11
// window class) "natalium", and the window icon of that name from the icon theme, else the
// program's own.
void SetApplicationIdentity();

} // namespace natalium
