#pragma once
// The desktop's own choice of application for a document, a web page or a mail link, through
// the freedesktop.org tools (xdg-utils). They are started directly, never through a shell, so
// no address can be read as a command.
#include <functional>
#include <string>

namespace natalium {

// Opens `target` (an address or a file path) with the user's preferred application:
// `xdg-open target`. True when xdg-open reported success, or was still busy after
// `waitMilliseconds` (some desktops keep it until the application ends). False when it could not
// be started or reported a failure. `idle`, when given, is called about every 10 ms while
// waiting, so that a window stays responsive.
bool XdgOpen(const std::string& target, int waitMilliseconds = 5000,
             const std::function<void()>& idle = {});

// The desktop file of the default application for `mimeType`, such as
// "x-scheme-handler/mailto": `xdg-mime query default mimeType`, trimmed; empty when none is
// registered or xdg-mime is missing.
std::string XdgMimeDefault(const std::string& mimeType);

} // namespace natalium
