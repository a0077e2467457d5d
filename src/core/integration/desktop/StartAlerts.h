#pragma once
// What a start tells the desktop besides the window: the message sound when a birthday falls
// today, and, at a start at log-on, one desktop notification with today's sentences, which stays
// in the notification list after the window has closed.
#include "core/app/ReminderView.h"
#include "core/settings/TSettings.h"

#include <string>
#include <vector>

namespace natalium {

// The desktop's side; either may do nothing when the desktop offers no such service.
class DesktopAlerts {
public:
    virtual ~DesktopAlerts() = default;
    virtual void PlayMessageSound() = 0;
    virtual void Notify(const std::string& summary, const std::string& body) = 0;
};

// The sentences of the view that are about today (the lines in today's colour).
std::vector<std::string> TodaySentences(const std::vector<ReminderLine>& view);

class StartAlerts {
public:
    // Called whenever the reminder view has been built; acts at the first call with a view
    // only, so later rebuilds (the date watch, edits) never sound or notify again.
    void ViewShown(const std::vector<ReminderLine>& view, const TSettings& settings, bool autoMode,
                   DesktopAlerts& desktop);

private:
    bool done_ = false;
};

} // namespace natalium
