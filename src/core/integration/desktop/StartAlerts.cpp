#include "core/integration/desktop/StartAlerts.h"

#include "platform/TextHelpers.h"

#include "core/model/AppState.h"
#include "core/support/Language.h"

namespace natalium {
namespace {

std::vector<std::string> SentencesIn(const std::vector<ReminderLine>& view, TextColour colour)
{
    std::vector<std::string> sentences;
    // A line without a colour of its own has the colour of the line before, as in the window.
    std::optional<TextColour> current;
    for (const ReminderLine& line : view) {
        if (line.colour)
            current = line.colour;
        // The view pads its sentences where a word of the vocabulary is empty; a notification
        // shows them as text, without the padding.
        if (current && *current == colour)
            sentences.emplace_back(TrimBlanksAndTabs(line.text));
    }
    return sentences;
}

std::string Lines(const std::vector<std::string>& sentences)
{
    std::string body;
    for (const std::string& sentence : sentences) {
        if (!body.empty())
            body += '\n';
        body += sentence;
    }
    return body;
}

DesktopNotice Notice(const std::string& code, const char* english, const char* dutch,
                     const std::vector<std::string>& sentences)
{
    return {std::string(kProductName) + EnNl(code, english, dutch), Lines(sentences),
            EnNl(code, "Open Natalium", "Natalium openen")};
}

} // namespace

std::vector<std::string> TodaySentences(const std::vector<ReminderLine>& view)
{
    return SentencesIn(view, kTodayText);
}

std::vector<std::string> ComingSentences(const std::vector<ReminderLine>& view)
{
    return SentencesIn(view, kComingText);
}

bool ComingNoticeDue(const TSettings& settings, bool autoMode, bool anythingAhead, int today,
                     int lastNotified)
{
    return autoMode && settings.NotifyOn && settings.NotifyAhead && anythingAhead &&
           lastNotified != today;
}

void StartAlerts::ViewShown(const std::vector<ReminderLine>& view, const TSettings& settings,
                            bool autoMode, int today, const ConfigStore& store,
                            DesktopAlerts& desktop)
{
    if (done_)
        return;
    done_ = true;
    const std::vector<std::string> todays = TodaySentences(view);
    if (!todays.empty()) {
        if (settings.SoundOn)
            desktop.PlayMessageSound();
        if (autoMode && settings.NotifyOn)
            desktop.Notify(
                Notice(settings.LanguageCode, " - Birthdays today", " - Jarig vandaag", todays));
    }
    const std::vector<std::string> coming = ComingSentences(view);
    if (!ComingNoticeDue(settings, autoMode, !coming.empty(), today,
                         store.ReadInteger(kNotifiedAheadSection, kNotifiedAheadKey, 0)))
        return;
    desktop.Notify(
        Notice(settings.LanguageCode, " - Coming birthdays", " - Komende verjaardagen", coming));
    // Kept before anything else can go wrong: a later start of the same day stays quiet. A
    // failed write only means a later start may notify once more.
    std::string error;
    store.WriteInteger(kNotifiedAheadSection, kNotifiedAheadKey, today, error);
}

} // namespace natalium
