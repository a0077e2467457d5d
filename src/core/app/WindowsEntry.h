#pragma once
// The one function the windows module exports, looked up by name when the program loads it.

namespace natalium {

class ProgramSession;

inline constexpr const char* kWindowsModuleName = "libnatalium_windows.so";
inline constexpr const char* kWindowsEntryName = "NataliumRunWindows";

// argc and argv as main received them; autoMode 0 or 1; today gives the local date as a day
// number; session, when not null, is the session the check of an automatic start read the
// settings, the words and the list into (ContinueWithWholeList), which the windows take over and
// delete at the end. Returns the exit status.
using WindowsEntry = int (*)(int* argc, char** argv, int autoMode, int (*today)(),
                             ProgramSession* session);

// Writes a lists document as RTF without showing a window (the offscreen platform measures the
// text as the window does). kind 0 is the year calendar, 1 the list of all names; file "-" is
// standard output. Returns the exit status.
inline constexpr const char* kWriteListEntryName = "NataliumWriteList";
using WriteListEntry = int (*)(int* argc, char** argv, int kind, const char* file, int (*today)());

} // namespace natalium
