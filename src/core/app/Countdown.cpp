/*
 * Keeps the countdown's running state, pause caption and tick count. PauseClick reads the state
 * back from the caption, so the caption must be in the language passed in.
 */
#include "core/app/Countdown.h"

#include "core/support/Language.h"

namespace natalium {

std::string Countdown::RunningCaption(std::string_view languageCode)
{
    return EnNl(languageCode, "Pause", "Pauze");
}

std::string Countdown::PausedCaption(std::string_view languageCode)
{
    return EnNl(languageCode, "Continue", "Ga door");
}

void Countdown::SetSeconds(int seconds)
{
    gaugeMaximum_ = 9 * seconds;
}

void Countdown::StartFromSettings(std::string_view languageCode)
{
    running_ = true;
    pauseCaption_ = RunningCaption(languageCode);
}

void Countdown::PauseClick(std::string_view languageCode)
{
    if (pauseCaption_ == RunningCaption(languageCode)) {
        pauseCaption_ = PausedCaption(languageCode);
        running_ = false;
    } else {
        pauseCaption_ = RunningCaption(languageCode);
        running_ = true;
    }
}

bool Countdown::Tick()
{
    ++ticks_; // wraps after 65535 ticks, as the 16-bit counter always did
    // With 60 seconds the maximum is 540, so the 541st tick ends the countdown. Nothing here
    // resets ticks_.
    if (ticks_ > gaugeMaximum_) {
        running_ = false;
        return true;
    }
    return false;
}

} // namespace natalium
