#pragma once
// One running Natalium per user. The first instance holds the instance lock
// (platform/InstanceLock.h) and listens on a local socket; a later start finds the lock taken,
// asks the running one to come to the front and ends. It hands over the activation token the
// desktop gave it, as only with that may the running one take the focus on Wayland.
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

namespace natalium {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` separates independent instances (tests use their own); folder holds the lock.
    explicit SingleInstance(QString folder = DefaultFolder(),
                            QString name = QStringLiteral("natalium"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one instance. False when another runs; it has then
    // been asked to restore and raise itself, with `activationToken` (may be empty). A holder that
    // answers no request (an import from the command line, which ends by itself) is waited for a
    // few seconds.
    bool Claim(const QByteArray& activationToken = {});

    // The per-user folder for the lock and socket (InstanceFolder).
    static QString DefaultFolder();

signals:
    // A later start asked this instance to show itself; `activationToken` is the one it got
    // from the desktop, empty when it got none (or is of an older version).
    void activationRequested(const QByteArray& activationToken);

private:
    bool NotifyRunningInstance(const QByteArray& activationToken) const;

    QString folder_;
    QString name_;
    InstanceLock lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace natalium
