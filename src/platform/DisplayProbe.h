#pragma once
// Whether the display that the environment names can be reached, asked before the window
// libraries are loaded: a DISPLAY or WAYLAND_DISPLAY that leads nowhere would otherwise end the
// program inside Qt, with no reminder shown, and one that accepts a connection but never
// answers would keep it waiting inside Qt for good.
#include <string>
#include <vector>

namespace natalium {

// How long a display may take to answer before the probe takes it for unreachable. A desktop's
// server answers in milliseconds.
inline constexpr int kDisplayProbeLimitMs = 2000;

// True when an X server accepts a connection to `display` (as DISPLAY gives it; empty means
// none), answers it within `limitMs` and has the screen the name asks for (":0.1" is screen 1).
// The X client library is loaded only for this question, so a start without windows does not
// load it; when it is missing no window could be shown on X either, and the answer is false.
bool CanConnectX11(const std::string& display, int limitMs = kDisplayProbeLimitMs);

// True when a Wayland compositor listens on the socket `display` names (as WAYLAND_DISPLAY
// gives it: a name in `runtimeFolder`, or an absolute path) and answers a round trip within
// `limitMs`.
bool CanConnectWayland(const std::string& display, const std::string& runtimeFolder,
                       int limitMs = kDisplayProbeLimitMs);

// True when one of the folders (Qt plugin folders) holds a platform plugin whose file name
// starts with `prefix` ("libqwayland" for Wayland) in its "platforms" folder.
bool HasPlatformPlugin(const std::vector<std::string>& pluginFolders, const std::string& prefix);

} // namespace natalium
