#pragma once
// One running Natalium per user. The first instance holds a lock file and listens on a local
// socket; a later start finds the lock taken, asks the running one to come to the front and
// ends. The lock is a kernel lock on the file: it ends with its holder however that ends, so a
// killed instance leaves nothing that blocks the next start.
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
    // been asked to restore and raise itself.
    bool Claim();

    // The per-user folder for the lock and socket: $XDG_RUNTIME_DIR, else a private folder in
    // the temporary folder.
    static QString DefaultFolder();

signals:
    // A later start asked this instance to show itself.
    void activationRequested();

private:
    bool NotifyRunningInstance() const;

    QString folder_;
    QString name_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace natalium
