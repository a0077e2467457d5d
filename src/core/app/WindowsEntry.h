#pragma once
// The one function the windows module exports, looked up by name when the program loads it.

namespace natalium {

inline constexpr const char* kWindowsModuleName = "libnatalium_windows.so";
inline constexpr const char* kWindowsEntryName = "NataliumRunWindows";

// argc and argv as main received them; autoMode 0 or 1; today gives the local date as a day
// number. Returns the exit status.
using WindowsEntry = int (*)(int* argc, char** argv, int autoMode, int (*today)());

} // namespace natalium
