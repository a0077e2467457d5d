#pragma once
// What a start tells the desktop besides the window: the message sound when a birthday falls
// today, and, at a start at log-on, a desktop notification with today's sentences, which stays
// in the notification list after the window has closed. With the option for coming birthdays,
// the first such start of a day also notifies the birthdays ahead, so there is time to act.
#include "core/model/ReminderView.h"
#include "core/settings/TSettings.h"
#include "platform/ConfigStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// One desktop notification. Activating it (its default action) brings the main window up;
// `openLabel` is that action's name where the desktop shows one.
struct DesktopNotice {
    std::string summary;
    std::string body;
    std::string openLabel;
};

// The desktop's side; either may do nothing when the desktop offers no such service.
class DesktopAlerts {
public:
    virtual ~DesktopAlerts() = default;
    virtual void PlayMessageSound() = 0;
    virtual void Notify(const DesktopNotice& notice) = 0;
};

// The sentences of the view that are about today (the lines in today's colour).
std::vector<std::string> TodaySentences(const std::vector<ReminderLine>& view);
// The sentences of the view about the days ahead (the lines in the coming colour).
std::vector<std::string> ComingSentences(const std::vector<ReminderLine>& view);

// Where the day of the last notification of coming birthdays is kept, as a day number.
inline constexpr std::string_view kNotifiedAheadSection = "Defaults";
inline constexpr std::string_view kNotifiedAheadKey = "NotifiedAhead";

// Whether a start notifies the coming birthdays: only a start at log-on with both notification
// options on, something ahead, and not yet on `today` (`lastNotified` is the day kept above, 0
// when none is).
bool ComingNoticeDue(const TSettings& settings, bool autoMode, bool anythingAhead, int today,
                     int lastNotified);

class StartAlerts {
public:
    // Called whenever the reminder view has been built; acts at the first call with a view
    // only, so later rebuilds (the date watch, edits) never sound or notify again. `store`
    // keeps the day of the notification of coming birthdays across starts.
    void ViewShown(const std::vector<ReminderLine>& view, const TSettings& settings, bool autoMode,
                   int today, const ConfigStore& store, DesktopAlerts& desktop);

private:
    bool done_ = false;
};

} // namespace natalium
