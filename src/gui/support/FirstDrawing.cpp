#include "gui/support/FirstDrawing.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace natalium {

namespace {

// Waits on the window system's first expose of one window, then queues the work, so that it
// runs after the widgets have drawn themselves for that expose.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWidget& window, QWindow& handle, std::function<void()> work)
        : QObject(&handle), window_(&window), work_(std::move(work))
    {
        handle.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            if (window_ != nullptr)
                QTimer::singleShot(0, window_, std::move(work_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> work_;
};

} // namespace

void AfterFirstDrawing(QWidget& window, std::function<void()> work)
{
    QWindow* handle = window.window()->windowHandle();
    if (handle == nullptr || handle->isExposed()) {
        QTimer::singleShot(0, &window, std::move(work));
        return;
    }
    new ExposeWatch(window, *handle, std::move(work));
}

} // namespace natalium
