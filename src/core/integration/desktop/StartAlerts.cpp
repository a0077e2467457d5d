#include "core/integration/desktop/StartAlerts.h"

#include "core/app/AppState.h"
#include "core/support/Language.h"

namespace natalium {

std::vector<std::string> TodaySentences(const std::vector<ReminderLine>& view)
{
    std::vector<std::string> sentences;
    // A line without a colour of its own has the colour of the line before, as in the window.
    std::optional<TextColour> current;
    for (const ReminderLine& line : view) {
        if (line.colour)
            current = line.colour;
        if (current && *current == kTodayText)
            sentences.push_back(line.text);
    }
    return sentences;
}

void StartAlerts::ViewShown(const std::vector<ReminderLine>& view, const TSettings& settings,
                            bool autoMode, DesktopAlerts& desktop)
{
    if (done_)
        return;
    done_ = true;
    const std::vector<std::string> today = TodaySentences(view);
    if (today.empty())
        return;
    if (settings.SoundOn)
        desktop.PlayMessageSound();
    if (autoMode && settings.NotifyOn) {
        std::string body;
        for (const std::string& sentence : today) {
            if (!body.empty())
                body += '\n';
            body += sentence;
        }
        desktop.Notify(std::string(kProductName) +
                           EnNl(settings.LanguageCode, " - Birthdays today", " - Jarig vandaag"),
                       body);
    }
}

} // namespace natalium
