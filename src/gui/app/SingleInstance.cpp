#include "gui/app/SingleInstance.h"

#include "core/support/Language.h"
#include "platform/SystemInfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>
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

SingleInstance::Outcome SingleInstance::Claim(const QByteArray& activationToken)
{
    const QString base = folder_ + QLatin1Char('/') + name_;
    const std::string lockPath = QFile::encodeName(base + QStringLiteral(".lock")).toStdString();
    InstanceLock::Result result = lock_.TryTake(lockPath);
    if (result == InstanceLock::Result::HeldElsewhere) {
        // A window that runs answers on its socket (one that is starting up does within
        // moments). A holder that never answers is an import from the command line, done by
        // itself; once it has saved, this start reads what it saved.
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (NotifyRunningInstance(activationToken))
                return Outcome::HandedOver;
            result = lock_.TryTake(lockPath);
            if (result != InstanceLock::Result::HeldElsewhere)
                break;
            if (clock.elapsed() >= busyWaitMilliseconds_) {
                SayBusy(lockPath);
                return Outcome::Busy;
            }
            QThread::msleep(100);
        }
    }
    // Without the lock (a folder we may not write, a file system without locks) this start
    // cannot know whether another runs: it starts on its own and leaves the socket alone.
    if (result == InstanceLock::Result::Unavailable)
        return Outcome::Claimed;

    lock_.WriteHolder("window");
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
    return Outcome::Claimed;
}

void SingleInstance::SayBusy(const std::string& lockPath) const
{
    const std::string language = SystemLanguageCode();
    const std::string seconds = std::to_string(busyWaitMilliseconds_ / 1000);
    const bool import = InstanceLock::HolderRole(lockPath) == "import";
    const std::string text =
        import ? EnNl(language,
                      "natalium: an import into the birthday list is still busy after " + seconds +
                          " seconds; the reminders are not shown. Start Natalium again once it "
                          "has ended.",
                      "natalium: een import in de verjaardagslijst is na " + seconds +
                          " seconden nog bezig; de herinneringen worden niet getoond. Start "
                          "Natalium opnieuw als die klaar is.")
               : EnNl(language,
                      "natalium: another Natalium holds " + lockPath +
                          " but does not answer, also after " + seconds +
                          " seconds; the reminders are not shown.",
                      "natalium: een andere Natalium houdt " + lockPath +
                          " vast maar antwoordt niet, ook na " + seconds +
                          " seconden; de herinneringen worden niet getoond.");
    std::fprintf(stderr, "%s\n", text.c_str());
}

bool SingleInstance::NotifyRunningInstance(const QByteArray& activationToken) const
{
    const QString socketPath = folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket");
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(Request(activationToken));
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace natalium
