// A main window closed by its countdown waits hidden for the notifications it sent, but not for
// ever: on a session bus of the test's own, with the recorder as a notification service whose
// notifications stay until the user closes them, the wait ends at its limit.
#include "core/integration/desktop/StartAlerts.h"
#include "gui/integration/QtDesktopAlerts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace natalium;
using namespace std::chrono_literals;

namespace {

const QString kRecorder = QStringLiteral(NATALIUM_TEST_DATA "/../tools/notification_recorder.py");

// A session bus of the test's own, without service folders: nothing on it starts on demand.
// Started before the application, since Qt takes the session bus's address once.
class TestBus {
public:
    TestBus()
    {
        const std::string config = qgetenv("NATALIUM_TEST_SCRATCH").toStdString() + "/bus.conf";
        // The same bus as desktop_notification.sh's (written without a raw string, which moc
        // cannot read past).
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:tmpdir=/tmp</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
        // Its own child, ended with the test even when the test does not end normally.
        const std::string configOption = "--config-file=" + config;
        int address[2];
        if (::pipe(address) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(address[1], 3);
            ::execlp("dbus-daemon", "dbus-daemon", configOption.c_str(), "--nofork",
                     "--print-address=3", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(address[1]);
        FILE* printed = ::fdopen(address[0], "r");
        char line[512] = {};
        if (printed != nullptr && std::fgets(line, sizeof(line), printed) != nullptr)
            qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(line).trimmed());
        else
            pid_ = 0;
        if (printed != nullptr)
            std::fclose(printed);
    }
    ~TestBus()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

// What the program says about its notifications, kept for the checks.
QStringList logged;
QtMessageHandler qtHandler = nullptr;

void KeepNotificationMessages(QtMsgType type, const QMessageLogContext& context,
                              const QString& message)
{
    if (context.category != nullptr && qstrcmp(context.category, "natalium.notifications") == 0)
        logged << message;
    qtHandler(type, context, message);
}

bool Logged(const QString& text)
{
    for (const QString& message : logged)
        if (message.contains(text))
            return true;
    return false;
}

} // namespace

class tst_DesktopAlerts : public QObject {
    Q_OBJECT

public:
    explicit tst_DesktopAlerts(bool busRunning) : busRunning_(busRunning) {}

private slots:
    void initTestCase()
    {
        // Beside the test's own handler, which is in place from here on.
        qtHandler = qInstallMessageHandler(KeepNotificationMessages);
    }

    void init()
    {
        QVERIFY2(busRunning_, "dbus-daemon did not start (package dbus)");
        logged.clear();
        ready_ = qEnvironmentVariable("NATALIUM_TEST_SCRATCH") + QStringLiteral("/ready");
        QFile::remove(ready_);
        records_ = qEnvironmentVariable("NATALIUM_TEST_SCRATCH") + QStringLiteral("/records");
        recorder_.start(QStringLiteral("/usr/bin/python3"), {kRecorder, records_, ready_});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready_), 10000);
        // Its notifications stay until closed, as on a desktop whose bubbles go to a tray.
        QDBusMessage expire = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.natalium.TestRecorder"), QStringLiteral("Expire"));
        expire << false;
        QCOMPARE(QDBusConnection::sessionBus().call(expire).type(), QDBusMessage::ReplyMessage);
    }

    void cleanup()
    {
        recorder_.terminate();
        recorder_.waitForFinished(5000);
    }

    void hiddenWindowWaitsForItsNotificationUpToTheLimit()
    {
        QWidget mainWindow; // closed: never shown
        constexpr auto limit = 500ms;
        QtDesktopAlerts alerts(mainWindow, nullptr, limit);
        alerts.Notify({"Natalium - Birthdays today", "Peter de Vries turns 40", "Open Natalium"});
        QTRY_VERIFY_WITH_TIMEOUT(Logged(QStringLiteral("notification 1 shown")), 10000);

        bool ended = false;
        QElapsedTimer waited;
        waited.start();
        alerts.HoldEnd([&ended] { ended = true; });
        QVERIFY(Logged(QStringLiteral("waits hidden")));
        QVERIFY(!ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
        // The notification is still shown: the limit ended the wait, not a close.
        QVERIFY(waited.elapsed() >= std::chrono::milliseconds(limit).count());
        QVERIFY(Logged(QStringLiteral("reached its limit")));
        QVERIFY(!Logged(QStringLiteral("closed")));
    }

private:
    bool busRunning_;
    QProcess recorder_;
    QString ready_;
    QString records_;
};

int main(int argc, char** argv)
{
    const TestBus bus;
    qputenv("QT_LOGGING_RULES", "natalium.notifications.info=true");
    QApplication application(argc, argv);
    tst_DesktopAlerts test(bus.Running());
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DesktopAlerts.moc"
