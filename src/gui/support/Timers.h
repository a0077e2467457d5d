#pragma once
// The repeating timers that windows run, made by a source that a window is given, so that the
// time between ticks can be driven by hand where nobody should wait for it.
#include <functional>
#include <memory>

class QObject;

namespace natalium {

class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    // Calls the timeout every `milliseconds` from the event loop until stopped.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

// Makes a stopped timer that belongs to `owner` and calls `timeout` at every tick.
using TimerSource =
    std::function<std::unique_ptr<RepeatingTimer>(QObject& owner, std::function<void()> timeout)>;

// Timers of the event loop's clock.
TimerSource QtTimerSource();

} // namespace natalium
