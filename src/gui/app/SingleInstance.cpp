#include "gui/app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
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
    if (lockFd_ >= 0)
        ::close(lockFd_); // releases the lock; the file stays for the next start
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
    // flock rather than a lock file that has to be written, synced and checked for staleness:
    // taking it costs no disk write at start-up.
    lockFd_ = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            NotifyRunningInstance();
            return false;
        }
        // A file system without locks must not keep the program from starting. Without the
        // lock this start cannot know whether another runs, so it leaves the socket alone.
        return true;
    }
    // A folder we may not write: the same, the program starts on its own.
    if (lockFd_ < 0)
        return true;

    // The holder's process id, for whoever looks; nothing depends on it being on disk.
    const std::string pid = std::to_string(::getpid()) + '\n';
    if (::ftruncate(lockFd_, 0) == 0) {
        const ssize_t written = ::pwrite(lockFd_, pid.data(), pid.size(), 0);
        static_cast<void>(written);
    }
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
