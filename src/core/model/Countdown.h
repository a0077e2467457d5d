#pragma once
// The auto-close countdown of the main window: 100 ms ticks counted against a maximum of nine
// ticks per configured second. The caption of the pause button tells whether it runs; the tick
// count only grows, so a paused or interrupted countdown continues where it stopped.
//
// Commands stop it while their window is open with Suspend and end the stop with Resume, which
// runs it again exactly when it ran at the matching Suspend. Suspensions nest: a pop-up menu
// and the command chosen from it each keep their own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace natalium {

class Countdown {
public:
    static std::string RunningCaption(std::string_view languageCode);
    static std::string PausedCaption(std::string_view languageCode);

    // Seconds of the countdown (1..255 in the settings); the gauge maximum is 9 x seconds.
    void SetSeconds(int seconds);
    int GaugeMaximum() const { return gaugeMaximum_; }

    // Whether the 100 ms timer is enabled.
    bool Running() const { return running_; }
    void SetRunning(bool running);

    // What a command found when it stopped the countdown.
    struct Suspension {
        bool wasRunning = false;
    };
    Suspension Suspend();
    void Resume(const Suspension& suspension);

    // The settings were applied with the timer on: run, and show the running word.
    void StartFromSettings(std::string_view languageCode);

    const std::string& PauseCaption() const { return pauseCaption_; }
    void SetPauseCaption(std::string caption);

    // Pause button: toggles by its caption, as the user sees it.
    void PauseClick(std::string_view languageCode);

    // One 100 ms tick. Returns true when the ticks passed the maximum: the timer is then
    // stopped and the window must make a close request.
    bool Tick();

    std::uint16_t Ticks() const { return ticks_; }

    // Called after every change of the running state, the caption or the maximum, so that the
    // window showing the countdown follows whoever changed it.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void Changed() const;

    bool running_ = false;
    int gaugeMaximum_ = 9 * 60;
    std::uint16_t ticks_ = 0;
    std::string pauseCaption_;
    std::function<void()> onChange_;
};

} // namespace natalium
