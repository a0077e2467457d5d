#include "gui/app/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <string>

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
}

QString SingleInstance::DefaultFolder()
{
    return QFile::decodeName(InstanceFolder().c_str());
}

bool SingleInstance::Claim()
{
    const QString base = folder_ + QLatin1Char('/') + name_;
    const std::string lockPath = QFile::encodeName(base + QStringLiteral(".lock")).toStdString();
    InstanceLock::Result result = lock_.TryTake(lockPath);
    if (result == InstanceLock::Result::HeldElsewhere) {
        if (NotifyRunningInstance())
            return false;
        // Nobody listens: the holder is no window but an import from the command line, done
        // within moments; once it has saved, this start reads what it saved.
        result = lock_.TryTake(lockPath);
        if (result == InstanceLock::Result::HeldElsewhere)
            return false;
    }
    // Without the lock (a folder we may not write, a file system without locks) this start
    // cannot know whether another runs: it starts on its own and leaves the socket alone.
    if (result == InstanceLock::Result::Unavailable)
        return true;

    lock_.WriteProcessId();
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
