#pragma once
// The auto-close countdown of the main window: 100 ms ticks counted against a maximum of nine
// ticks per configured second. The caption of the pause button tells whether it runs; the tick
// count only grows, so a paused or interrupted countdown continues where it stopped.
#include <cstdint>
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
    void SetRunning(bool running) { running_ = running; }

    // The settings were applied with the timer on: run, and show the running word.
    void StartFromSettings(std::string_view languageCode);

    const std::string& PauseCaption() const { return pauseCaption_; }
    void SetPauseCaption(std::string caption) { pauseCaption_ = std::move(caption); }

    // Pause button: toggles by its caption, as the user sees it.
    void PauseClick(std::string_view languageCode);

    // One 100 ms tick. Returns true when the ticks passed the maximum: the timer is then
    // stopped and the window must make a close request.
    bool Tick();

    std::uint16_t Ticks() const { return ticks_; }

private:
    bool running_ = false;
    int gaugeMaximum_ = 9 * 60;
    std::uint16_t ticks_ = 0;
    std::string pauseCaption_;
};

} // namespace natalium
