#pragma once
// Timers for a window under test that tick only when the test says so: no test waits for the
// real time between ticks.
#include "gui/support/Timers.h"

#include <memory>
#include <vector>

namespace natalium::test {

class ManualTimers {
public:
    struct Timer {
        std::function<void()> timeout;
        int interval = 0;
        bool active = false;
        int starts = 0; // a start of a running timer begins its time anew
    };

    TimerSource Source()
    {
        return [this](QObject&, std::function<void()> timeout) {
            timers_.push_back(std::make_shared<Timer>());
            timers_.back()->timeout = std::move(timeout);
            return std::make_unique<Handle>(timers_.back());
        };
    }

    // One tick of every running timer, as the event loop would give it.
    void Tick()
    {
        for (const std::shared_ptr<Timer>& timer : std::vector(timers_))
            if (timer->active)
                timer->timeout();
    }

    bool AnyActive() const
    {
        for (const std::shared_ptr<Timer>& timer : timers_)
            if (timer->active)
                return true;
        return false;
    }

    int Starts() const
    {
        int starts = 0;
        for (const std::shared_ptr<Timer>& timer : timers_)
            starts += timer->starts;
        return starts;
    }

    // The interval of the running timer (0 when none runs).
    int ActiveInterval() const
    {
        for (const std::shared_ptr<Timer>& timer : timers_)
            if (timer->active)
                return timer->interval;
        return 0;
    }

private:
    class Handle : public RepeatingTimer {
    public:
        explicit Handle(std::shared_ptr<Timer> timer) : timer_(std::move(timer)) {}
        ~Handle() override { timer_->active = false; }
        void Start(int milliseconds) override
        {
            timer_->interval = milliseconds;
            timer_->active = true;
            ++timer_->starts;
        }
        void Stop() override { timer_->active = false; }
        bool Active() const override { return timer_->active; }

    private:
        std::shared_ptr<Timer> timer_;
    };

    std::vector<std::shared_ptr<Timer>> timers_;
};

} // namespace natalium::test
