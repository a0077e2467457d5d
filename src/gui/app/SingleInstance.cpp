#include "gui/app/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <memory>
#include <string>

namespace natalium {

namespace {

constexpr char kActivate[] = "activate";
constexpr char kToken[] = "token ";
// A request is a few short lines; anything longer is not one of ours.
constexpr qsizetype kMaxRequest = 4096;

// Tokens are opaque printable text without blanks (the protocol passes them as strings).
bool IsToken(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 1024)
        return false;
    for (const char c : text)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

QByteArray Request(const QByteArray& activationToken)
{
    QByteArray request = QByteArray(kActivate) + '\n';
    if (IsToken(activationToken))
        request += kToken + activationToken + '\n';
    return request;
}

// True for a request to show the window; `activationToken` gets its token, if it has one.
bool ParseRequest(const QByteArray& request, QByteArray& activationToken)
{
    bool activate = false;
    activationToken.clear();
    for (const QByteArray& line : request.split('\n')) {
        if (line.trimmed() == kActivate)
            activate = true;
        else if (line.startsWith(kToken) &&
                 IsToken(line.mid(qsizetype(sizeof kToken) - 1).trimmed()))
            activationToken = line.mid(qsizetype(sizeof kToken) - 1).trimmed();
    }
    return activate;
}

} // namespace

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

bool SingleInstance::Claim(const QByteArray& activationToken)
{
    const QString base = folder_ + QLatin1Char('/') + name_;
    const std::string lockPath = QFile::encodeName(base + QStringLiteral(".lock")).toStdString();
    InstanceLock::Result result = lock_.TryTake(lockPath);
    if (result == InstanceLock::Result::HeldElsewhere) {
        if (NotifyRunningInstance(activationToken))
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
                // The request is complete when the later start hangs up.
                auto request = std::make_shared<QByteArray>();
                // Past the size of any request, what comes is read and dropped.
                connect(peer, &QLocalSocket::readyRead, this, [peer, request] {
                    const QByteArray chunk = peer->readAll();
                    if (request->size() <= kMaxRequest)
                        *request += chunk;
                });
                connect(peer, &QLocalSocket::disconnected, this, [this, peer, request] {
                    peer->deleteLater();
                    QByteArray token;
                    if (request->size() <= kMaxRequest && ParseRequest(*request, token))
                        emit activationRequested(token);
                });
            }
        });
    }
    return true;
}

bool SingleInstance::NotifyRunningInstance(const QByteArray& activationToken) const
{
    // The running instance may still be starting up; give its socket a few seconds to appear.
    const QString socketPath = folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(Request(activationToken));
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace natalium
