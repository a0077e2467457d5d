#pragma once
// Answering modal windows in window tests the way a user does: a step runs once the window is
// on screen inside its modal loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace natalium::test {

// Runs `whileShown` as soon as `dialog` is on screen inside its modal loop.
inline void WhenShown(QWidget& dialog, std::function<void()> whileShown)
{
    auto* poll = new QTimer(&dialog);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &dialog, [poll, &dialog, whileShown] {
        if (!dialog.isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        whileShown();
    });
    poll->start();
}

// Runs `step` once the active modal window is one of type Window and on screen.
template <typename Window> void WhenModal(std::function<void(Window&)> step)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, step] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(*window);
    });
    poll->start();
}

} // namespace natalium::test
