#pragma once
// A check that something did not happen must look after the moment it would have happened, or
// it passes whatever the code does. What a click, a key or a showing sets off later runs from
// the event loop (a queued slot, a zero timer); a zero timer queued after them runs after them.
#include <QObject>
#include <QTest>
#include <QTimer>

namespace natalium::test {

// Returns once everything queued before the call has run. False when the event loop did not get
// to it within five seconds (a modal loop that never ends).
[[nodiscard]] inline bool DeliverQueuedEvents()
{
    bool delivered = false;
    QObject context; // nothing is left queued that points at this frame
    QTimer::singleShot(0, &context, [&delivered] { delivered = true; });
    return QTest::qWaitFor([&delivered] { return delivered; });
}

} // namespace natalium::test
