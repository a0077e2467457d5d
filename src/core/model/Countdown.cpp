/*
 * Implements the countdown's state changes. Every setter of the running state, caption or maximum
 * ends in Changed, which calls onChange_ when one is set. Suspend, Resume and a final Tick go
 * through SetRunning, so they notify too.
 */
#include "core/model/Countdown.h"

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

void Countdown::Changed() const
{
    if (onChange_)
        onChange_();
}

void Countdown::SetSeconds(int seconds)
{
    // With 60 seconds the maximum is 540 ticks.
    gaugeMaximum_ = 9 * seconds;
    Changed();
}

void Countdown::SetRunning(bool running)
{
    running_ = running;
    Changed();
}

Countdown::Suspension Countdown::Suspend()
{
    // The state is recorded before stopping, so Resume can restore it.
    const Suspension found{running_};
    SetRunning(false);
    return found;
}

void Countdown::Resume(const Suspension& suspension)
{
    SetRunning(suspension.wasRunning);
}

void Countdown::SetPauseCaption(std::string caption)
{
    pauseCaption_ = std::move(caption);
    Changed();
}

void Countdown::StartFromSettings(std::string_view languageCode)
{
    // The fields are set directly, so only one notification follows.
    running_ = true;
    pauseCaption_ = RunningCaption(languageCode);
    Changed();
}

void Countdown::PauseClick(std::string_view languageCode)
{
    // The caption is compared in the current language. An empty caption, or one in the other
    // language, therefore counts as paused, and the click starts the countdown.
    if (pauseCaption_ == RunningCaption(languageCode)) {
        pauseCaption_ = PausedCaption(languageCode);
        running_ = false;
    } else {
        pauseCaption_ = RunningCaption(languageCode);
        running_ = true;
    }
    Changed();
}

bool Countdown::Tick()
{
    ++ticks_; // wraps after 65535 ticks, as the 16-bit counter always did
    if (ticks_ > gaugeMaximum_) {
        SetRunning(false);
        return true;
    }
    return false;
}

} // namespace natalium
