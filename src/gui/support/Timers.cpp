/*
 * Backs RepeatingTimer with a QTimer parented to the given owner, so Qt deletes the QTimer
 * together with the owner; the timeout is connected with the owner as context, so it no longer
 * runs once the owner is destroyed.
 */
#include "gui/support/Timers.h"

#include <QTimer>

namespace natalium {

namespace {

class QtRepeatingTimer : public RepeatingTimer {
public:
    QtRepeatingTimer(QObject& owner, std::function<void()> timeout) : timer_(new QTimer(&owner))
    {
        QObject::connect(timer_, &QTimer::timeout, &owner, std::move(timeout));
    }
    void Start(int milliseconds) override { timer_->start(milliseconds); }
    void Stop() override { timer_->stop(); }
    bool Active() const override { return timer_->isActive(); }

private:
    QTimer* timer_; // owned by the owner, which outlives this
};

} // namespace

TimerSource QtTimerSource()
{
    return [](QObject& owner, std::function<void()> timeout) -> std::unique_ptr<RepeatingTimer> {
        return std::make_unique<QtRepeatingTimer>(owner, std::move(timeout));
    };
}

} // namespace natalium
