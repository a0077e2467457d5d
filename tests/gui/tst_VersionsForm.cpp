// The update window against a real HTTPS server on 127.0.0.1: the result shown for each
// answer, the download with its progress bar, the installer start (a recording xdg-open first
// on PATH stands in for the desktop) and the end of the program through the main window.
#include "MainWindowFixture.h"
#include "core/app/ProgramSession.h"
#include "core/integration/update/UpdateCheck.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/integration/TVersionsForm.h"
#include "gui/settings/OptionsCommand.h"
#include "gui/settings/TOptionsForm.h"
#include "gui/support/WindowPlacement.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include "../HttpsTestServer.h"
#include "../RecordingDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace natalium;

namespace {

// Creates the parent folders first, so nested paths such as root_/ok/versions.dat can be written
// before anything exists there; a failed QVERIFY here only returns from this helper, while Qt
// records the failure against the running test.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Yields an empty array when the file cannot be opened, so a missing file makes a comparison fail
// instead of stopping the run; for example, opened_ stays absent when no opener ran.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills the bytes by the rule (i * 31) % 256, so every call with the same size gives the same
// content; for example, byte 9 is 279 % 256 = 23. The download can then be compared byte for byte
// and its SHA-256 worked out in advance.
QByteArray Installer(int size)
{
    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 31) % 256);
    return content;
}

// Puts a heading line and an unrelated Agenda entry before the line under test, all ended by CRLF,
// so the check has to find the Natalium entry among the others.
QByteArray ListWith(const QByteArray& line)
{
    return "Birthday programs of the Natalium team\r\nAgenda,Agenda120.deb,,900,,x,y\r\n" + line +
           "\r\n";
}

} // namespace

// One temporary folder and one HTTPS server serve every test; init() resets only the opener's
// record and the downloads folder between tests.
class TestVersionsForm : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    // Created in initTestCase only after all the files below root_ are written, and it serves
    // those folders for the whole run.
    std::unique_ptr<test::HttpsTestServer> server_;
    // Holds one folder per answer: ok, same, bad and large. The close/ and silent/ folders that
    // tests ask for get no folder here, and those tests expect no usable answer from them.
    QString root_;
    // Emptied by init() before each test, so the file listings compare against only what the
    // current test downloaded.
    QString downloads_;
    QString opened_; // what the recording xdg-open was given

    // The server base is a subfolder of the server, and both folders end in a slash. The tests
    // expect the companion path to be programFolder plus Natalium_Sched, that is
    // work/program/Natalium_Sched.
    UpdateEnvironment Environment(const QString& folder, const std::string& language = "ENU")
    {
        UpdateEnvironment environment;
        environment.serverBase = server_->Address(folder.toStdString());
        environment.productName = "Natalium";
        environment.versionText = VersionTextFor(language);
        environment.languageCode = language;
        environment.programFolder = (work_.path() + "/program/").toStdString();
        environment.downloadsFolder = downloads_.toStdString() + "/";
        environment.namePrefix = "NT";
        return environment;
    }

    // Both languages report 2.34a, which is older than the 2.35 that ok/ lists, so that folder
    // advises an update in either language.
    static std::string VersionTextFor(const std::string& language)
    {
        return language == "NLD" ? "versie 2.34a" : "version 2.34a";
    }

    // Writes a shell script named xdg-open into work/bin, which initTestCase puts first on PATH.
    // The owner execute permission is needed for that script to be found and run in place of the
    // desktop's opener.
    void UseOpener(const QByteArray& body)
    {
        const QString opener = work_.path() + "/bin/xdg-open";
        WriteFile(opener, "#!/bin/sh\n" + body);
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The rectangle the update window is centred on; it is defined after the class as 100,100 with
    // size 665x522.
    static const QRect kCaller;

private slots:
    // Writes every server folder before the server starts, then points the environment at the test
    // certificate and at the recording opener.
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        root_ = work_.path() + "/root";
        downloads_ = work_.path() + "/Downloads";
        QDir().mkpath(downloads_);
        // 60 * 1024 = 61440 bytes, matching the 60 that the ok/ list gives for the installer and
        // the gauge maximum that the download test expects.
        const QByteArray installer = Installer(60 * 1024);
        WriteFile(root_ + "/ok/Natalium235.deb", installer);
        // The ok/ entry carries the real SHA-256 of the installer as hex, so the download passes
        // its check.
        WriteFile(root_ + "/ok/versions.dat",
                  ListWith("Natalium,Natalium235.deb,,60," +
                           QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex() +
                           ",Nieuw,New"));
        // Lists Natalium234.deb with a beside it, which matches the 2.34a that the environment
        // reports, so the check answers that no update is needed.
        WriteFile(root_ + "/same/versions.dat", ListWith("Natalium,Natalium234.deb,a,60,,x,y"));
        WriteFile(root_ + "/bad/Natalium235.deb", installer);
        // 64 'f' characters have the length of a SHA-256 hex digest but do not match the served
        // installer, so only the checksum test fails.
        WriteFile(root_ + "/bad/versions.dat",
                  ListWith("Natalium,Natalium235.deb,,60," + QByteArray(64, 'f') + ",x,y"));
        // Serves the full 60 KiB file while large/ announces 20, so the download goes past what is
        // announced and fails with "(20 KiB)".
        WriteFile(root_ + "/large/Natalium235.deb", installer);
        WriteFile(root_ + "/large/versions.dat", ListWith("Natalium,Natalium235.deb,,20,,x,y"));
        server_ = std::make_unique<test::HttpsTestServer>(root_.toStdString(),
                                                          (work_.path() + "/cert").toStdString());
        QVERIFY(server_->Running());
        // Points the check's HTTPS client at the test server's own certificate file.
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(server_->CertificateFile()));
        // Prepends work/bin to PATH, so the script that UseOpener writes is found before any
        // xdg-open installed on the system.
        qputenv("PATH", (work_.path() + "/bin:").toUtf8() + qgetenv("PATH"));
        opened_ = work_.path() + "/opened";
        // The default opener writes its first argument with printf and no trailing newline, so
        // ReadFile(opened_) compares exactly against the installer path.
        UseOpener("printf '%s' \"$1\" > '" + opened_.toUtf8() + "'\n");
    }

    // Removing opened_ lets a later existence check prove whether the opener ran in this test.
    void init()
    {
        QFile::remove(opened_);
        QDir(downloads_).removeRecursively();
        QDir().mkpath(downloads_);
    }

    // Follows the whole happy path: an update is advised, the download runs, Install is clicked,
    // and the program ends once.
    void updateAdvisedDownloadAndInstall()
    {
        TVersionsForm form;
        std::string companion;
        int ended = 0;
        // Records the companion path it is given and returns 1.
        form.SetCompanionEnder([&companion](const std::string& path) {
            companion = path;
            return 1;
        });
        form.SetProgramEnder([&ended] { ++ended; });
        std::vector<int> pauses;
        // Records each pause instead of waiting, so the test runs without delay and can check the
        // length asked for.
        form.SetPause([&pauses](int milliseconds) { pauses.push_back(milliseconds); });
        // The memo already holds the server's answer after PrepareCheck and show, before any event
        // loop has run.
        form.PrepareCheck(kCaller, Environment("ok/"));
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Natalium - Update"));
        QCOMPARE(form.MemoText(), QStringLiteral("\nUpdate is advised\n\n"
                                                 "Your current version is version 2.34a\n"
                                                 "The latest version is 2.35\n"
                                                 "The Download Name is Natalium235.deb"));
        QVERIFY(form.BtnDownload->isVisible());
        QCOMPARE(form.BtnDownload->text(), QStringLiteral("Start Downloading"));
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Download later"));
        QVERIFY(!form.Gauge1->isVisible());
        // Also accepts no focus widget at all, as an offscreen platform may not give focus to an
        // unfocused window.
        QVERIFY(form.BtnDownload->hasFocus() || QApplication::focusWidget() == nullptr ||
                form.focusWidget() == form.BtnDownload);
        // Centred on the caller.
        QCOMPARE(form.frameGeometry().left(),
                 kCaller.left() + (kCaller.width() - form.frameGeometry().width()) / 2);
        QCOMPARE(form.frameGeometry().top(),
                 kCaller.top() + (kCaller.height() - form.frameGeometry().height()) / 2);

        // Counts every value the gauge takes while the click runs the download to its end.
        QSignalSpy progress(form.Gauge1, &QProgressBar::valueChanged);
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);
        // 61440 bytes in blocks of 2048 make 30 blocks, so at least 20 changes leaves room while
        // still requiring steady progress.
        QVERIFY(progress.count() >= 20); // a step for every block of 2 KiB
        // The maximum is the listed size in KiB, 60, and the value reaches it at the end.
        QCOMPARE(form.Gauge1->maximum(), 60);
        QCOMPARE(form.Gauge1->value(), 60);
        QVERIFY(form.Gauge1->isVisible());
        QCOMPARE(ReadFile(downloads_ + "/Natalium235.deb"), Installer(60 * 1024));
        // Only the installer is left in the downloads folder: no partial or hidden files remain.
        QCOMPARE(QDir(downloads_).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Natalium235.deb")});
        QCOMPARE(form.MemoText(),
                 QStringLiteral("\nNatalium235.deb has been succesfully downloaded\n"
                                "Click \"Install\" to install the progam"));
        QVERIFY(!form.BtnDownload->isVisible());
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Install"));

        // With the download done, the exit button now reads Install and starts the installer
        // through the opener.
        QTest::mouseClick(form.BtnExit, Qt::LeftButton);
        QCOMPARE(QString::fromUtf8(ReadFile(opened_)), downloads_ + "/Natalium235.deb");
        QVERIFY(
            form.MemoText().endsWith(QStringLiteral("\n\nThe installation of Natalium is started.\n"
                                                    "The installation of Natalium has started.")));
        QCOMPARE(pauses, std::vector<int>{1000}); // the installer's time to get going
        // The companion path is programFolder followed by Natalium_Sched.
        QCOMPARE(companion, (work_.path() + "/program/Natalium_Sched").toStdString());
        QCOMPARE(ended, 1);
    }

    // Once the installer runs, the program ends through the close of the main window that the
    // update window belongs to (through the settings dialog): where that window stays open (the
    // user cancelled its question about unsaved edits), so does the program.
    void startedInstallerClosesTheMainWindowItBelongsTo()
    {
        // Counts close requests and ignores each one, as a main window does when its unsaved-edits
        // question is cancelled.
        struct MainWindow : QWidget {
            int closeAsked = 0;
            void closeEvent(QCloseEvent* event) override
            {
                ++closeAsked;
                event->ignore(); // as the close protocol does when the user cancels
            }
        } main;
        // The chain runs from the form to the settings dialog to main, so the form must find its
        // main window through the dialog.
        QDialog settings(&main);
        // Heap-allocated with the dialog as parent, so it is deleted with the dialog when the test
        // returns.
        auto* form = new TVersionsForm(&settings);
        form->SetCompanionEnder([](const std::string&) { return 0; });
        form->SetPause([](int) {});
        form->PrepareCheck(kCaller, Environment("ok/"));
        form->show();
        QTest::mouseClick(form->BtnDownload, Qt::LeftButton);
        QCOMPARE(form->BtnExit->text(), QStringLiteral("Install"));
        QTest::mouseClick(form->BtnExit, Qt::LeftButton);
        // Exactly one close request reached the main window through its parent chain.
        QCOMPARE(main.closeAsked, 1);
        QVERIFY(form->isVisible()); // not ended: the main window stayed
        // Closes the form while its parents still exist, before they go out of scope.
        form->close();
    }

    // The same form object is reused for a second check, which shows that PrepareCheck can be
    // called again after the form is closed.
    void dutchAndNoUpdateNeeded()
    {
        TVersionsForm form;
        // Dutch answer for the same/ list, where no update is needed.
        form.PrepareCheck(kCaller, Environment("same/", "NLD"));
        form.show();
        QCOMPARE(form.MemoText(),
                 QStringLiteral("\nEen Update is niet nodig,\nu heeft de nieuwste versie.\n"
                                "Uw huidige versie is versie 2.34a."));
        // The answer's text box takes no focus: a screen reader hears it as the description.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        // The window's accessible description is the memo without its leading and trailing
        // newlines.
        QCOMPARE(window->text(QAccessible::Description), form.MemoText().trimmed());
        QCOMPARE(QAccessible::queryAccessibleInterface(form.Memo1)->text(QAccessible::Name),
                 QStringLiteral("Controle op updates"));
        QVERIFY(!form.BtnDownload->isVisible());
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Sluit Venster"));
        QTest::mouseClick(form.BtnExit, Qt::LeftButton);
        // The exit button only closes the window when no update is offered.
        QVERIFY(!form.isVisible());

        form.PrepareCheck(kCaller, Environment("ok/", "NLD"));
        form.show();
        QCOMPARE(form.BtnDownload->text(), QStringLiteral("Start Downloaden"));
        // The later-download caption is the same text in Dutch and in English.
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Download later"));
        QVERIFY(form.MemoText().contains(QStringLiteral("De Downloadnaam is Natalium235.deb")));
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Installeer"));
        QVERIFY(
            form.MemoText().contains(QStringLiteral("Natalium235.deb is met succes gedownload")));
        // The description follows the memo after the download as well, not only for the first
        // answer.
        QCOMPARE(window->text(QAccessible::Description), form.MemoText().trimmed());
    }

    // Uses a server folder with no content, so the check gets no usable answer.
    void noReactionShowsOnlyTheCloseButton()
    {
        TVersionsForm form;
        form.PrepareCheck(kCaller, Environment("close/"));
        form.show();
        QCOMPARE(form.MemoText(), QStringLiteral("\nNo reaction from Server"));
        QVERIFY(!form.BtnDownload->isVisible());
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Close Window"));
    }

    void closeBoxAfterDownloadThenANewCheckCloses()
    {
        TVersionsForm form;
        // QFAIL inside the ender fails the test if the program is ever ended.
        form.SetProgramEnder([] { QFAIL("the program must not end"); });
        form.PrepareCheck(kCaller, Environment("ok/"));
        form.show();
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);
        // After a successful download the check is in install mode, which the close box must not
        // act on.
        QVERIFY(form.Check()->InstallMode());
        form.close();
        form.PrepareCheck(kCaller, Environment("same/"));
        form.show();
        // A new check clears install mode, so the exit button closes the window instead of
        // installing.
        QVERIFY(!form.Check()->InstallMode());
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Close Window"));
        QTest::mouseClick(form.BtnExit, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // The opener was never run, so nothing was installed.
        QVERIFY(!QFile::exists(opened_));
    }

    // Each folder has an English and a Dutch row, so both messages are checked in both languages.
    void aFailedDownloadSaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("told");
        QTest::newRow("checksum") << "bad/"
                                  << "ENU"
                                  << "Natalium235.deb did not verify: its SHA-256 differs from the "
                                     "one in the version list. The download was removed.";
        QTest::newRow("checksum, Dutch")
            << "bad/"
            << "NLD"
            << "Natalium235.deb is niet goedgekeurd: de SHA-256 verschilt van die in de "
               "versielijst. De download is verwijderd.";
        QTest::newRow("size") << "large/"
                              << "ENU"
                              << "Natalium235.deb is larger than the version list announces (20 "
                                 "KiB). The download was removed.";
        QTest::newRow("size, Dutch") << "large/"
                                     << "NLD"
                                     << "Natalium235.deb is groter dan de versielijst aangeeft (20 "
                                        "KiB). De download is verwijderd.";
    }

    void aFailedDownloadSaysWhyAndLeavesNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QString, language);
        QFETCH(QString, told);
        TVersionsForm form;
        form.PrepareCheck(kCaller, Environment(folder, language.toStdString()));
        form.show();
        // Saved so the failure text can be checked as added after one blank line, with the earlier
        // answer kept.
        const QString before = form.MemoText();
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);
        QCOMPARE(form.MemoText(), before + "\n\n" + told);
        // The form returns to offering the download: the button is visible and enabled, the gauge
        // is hidden, and install mode is off.
        QVERIFY(form.BtnDownload->isVisible());
        QVERIFY(form.BtnDownload->isEnabled());
        QCOMPARE(form.BtnExit->text(), QStringLiteral("Download later"));
        QVERIFY(!form.Gauge1->isVisible());
        QVERIFY(!form.Check()->InstallMode());
        // The rejected file is removed, so the downloads folder is empty.
        QCOMPARE(QDir(downloads_).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void installerThatCannotStart()
    {
        // The opener now exits with status 3 without recording anything.
        UseOpener("exit 3\n");
        TVersionsForm form;
        bool companionEnded = false;
        form.SetCompanionEnder([&companionEnded](const std::string&) {
            companionEnded = true;
            return 0;
        });
        form.SetProgramEnder([] { QFAIL("the program must not end"); });
        form.PrepareCheck(kCaller, Environment("ok/"));
        form.show();
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);
        // Download then Install; the failure is shown in the memo and the window stays open.
        QTest::mouseClick(form.BtnExit, Qt::LeftButton);
        QVERIFY(
            form.MemoText().endsWith(QStringLiteral("\n\nThe installation of Natalium is started.\n"
                                                    "Installation failed.")));
        QVERIFY(form.isVisible());
        QVERIFY(!companionEnded);
        // Puts back the recording opener, so later tests see the default behaviour.
        UseOpener("printf '%s' \"$1\" > '" + opened_.toUtf8() + "'\n");
    }

    void checkNowReadsTheServerFromTheSettings()
    {
        std::string error;
        // The settings are written before the session is created, so the session reads this server
        // and English.
        QVERIFY(
            ConfigStore().WriteString("Options", "UpdateServer", server_->Address("same/"), error));
        QVERIFY(ConfigStore().WriteString("Options", "Taal", "English", error));
        // Session setup mirrors a program start: Create, then ApplyStartupSettings with a
        // 1920x1080 screen.
        ProgramSession session(ProgramFolder(), ConfigStore());
        const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        session.ApplyStartupSettings(environment);
        QWidget owner;
        // Same size as kCaller, at another place on screen.
        owner.setGeometry(200, 150, 665, 522);
        owner.show();
        QString shown;
        // The window is modal: answer it once it is up (the check itself keeps the events
        // running, so the timer fires before that too).
        QTimer answer;
        // Looks for the update window among modal widgets; the check on shown makes the answer run
        // only once, however often the timer fires.
        connect(&answer, &QTimer::timeout, &owner, [&shown] {
            auto* form = qobject_cast<TVersionsForm*>(QApplication::activeModalWidget());
            if (form == nullptr || !shown.isEmpty())
                return;
            shown = form->MemoText();
            QTest::mouseClick(form->BtnExit, Qt::LeftButton);
        });
        // Polls every 50 ms until the window is up.
        answer.start(50);
        // Returns only after the modal update window is closed, which is why the answer has to
        // come from the timer.
        ShowVersionsForm(&owner, session);
        answer.stop();
        QVERIFY(shown.startsWith(QStringLiteral("\nNo Update is needed,")));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // While Check Now waits for a server that keeps silent, the settings dialog shows that it
    // is busy; its stop button, or closing the dialog, ends the check at once, and the update
    // window never appears, not even later.
    void checkNowShowsItRunsAndCanBeStopped_data()
    {
        // The stop button row runs in English and the cancel row in Dutch, so each busy text is
        // checked once.
        QTest::addColumn<bool>("closeDialog");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("status");
        QTest::newRow("stop button") << false << "English"
                                     << "Checking for an update ...";
        QTest::newRow("dialog cancelled") << true << "Dutch"
                                          << "Bezig met zoeken naar een update ...";
    }

    void checkNowShowsItRunsAndCanBeStopped()
    {
        QFETCH(bool, closeDialog);
        QFETCH(QString, language);
        QFETCH(QString, status);
        std::string error;
        QVERIFY(ConfigStore().WriteString("Options", "UpdateServer", server_->Address("silent/"),
                                          error));
        QVERIFY(ConfigStore().WriteString("Options", "Taal", language.toStdString(), error));
        test::MainWindowFixture<test::RecordingDialogs> main;
        test::RecordingDialogs& dialogs = main.dialogs;
        ProgramSession& session = main.session;
        TMainForm& mainForm = *main.form;
        mainForm.show();
        // The options dialog belongs to the main form and takes the fixture's recording dialogs.
        TOptionsForm& options = OptionsDialogOf(mainForm, session, dialogs);
        // Saved so the button can be checked for its original caption once the check is stopped.
        const QString caption = options.BtnCheck->text();

        bool updateShown = false;
        QTimer watch; // any update window that turns up is noted and closed
        connect(&watch, &QTimer::timeout, &mainForm, [&updateShown] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<TVersionsForm*>(window) != nullptr && window->isVisible()) {
                    updateShown = true;
                    window->close();
                }
        });
        // Polls every 20 ms so that any update window that appears, even late, is seen.
        watch.start(20);
        bool busyShown = false;
        QElapsedTimer clock;
        qint64 stoppedAt = 0;
        qint64 checkEndedAt = 0;
        QTimer busy; // stops the check once it is under way
        // Waits until the check has actually begun, then checks the busy text, the Stop caption
        // and the busy cursor together once.
        connect(&busy, &QTimer::timeout, &options, [&] {
            if (!options.Checking())
                return;
            busy.stop();
            busyShown = options.CheckStatus->isVisible() && options.CheckStatus->text() == status &&
                        options.BtnCheck->text() == QStringLiteral("Stop") &&
                        options.cursor().shape() == Qt::BusyCursor;
            stoppedAt = clock.elapsed();
            // Either Cancel closes the dialog, or a second click on Stop ends the check.
            QTest::mouseClick(closeDialog ? options.BtnCancel : options.BtnCheck, Qt::LeftButton);
        });
        // Runs once ShowModal's loop is going. The click starts the check and returns only when
        // the check ends, so checkEndedAt minus stoppedAt measures how fast it stopped.
        QTimer::singleShot(0, &options, [&] {
            busy.start(10);
            clock.start();
            QTest::mouseClick(options.BtnCheck, Qt::LeftButton);
            checkEndedAt = clock.elapsed();
            // Cancel has already closed the dialog; after the stop button it is still open and has
            // to be closed here so ShowModal returns.
            if (!closeDialog)
                options.close();
        });
        options.ShowModal();
        // Whatever the stopped check had still queued comes through now.
        QTest::qWait(100);
        watch.stop();
        QVERIFY(busyShown);
        // The check has to end within 3 seconds of the stop, even though the server never answers.
        QVERIFY2(checkEndedAt - stoppedAt < 3000,
                 qPrintable(QStringLiteral("the check ended %1 ms after the stop")
                                .arg(checkEndedAt - stoppedAt)));
        QVERIFY(!updateShown);
        QVERIFY(!options.Checking());
        QVERIFY(!options.CheckStatus->isVisible());
        QCOMPARE(options.BtnCheck->text(), caption);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Restores English for the tests that follow.
        QVERIFY(ConfigStore().WriteString("Options", "Taal", "English", error));
    }

    // The program ends through the main window's close protocol: unsaved edits are offered
    // first, and a Cancel there keeps the program running.
    void programEndsThroughTheMainWindow_data()
    {
        // The answer to the unsaved-edits question: Cancel keeps the main window open, while No
        // closes it without saving.
        QTest::addColumn<bool>("cancel");
        // Ending the program ends every event loop for good, so that case comes last.
        QTest::newRow("cancelled") << true;
        QTest::newRow("closed") << false;
    }

    void programEndsThroughTheMainWindow()
    {
        QFETCH(bool, cancel);
        test::MainWindowFixture<test::RecordingDialogs> main;
        test::RecordingDialogs& dialogs = main.dialogs;
        // Questions without a script get this answer.
        dialogs.unscripted = cancel ? test::Answer::Cancel : test::Answer::No;
        ProgramSession& session = main.session;
        TMainForm& mainForm = *main.form;
        mainForm.show();
        // Waits until the main form's startup work is done; only then is the edit marked, so the
        // close asks about it.
        QTRY_VERIFY(mainForm.StartupWorkDone()); // the first paint reads the (new) list
        session.EditorContext().MarkChanged();   // and then there are unsaved edits

        // Parented to the main form, so starting the installer leads to that window's close.
        TVersionsForm form(&mainForm);
        form.SetCompanionEnder([](const std::string&) { return 0; });
        QEventLoop loop;
        // The pause comes after the installer started, before the program ends: what is
        // queued here runs after the click, when the program stays. Then this loop is ended by
        // hand.
        form.SetPause([&loop, &form](int) {
            // Queued during the pause, it runs after the Install click returns; a visible form
            // means the program stayed, so the loop exits with 5.
            QTimer::singleShot(0, &loop, [&loop, &form] {
                if (form.isVisible())
                    loop.exit(5);
            });
        });
        // Centred on the main form's outer rectangle.
        form.PrepareCheck(OuterRectOf(mainForm), Environment("ok/"));
        form.show();
        QTest::mouseClick(form.BtnDownload, Qt::LeftButton);

        // Queued so that the click runs inside loop.exec.
        QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.BtnExit, Qt::LeftButton); });
        // After 15 seconds the loop ends with 9 if neither outcome arrived.
        QTimer::singleShot(15000, &loop, [&loop] { loop.exit(9); });
        // 5 comes from the pause's queued check when the program stays; ending the program ends
        // every event loop, and this loop returns 0.
        const int status = loop.exec();
        // Exactly one save question was asked, whichever answer was given.
        QCOMPARE(dialogs.questions.size(), std::size_t(1));
        QCOMPARE(dialogs.questions[0].message,
                 std::string("The birthday data have been changed. Save Changes?"));
        QCOMPARE(status, cancel ? 5 : 0);
        QCOMPARE(mainForm.isVisible(), cancel);
        QCOMPARE(form.isVisible(), cancel);
    }
};

// The update window is centred on this rectangle: origin 100,100, size 665x522.
const QRect TestVersionsForm::kCaller{100, 100, 665, 522};

QTEST_MAIN(TestVersionsForm)
#include "tst_VersionsForm.moc"
