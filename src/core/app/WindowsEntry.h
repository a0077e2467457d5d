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
// The module links a copy of the core of its own (loaded RTLD_LOCAL, its symbols kept inside),
// so the session made by the program's copy is used by the module's: it holds because both come
// from the one build, and because the core keeps nothing in statics that the two copies would
// have to share (constants, the answer of a probe of /proc, the services module's table, which
// the two load once between them, a generator of temporary names seeded on its own, and caches
// keyed by what they hold). A static added to the core must stay of that kind.
using WindowsEntry = int (*)(int* argc, char** argv, int autoMode, int (*today)(),
                             ProgramSession* session);

// The layout of the core this copy was built with (a digest of its headers). The program hands
// its session to the module only when the module's answer is the same: a program and a module of
// two builds (one replaced before the other in an upgrade) read a session differently, and the
// windows then read the settings, the words and the list themselves.
inline constexpr const char* kCoreLayoutName = "NataliumCoreLayout";
using CoreLayoutEntry = const char* (*)();
const char* CoreLayout();

// Writes a lists document as RTF without showing a window (the offscreen platform measures the
// text as the window does). kind 0 is the year calendar, 1 the list of all names; file "-" is
// standard output. Returns the exit status.
inline constexpr const char* kWriteListEntryName = "NataliumWriteList";
using WriteListEntry = int (*)(int* argc, char** argv, int kind, const char* file, int (*today)());

} // namespace natalium
