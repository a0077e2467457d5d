#pragma once
// One running Natalium per user. The first instance holds the instance lock
// (platform/InstanceLock.h) and listens on a local socket; a later start finds the lock taken,
// asks the running one to come to the front and ends. It hands over the activation token the
// desktop gave it, as only with that may the running one take the focus on Wayland. A start
// that finds the lock held by an import (which listens nowhere) waits for it to end and then
// shows the list as the import saved it: a log-on start must not miss the day's reminders.
//
// The request is a line "activate", optionally followed by "token <activation token>"; the
// running instance acts on it when the later start closes the connection. An instance of an
// older version looks for "activate" only and raises itself without the token.
#include "platform/InstanceLock.h"

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace natalium {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` separates independent instances (tests use their own); folder holds the lock.
    explicit SingleInstance(QString folder = DefaultFolder(),
                            QString name = QStringLiteral("natalium"), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        Claimed,    // this process is now the one instance
        HandedOver, // another runs; it was asked to restore and raise itself
        Busy,       // the lock stayed held by a run that answers no request past the wait;
                    // this was said on standard error, and the start shows nothing
    };

    // Claimed, or HandedOver with `activationToken` (may be empty) to a window that runs. A
    // holder that answers no request (an import from the command line, which ends by itself)
    // is waited for, up to SetBusyWait, and its list is then read as it saved it.
    Outcome Claim(const QByteArray& activationToken = {});

    // How long Claim waits for a holder that answers no request (two minutes unless set).
    void SetBusyWait(int milliseconds) { busyWaitMilliseconds_ = milliseconds; }

    // The per-user folder for the lock and socket (InstanceFolder).
    static QString DefaultFolder();

signals:
    // A later start asked this instance to show itself; `activationToken` is the one it got
    // from the desktop, empty when it got none (or is of an older version).
    void activationRequested(const QByteArray& activationToken);

private:
    bool NotifyRunningInstance(const QByteArray& activationToken) const;
    void SayBusy(const std::string& lockPath) const;

    QString folder_;
    QString name_;
    int busyWaitMilliseconds_ = 120000;
    InstanceLock lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace natalium
