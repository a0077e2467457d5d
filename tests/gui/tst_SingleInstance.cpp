// One instance per user: a later start hands the running one the activation token the desktop
// gave it, over the instance socket; a request from an older version (no token) and requests
// with a token that is no token still raise the window, anything else does not. A start that
// finds the lock held by an import waits for it to end, and says so when it waited in vain.
#include "gui/app/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <thread>

using namespace natalium;

namespace {

// Sends `request` to the instance listening in `folder` as a later start would, and hangs up.
void Send(const QString& folder, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(folder + QStringLiteral("/natalium.socket"));
    QVERIFY(socket.waitForConnected(2000));
    if (!request.isEmpty()) {
        socket.write(request);
        QVERIFY(socket.waitForBytesWritten(2000));
    }
    socket.disconnectFromServer();
}

} // namespace

class tst_SingleInstance : public QObject {
    Q_OBJECT

private slots:
    void laterStartHandsOverItsToken()
    {
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        QCOMPARE(running.Claim(), SingleInstance::Outcome::Claimed);
        QSignalSpy raised(&running, &SingleInstance::activationRequested);

        SingleInstance later(folder.path());
        QCOMPARE(later.Claim("gnome-shell/natalium/1234-0-host_TIME5678"),
                 SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(raised.count(), 1);
        QCOMPARE(raised.at(0).at(0).toByteArray(),
                 QByteArray("gnome-shell/natalium/1234-0-host_TIME5678"));

        // A start the desktop gave no token still raises the window.
        SingleInstance plain(folder.path());
        QCOMPARE(plain.Claim(), SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(raised.count(), 2);
        QCOMPARE(raised.at(1).at(0).toByteArray(), QByteArray());
    }

    // An import holds the lock and listens nowhere: the start waits for it and then is the
    // instance, which reads the list as the import saved it.
    void aStartWaitsForAnImportToEnd()
    {
        QTemporaryDir folder;
        const std::string lockPath =
            QFile::encodeName(folder.path()).toStdString() + "/natalium.lock";
        InstanceLock import;
        QCOMPARE(import.TryTake(lockPath), InstanceLock::Result::Taken);
        import.WriteHolder("import");
        std::thread ends([&import] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            import.Release();
        });
        SingleInstance start(folder.path());
        const SingleInstance::Outcome outcome = start.Claim();
        ends.join();
        QCOMPARE(outcome, SingleInstance::Outcome::Claimed);
        QCOMPARE(InstanceLock::HolderRole(lockPath), std::string("window"));
    }

    // An import that outlasts the wait: the start gives up with a non-zero outcome (the
    // message goes to standard error) instead of ending as if it had handed over.
    void aStartThatWaitedInVainSaysSo()
    {
        QTemporaryDir folder;
        const std::string lockPath =
            QFile::encodeName(folder.path()).toStdString() + "/natalium.lock";
        InstanceLock import;
        QCOMPARE(import.TryTake(lockPath), InstanceLock::Result::Taken);
        import.WriteHolder("import");
        SingleInstance start(folder.path());
        start.SetBusyWait(300);
        QCOMPARE(start.Claim(), SingleInstance::Outcome::Busy);
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("older version") << QByteArray("activate\n") << true << QByteArray();
        QTest::newRow("with token")
            << QByteArray("activate\ntoken abc_TIME1\n") << true << QByteArray("abc_TIME1");
        QTest::newRow("token first, no final newline")
            << QByteArray("token xyz\nactivate") << true << QByteArray("xyz");
        QTest::newRow("token with a space is dropped")
            << QByteArray("activate\ntoken a b\n") << true << QByteArray();
        QTest::newRow("token with a control character is dropped")
            << QByteArray("activate\ntoken a\x01z\n") << true << QByteArray();
        QTest::newRow("token alone does not raise")
            << QByteArray("token abc\n") << false << QByteArray();
        QTest::newRow("nothing") << QByteArray() << false << QByteArray();
        QTest::newRow("oversized")
            << QByteArray("activate\n") + QByteArray(8000, 'x') << false << QByteArray();
    }

    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, raises);
        QFETCH(QByteArray, token);
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        QCOMPARE(running.Claim(), SingleInstance::Outcome::Claimed);
        QSignalSpy raised(&running, &SingleInstance::activationRequested);
        Send(folder.path(), request);
        // A request that surely raises follows; once it is in, and the event loop has turned a
        // little more, whatever the first one did has been done.
        Send(folder.path(), "activate\ntoken end-marker\n");
        const auto marker = [&raised] {
            for (const QList<QVariant>& call : raised)
                if (call.at(0).toByteArray() == "end-marker")
                    return true;
            return false;
        };
        QTRY_VERIFY(marker());
        QTest::qWait(200);
        QList<QByteArray> others;
        for (const QList<QVariant>& call : raised)
            if (call.at(0).toByteArray() != "end-marker")
                others << call.at(0).toByteArray();
        QCOMPARE(others.size(), raises ? 1 : 0);
        if (raises)
            QCOMPARE(others.at(0), token);
    }
};

QTEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
