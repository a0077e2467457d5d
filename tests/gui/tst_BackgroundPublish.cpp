// The birthday calendar published from the windows: in the background after a save, one publish
// at a time (a save during one is published when it ends), never without an account, and a
// failure told in the main window's status bar until a publish goes well. Against Xandikos,
// started by the test (tests/DavTestServer.h), whose account needs no password.
#include "../dav/DavTestClient.h"
#include "MainWindowFixture.h"

#include "core/integration/sync/AccountPassword.h"
#include "core/integration/sync/DavCalendar.h"
#include "core/integration/sync/SyncAccount.h"
#include "gui/integration/BackgroundPublish.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>

using namespace natalium;

namespace {

std::string Scratch(const std::string& name)
{
    const std::string folder = qgetenv("NATALIUM_TEST_SCRATCH").toStdString() + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteList(const std::string& text)
{
    std::filesystem::create_directories(DataFolderFor("Natalium"));
    std::ofstream(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc) << text;
}

// The SUMMARY of every event in the calendar.
std::vector<std::string> Summaries(const DavConnection& connection, const std::string& url)
{
    std::vector<std::string> summaries;
    for (const auto& [name, text] : test::Resources(connection, url)) {
        const std::size_t at = text.find("SUMMARY:");
        summaries.push_back(
            at == std::string::npos ? "?" : text.substr(at + 8, text.find('\r', at) - at - 8));
    }
    std::sort(summaries.begin(), summaries.end());
    return summaries;
}

} // namespace

class TestBackgroundPublish : public QObject {
    Q_OBJECT

    // A birthday calendar made on `server` as the account's, and a list of `count` people born
    // on `dayMonth` of 1950 and after, named `name` and a number.
    static void SetUpPublish(const test::DavTestServer& server, const DavConnection& connection,
                             DavCollection& calendar, int count, const std::string& dayMonth,
                             const std::string& name)
    {
        QVERIFY(server.Running());
        DavError failure;
        QVERIFY(MakeBirthdayCalendar(connection, server.CalendarHome(), calendar, failure));
        std::string error;
        QVERIFY(
            StoreSyncAccount(ConfigStore(), SyncAccount{server.Url(), {}, {}, calendar}, error));
        std::string list;
        for (int i = 0; i < count; ++i)
            list +=
                dayMonth + std::to_string(1950 + i) + " " + name + " " + std::to_string(i) + "\r\n";
        WriteList(list);
    }

private slots:
    // Without a Secret Service and before the password is given in this run, the publish says
    // what is missing and asks for it once; given, the password is used from this run's memory.
    void withoutASecretServiceThePasswordIsAskedForOnceAndKeptForTheRun()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + Scratch("no-bus") + "/none").c_str());
        test::DavTestServer server(test::DavServerKind::Radicale, Scratch("radicale"));
        const DavConnection connection(
            DavAccount{server.Url(), test::DavTestServer::kUser, test::DavTestServer::kPassword},
            "ENU");
        DavCollection calendar;
        SetUpPublish(server, connection, calendar, 3, "01-03-", "Leap");
        std::string error;
        QVERIFY(StoreSyncAccount(
            ConfigStore(), SyncAccount{server.Url(), test::DavTestServer::kUser, {}, calendar},
            error));
        if (QTest::currentTestFailed())
            return;
        test::MainWindowFixture<> window;
        QVERIFY(window.Start());
        BackgroundPublish publish(window.session);
        QSignalSpy finished(&publish, &BackgroundPublish::finished);
        QSignalSpy passwordNeeded(&publish, &BackgroundPublish::passwordNeeded);

        publish.Request();
        QVERIFY(finished.wait(20000));
        QVERIFY2(
            finished.at(0).at(0).toString().startsWith("The birthday calendar was not published: "),
            qPrintable(finished.at(0).at(0).toString()));
        QCOMPARE(passwordNeeded.count(), 1);
        QVERIFY(Summaries(connection, calendar.url).empty());
        // Not asked again at the next save of the run.
        publish.Request();
        QVERIFY(finished.wait(20000));
        QCOMPARE(passwordNeeded.count(), 1);

        RememberPasswordForThisRun(window.session.Passwords(), server.Url(),
                                   test::DavTestServer::kUser, test::DavTestServer::kPassword);
        publish.Request();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.at(2).at(0).toString(), QString());
        QCOMPARE(Summaries(connection, calendar.url),
                 (std::vector<std::string>{"Leap 0", "Leap 1", "Leap 2"}));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    }

    void nothingHappensWithoutACalendar()
    {
        std::string error;
        QVERIFY(StoreSyncAccount(ConfigStore(), SyncAccount{}, error));
        WriteList("14-12-1986 Peter de Vries\r\n");
        test::MainWindowFixture<> window;
        QVERIFY(window.Start());
        BackgroundPublish publish(window.session);
        QSignalSpy finished(&publish, &BackgroundPublish::finished);
        publish.Request();
        QVERIFY(!publish.Running());
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
    }

    void publishesAfterASaveOneAtATimeAndTellsAFailureUntilItGoesWell()
    {
        test::DavTestServer server(test::DavServerKind::Xandikos, Scratch("server"));
        const DavConnection connection(DavAccount{server.Url(), {}, {}}, "ENU");
        DavCollection calendar;
        SetUpPublish(server, connection, calendar, 20, "01-01-", "Person");
        if (QTest::currentTestFailed())
            return;
        test::MainWindowFixture<> window;
        QVERIFY(window.Start());
        BackgroundPublish publish(window.session);
        window.session.SetSaveFollower([&publish] { publish.Request(); });
        QSignalSpy finished(&publish, &BackgroundPublish::finished);
        QObject::connect(&publish, &BackgroundPublish::finished, window.form.get(),
                         &TMainForm::ShowPublishProblem);

        // The first publish runs on while the window saves a rename: that one follows it, from
        // the list as saved.
        publish.Request();
        QVERIFY(publish.Running());
        window.EditName(1, "Renamed Person");
        QVERIFY(window.session.Save(window.dialogs));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
        QCOMPARE(finished.at(1).at(0).toString(), QString());
        QVERIFY(!publish.Running());
        std::vector<std::string> summaries = Summaries(connection, calendar.url);
        QCOMPARE(summaries.size(), std::size_t{20});
        QCOMPARE(std::count(summaries.begin(), summaries.end(), "Renamed Person"), 1L);
        QCOMPARE(std::count(summaries.begin(), summaries.end(), "Person 0"), 0L);

        // Offline: the save stays done, the status bar says what failed.
        server.Kill();
        window.EditName(2, "Offline Person");
        QVERIFY(window.session.Save(window.dialogs));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 20000);
        const QString problem = finished.at(2).at(0).toString();
        QVERIFY2(problem.startsWith("The birthday calendar was not published: "),
                 qPrintable(problem));
        auto* label = window.form->findChild<QLabel*>("PublishLabel");
        QVERIFY(label != nullptr);
        QVERIFY(label->isVisibleTo(window.form.get()));
        QCOMPARE(label->toolTip(), problem);
        QVERIFY(!label->accessibleName().isEmpty());
        if (const QByteArray shots = qgetenv("NATALIUM_TEST_SHOTS"); !shots.isEmpty()) {
            window.form->resize(700, 400);
            window.form->grab().save(QString::fromUtf8(shots) + "/publish-problem.png");
        }

        // The next start or save tries again, and sends what was missed.
        QVERIFY(server.Start());
        publish.Request();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, 20000);
        QCOMPARE(finished.at(3).at(0).toString(), QString());
        QVERIFY(!label->isVisibleTo(window.form.get()));
        summaries = Summaries(connection, calendar.url);
        QCOMPARE(summaries.size(), std::size_t{20});
        QCOMPARE(std::count(summaries.begin(), summaries.end(), "Offline Person"), 1L);
        window.session.SetSaveFollower({});
    }

    // The end of the program during a publish that waits for a server that never answers: the
    // publish is called off and its thread ended at once (no thread left inside the network
    // library while the program's libraries go), and nothing of it is told any more.
    void theEndOfTheProgramCallsAPublishOffAndWaitsForItsThread()
    {
        test::SilentServer silent;
        QVERIFY(silent.Port() > 0);
        std::string error;
        QVERIFY(StoreSyncAccount(
            ConfigStore(),
            SyncAccount{silent.Url(), {}, {}, DavCollection{silent.Url("birthdays/"), "Birthdays"}},
            error));
        WriteList("14-12-1986 Peter de Vries\r\n");
        test::MainWindowFixture<> window;
        QVERIFY(window.Start());
        auto publish = std::make_unique<BackgroundPublish>(window.session);
        QSignalSpy finished(publish.get(), &BackgroundPublish::finished);
        publish->Request();
        QVERIFY(publish->Running());
        QTest::qWait(300); // well inside the exchange, which would wait 30 s for an answer
        QElapsedTimer ending;
        ending.start();
        publish.reset();
        QVERIFY2(ending.elapsed() < 1000, qPrintable(QString::number(ending.elapsed())));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
    }

    // A publish called off halfway at the end of the program is done at the next start: every
    // person exactly once.
    void aPublishCalledOffHalfwayIsCompletedAtTheNextStart()
    {
        test::DavTestServer server(test::DavServerKind::Xandikos, Scratch("halfway"));
        const DavConnection connection(DavAccount{server.Url(), {}, {}}, "ENU");
        DavCollection calendar;
        SetUpPublish(server, connection, calendar, 60, "02-03-", "Guest");
        if (QTest::currentTestFailed())
            return;
        {
            test::MainWindowFixture<> window;
            QVERIFY(window.Start());
            BackgroundPublish publish(window.session);
            publish.Request();
            QTRY_VERIFY_WITH_TIMEOUT(test::ResourceNames(connection, calendar.url).size() >= 4,
                                     20000);
            QVERIFY2(publish.Running(), "the publish ended before the program");
        } // the end of the program
        QVERIFY(Summaries(connection, calendar.url).size() < 60);

        test::MainWindowFixture<> window;
        QVERIFY(window.Start());
        BackgroundPublish publish(window.session);
        QSignalSpy finished(&publish, &BackgroundPublish::finished);
        publish.Request();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        const std::vector<std::string> summaries = Summaries(connection, calendar.url);
        QCOMPARE(summaries.size(), std::size_t{60});
        QCOMPARE(std::set<std::string>(summaries.begin(), summaries.end()).size(), std::size_t{60});
    }
};

QTEST_MAIN(TestBackgroundPublish)
#include "tst_BackgroundPublish.moc"
