#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace natalium {

namespace {
constexpr char kActivate[] = "activate\n";
}

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), name_(std::move(name))
{
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
    if (lock_)
        lock_->unlock();
}

QString SingleInstance::DefaultFolder()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    // No runtime folder: a folder of our own in /tmp, readable by this user alone.
    const QString fallback =
        QDir::tempPath() + QStringLiteral("/natalium-") + QString::number(getuid());
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return fallback;
}

bool SingleInstance::Claim()
{
    const QString base = folder_ + QLatin1Char('/') + name_;
    lock_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // A lock whose process is gone is stale at once, whatever its age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        const QString socketPath = base + QStringLiteral(".socket");
        QLocalServer::removeServer(socketPath); // left behind by a killed instance
        if (server_->listen(socketPath)) {
            connect(server_.get(), &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket* peer = server_->nextPendingConnection()) {
                    connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                        if (peer->readAll().contains("activate"))
                            emit activationRequested();
                        peer->disconnectFromServer();
                    });
                    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                }
            });
        }
        return true;
    }
    NotifyRunningInstance();
    return false;
}

bool SingleInstance::NotifyRunningInstance() const
{
    // The running instance may still be starting up; give its socket a few seconds to appear.
    const QString socketPath = folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(kActivate);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace natalium
