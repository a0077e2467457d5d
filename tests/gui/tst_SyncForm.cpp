// The Synchronise window against a real Radicale on 127.0.0.1 (tests/DavTestServer.h): typed in
// as a user does, Connect, the address books chosen, a birthday calendar made, OK. First on a
// desktop without any Secret Service (the session bus points at nothing), then with GNOME
// Keyring on a private session bus that this test starts and stops, unlocked with a test
// password. In that order: the desktop's bus connection, once made, stays for the process.
#include "MainWindowFixture.h"
#include "ModalSteps.h"
#include "core/integration/sync/AccountPassword.h"
#include "core/integration/sync/SyncAccount.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/integration/TSyncForm.h"

#include "../DavTestServer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace natalium;

namespace {

const QRect kCaller(100, 100, 700, 500);

// An address book made as a phone's set-up would make it, by another client (curl).
bool MakeAddressBook(const test::DavTestServer& server, const QString& folder, const QString& name)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                QStringLiteral("-w"), QStringLiteral("%{http_code}"), QStringLiteral("-X"),
                QStringLiteral("MKCOL"), QStringLiteral("-u"),
                QStringLiteral("%1:%2").arg(QLatin1String(test::DavTestServer::kUser),
                                            QLatin1String(test::DavTestServer::kPassword)),
                QStringLiteral("-H"), QStringLiteral("Content-Type: application/xml"),
                QStringLiteral("--data-binary"),
                QStringLiteral(R"(<?xml version="1.0"?><mkcol xmlns="DAV:" )"
                               R"(xmlns:A="urn:ietf:params:xml:ns:carddav"><set><prop>)"
                               R"(<resourcetype><collection/><A:addressbook/></resourcetype>)"
                               R"(<displayname>%1</displayname></prop></set></mkcol>)")
                    .arg(name),
                QString::fromStdString(server.AddressBookHome()) + folder + QLatin1Char('/')});
    return curl.waitForFinished(10000) && curl.readAllStandardOutput() == "201";
}

QByteArray SettingsFile()
{
    QFile file(QString::fromStdString(ConfigStore().FilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void Click(QAbstractButton* button)
{
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestSyncForm : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    std::unique_ptr<test::DavTestServer> radicale_;
    QString bus_; // the private session bus of the keyring run
    QList<qint64> started_;

    // Fills in the fields, connects, chooses both address books, makes a birthday calendar.
    void SetUpAccount(TSyncForm& form, const QString& password)
    {
        Type(form.ServerEdit, QString::fromStdString(radicale_->Url()));
        Type(form.UserEdit, QLatin1String(test::DavTestServer::kUser));
        Type(form.PasswordEdit, password);
        QTest::keyClick(form.PasswordEdit, Qt::Key_Return); // Return in a field is Connect
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY2(form.Setup().Connected(), qPrintable(form.StatusText()));
        QVERIFY2(form.StatusText().contains(QLatin1String("2 address books and")),
                 qPrintable(form.StatusText()));
        QCOMPARE(form.BooksList->count(), 2);
        for (int row = 0; row < 2; ++row)
            form.BooksList->item(row)->setCheckState(Qt::Checked);
        Click(form.BtnCreate);
        QVERIFY(form.Busy()); // off the window's thread: the window answers meanwhile
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY2(form.StatusText().contains(QLatin1String("was made on the server")),
                 qPrintable(form.StatusText()));
        QVERIFY(form.CalendarBox->currentText().startsWith(QLatin1String("Birthdays")));
    }

    void CheckStoredAccount(const QString& password)
    {
        const SyncAccount account = LoadSyncAccount(ConfigStore());
        QCOMPARE(account.server, radicale_->Url());
        QCOMPARE(account.user, std::string(test::DavTestServer::kUser));
        QCOMPARE(account.addressBooks.size(), std::size_t(2));
        QCOMPARE(account.calendar.displayName, std::string("Birthdays"));
        QVERIFY(account.calendar.url.find("/alice/birthdays") != std::string::npos);
        QVERIFY(!SettingsFile().contains(password.toUtf8()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        QVERIFY(QDir().mkpath(work_.path() + QStringLiteral("/radicale")));
        radicale_ = std::make_unique<test::DavTestServer>(
            test::DavServerKind::Radicale,
            (work_.path() + QStringLiteral("/radicale")).toStdString());
        QVERIFY2(radicale_->Running(), radicale_->Log().c_str());
        QVERIFY(
            MakeAddressBook(*radicale_, QStringLiteral("contacts"), QStringLiteral("Contacts")));
        QVERIFY(MakeAddressBook(*radicale_, QStringLiteral("family"), QStringLiteral("Family")));
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                ("unix:path=" + work_.path() + QStringLiteral("/no-bus")).toUtf8());
    }

    void cleanupTestCase()
    {
        // The keyring daemon and the bus, by their process ids.
        for (const qint64 pid : std::as_const(started_))
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        radicale_.reset();
    }

    void shortcutOfTheMainWindowOpensIt()
    {
        test::MainWindowFixture<> main;
        main.form->show();
        QTRY_VERIFY(main.form->StartupWorkDone());
        QVERIFY(main.form->SpeedOptions->toolTip().contains(QLatin1String("Synchronise: Ctrl+Y")));
        bool opened = false;
        test::WhenModal<TSyncForm>([&opened](TSyncForm& form) {
            opened = true;
            form.reject();
        });
        QTest::keyClick(main.form.get(), Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY(opened);
    }

    void passwordQuestionIsMaskedAndGivesWhatWasTyped()
    {
        for (const bool ok : {true, false}) {
            test::WhenModal<QDialog>([ok](QDialog& dialog) {
                auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("PasswordEdit"));
                QCOMPARE(edit->echoMode(), QLineEdit::Password);
                QTest::keyClicks(edit, QStringLiteral("s3cret"));
                QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
            });
            std::string password = "before";
            QCOMPARE(
                AskAccountPassword(nullptr, "NLD", "https://dav.example.org/", "anna", password),
                ok);
            QCOMPARE(password, std::string(ok ? "s3cret" : "before"));
        }
    }

    void withoutSecretServiceThePasswordIsKeptForThisRun()
    {
        test::MainWindowFixture<> main;
        TSyncForm form(main.session, main.dialogs);
        form.Prepare(kCaller);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY(form.SecretLabel->isVisible());
        QVERIFY(form.SecretLabel->text().startsWith(QLatin1String("No Secret Service")));

        // A wrong password: the server's 401 in words, and nothing offered.
        Type(form.ServerEdit, QString::fromStdString(radicale_->Url()));
        Type(form.UserEdit, QLatin1String(test::DavTestServer::kUser));
        Type(form.PasswordEdit, QStringLiteral("not-the-password"));
        Click(form.BtnConnect);
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY2(form.StatusText().contains(
                     QLatin1String("does not accept the user name or the password")),
                 qPrintable(form.StatusText()));
        QVERIFY(!form.StatusText().contains(QLatin1String("not-the-password")));
        QVERIFY(!form.BtnCreate->isEnabled());

        const QString password = QLatin1String(test::DavTestServer::kPassword);
        SetUpAccount(form, password);
        Click(form.BtnOK);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 20000);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(main.dialogs.messages.empty()); // the window had said it already
        CheckStoredAccount(password);
        QCOMPARE(main.session.Passwords().Find(radicale_->Url(), test::DavTestServer::kUser),
                 std::optional<std::string>(password.toStdString()));
        QVERIFY(form.PasswordEdit->text().isEmpty()); // the window keeps no password

        // Opened again in the same run: the password field may stay empty.
        form.Prepare(kCaller);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QCOMPARE(form.PasswordEdit->placeholderText(),
                 QStringLiteral("kept until the program ends"));
        QCOMPARE(form.BooksList->item(1)->checkState(), Qt::Checked);
        Click(form.BtnConnect);
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY2(form.Setup().Connected(), qPrintable(form.StatusText()));
        // Both books and the calendar stay chosen.
        QCOMPARE(form.Setup().AccountToStore(), LoadSyncAccount(ConfigStore()));

        // Cancel while an exchange runs: the window closes at once, its answer is dropped and
        // nothing is stored.
        form.BooksList->item(0)->setCheckState(Qt::Unchecked);
        Click(form.BtnConnect);
        QVERIFY(form.Busy());
        Click(form.BtnCancel);
        QVERIFY(!form.isVisible());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::processEvents();
        QCOMPARE(LoadSyncAccount(ConfigStore()).addressBooks.size(), std::size_t(2));
    }

    void closingTheWindowWhileAnExchangeRuns()
    {
        test::MainWindowFixture<> main;
        auto* form = new TSyncForm(main.session, main.dialogs);
        form->Prepare(kCaller);
        form->show();
        QTRY_VERIFY_WITH_TIMEOUT(!form->Busy(), 20000);
        Click(form->BtnConnect);
        QVERIFY(form->Busy());
        delete form; // the exchange runs on; its answer finds no window
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::processEvents();
    }

    void withGnomeKeyringThePasswordGoesThere()
    {
        // A private session bus, and GNOME Keyring on it with its login keyring unlocked.
        const QString config = work_.path() + QStringLiteral("/bus.conf");
        QFile conf(config);
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                "busconfig.dtd\"><busconfig><type>session</type>"
                "<listen>unix:tmpdir=%1</listen><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>")
                .arg(work_.path())
                .toUtf8());
        conf.close();
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--fork"),
                   QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
        QVERIFY(bus.waitForFinished(10000));
        const QStringList lines = QString::fromUtf8(bus.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        started_.append(lines[1].toLongLong());
        qputenv("DBUS_SESSION_BUS_ADDRESS", lines[0].toUtf8());
        QProcess keyring;
        keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
             QStringLiteral("--control-directory=") + work_.path() + QStringLiteral("/keyring")});
        QVERIFY(keyring.waitForStarted(10000));
        keyring.write("test-keyring-password");
        keyring.closeWriteChannel();
        QVERIFY(keyring.waitForFinished(10000));
        // The daemon goes to the background and claims its name on the bus, which then names
        // its process.
        qint64 daemon = 0;
        for (int attempt = 0; attempt < 100 && daemon <= 0; ++attempt) {
            QProcess owner;
            owner.start(QStringLiteral("dbus-send"),
                        {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                         QStringLiteral("--dest=org.freedesktop.DBus"),
                         QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                         QStringLiteral("string:org.freedesktop.secrets")});
            QVERIFY(owner.waitForFinished(10000));
            daemon = QString::fromUtf8(owner.readAllStandardOutput())
                         .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                         .value(1)
                         .toLongLong();
            if (daemon <= 0)
                QTest::qWait(50);
        }
        QVERIFY(daemon > 0);
        started_.prepend(daemon);

        test::MainWindowFixture<> main;
        TSyncForm form(main.session, main.dialogs);
        form.Prepare(kCaller);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QVERIFY(!form.SecretLabel->isVisible());
        const QString password = QLatin1String(test::DavTestServer::kPassword);
        SetUpAccount(form, password);
        Click(form.BtnOK);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 20000);
        CheckStoredAccount(password);
        const PasswordOutcome kept =
            LoadAccountPassword("ENU", radicale_->Url(), test::DavTestServer::kUser);
        QCOMPARE(int(kept.status), int(SecretStatus::Done));
        QCOMPARE(kept.password, password.toStdString());
        QVERIFY(!main.session.Passwords().Find(radicale_->Url(), test::DavTestServer::kUser));

        // Opened again: the kept password is used; Forget takes the account and it away.
        form.Prepare(kCaller);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QCOMPARE(form.PasswordEdit->placeholderText(),
                 QStringLiteral("kept in the Secret Service"));
        main.dialogs.unscripted = test::Answer::Yes;
        Click(form.BtnForget);
        QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
        QCOMPARE(LoadSyncAccount(ConfigStore()), SyncAccount{});
        QCOMPARE(
            int(LoadAccountPassword("ENU", radicale_->Url(), test::DavTestServer::kUser).status),
            int(SecretStatus::Missing));
        form.reject();
    }

    // Against a server that takes the connection and never answers (each exchange would wait
    // 30 s for a byte): closing the window, and the end of the program, call the exchange off,
    // so the thread pool, which the end of the program waits for, is free at once. Last: it
    // runs the application's event loop to its end.
    void closingOrQuittingWhileTheServerNeverAnswers()
    {
        test::SilentServer silent;
        QVERIFY(silent.Port() > 0);
        test::MainWindowFixture<> main;
        TSyncForm form(main.session, main.dialogs);
        const auto connectAndWait = [&] {
            form.Prepare(kCaller);
            form.show();
            QTRY_VERIFY_WITH_TIMEOUT(!form.Busy(), 20000);
            Type(form.ServerEdit, QString::fromStdString(silent.Url()));
            Type(form.UserEdit, QString());
            Click(form.BtnConnect);
            QVERIFY(form.Busy());
            QTest::qWait(300); // inside the exchange now
            QVERIFY(form.Busy());
        };

        connectAndWait();
        Click(form.BtnCancel);
        QVERIFY(!form.isVisible());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(1000));

        connectAndWait();
        // As the main window's Quit ends the program: the window is not closed first.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec(); // emits aboutToQuit as it ends
        QVERIFY(form.isVisible());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(1000));
        form.reject();
    }
};

QTEST_MAIN(TestSyncForm)
#include "tst_SyncForm.moc"
