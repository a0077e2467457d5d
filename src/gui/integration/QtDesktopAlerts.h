#pragma once
// The desktop's notification service (freedesktop notifications over the session bus) and its
// message sound. Without either service the alerts quietly do nothing: the reminders are in the
// main window anyway.
//
// A notification's default action brings the main window up. For that the program has to be
// there when the user activates it, so a close of the main window ends the program only once
// the notifications it sent are closed (HoldEnd); until then the window is merely hidden. That
// wait ends as well when the notification service leaves the bus (its notifications went with
// it) and after a bound: a service that never reports a close must not keep a hidden program,
// which a later start or import takes for an open window, running for good.
#include "core/integration/desktop/StartAlerts.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QEventLoopLocker;
class QWidget;

namespace natalium {

class QtDesktopAlerts : public QObject, public DesktopAlerts {
    Q_OBJECT
public:
    // How long a hidden main window waits for its notifications at most.
    static constexpr std::chrono::milliseconds kDefaultWaitLimit = std::chrono::minutes(3);

    // `mainWindow` is what a notification's default action brings up.
    explicit QtDesktopAlerts(QWidget& mainWindow, QObject* parent = nullptr,
                             std::chrono::milliseconds waitLimit = kDefaultWaitLimit);
    ~QtDesktopAlerts() override;

    void PlayMessageSound() override;
    void Notify(const DesktopNotice& notice) override;

    // The program is to end: `end` runs now when no notification of ours is shown, else when
    // the last one is closed. (It also waits for the bus's answer whether there is a
    // notification service, which the bus gives at once.) A main window that is up again by
    // then, through a default action or a later start, takes the wish back: its next close
    // asks anew. The wait ends when the notification service leaves the bus, and after the
    // wait limit at the latest.
    void HoldEnd(std::function<void()> end);

private slots:
    void OnActivationToken(uint id, const QString& token);
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);
    void OnServiceOwnerChanged(const QString& service, const QString& oldOwner,
                               const QString& newOwner);

private:
    // The bus told whether a notification service is there (or can be started).
    void Answered(bool serviceThere, const DesktopNotice& notice);
    void Send(const DesktopNotice& notice);
    // Keeps the program running while it waits for the bus or shows notifications, and ends it
    // when it was to end and waits no more.
    void UpdateHold();

    QWidget& mainWindow_;
    std::function<void()> pendingEnd_;
    int busQuestions_ = 0;     // whether a notification service is there: asked, not answered
    QSet<uint> shown_;         // ids of our notifications the service still shows
    int awaitedIds_ = 0;       // notifications sent whose id has not come back yet
    QSet<uint> closedUnknown_; // closed while ids were awaited: perhaps ours
    QHash<uint, QByteArray> tokens_;
    // Keeps the program from ending with its last window while a notification is shown.
    std::unique_ptr<QEventLoopLocker> keepRunning_;
    bool listening_ = false;
    // Who owns the notification service's name changed: ids from before mean nothing now.
    unsigned serviceGeneration_ = 0;
    QTimer waitLimit_; // runs while the program waits hidden for its notifications
};

} // namespace natalium
