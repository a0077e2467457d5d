#include "gui/app/MainProgram.h"

#include "core/app/ProgramSession.h"
#include "core/integration/desktop/StartupEntry.h"
#include "core/integration/sync/AccountPassword.h"
#include "core/integration/sync/SyncAccount.h"
#include "core/settings/SettingsEnvironment.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/editing/TEditForm.h"
#include "gui/integration/AboutWindows.h"
#include "gui/integration/BackgroundPublish.h"
#include "gui/integration/TSyncForm.h"
#include "gui/lists/TShowListsForm.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QScreen>

#include <future>
#include <memory>

namespace natalium {

void SetApplicationIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("natalium"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("natalium"),
                                                 QIcon(QStringLiteral(":/icons/natalium.svg"))));
}

int RunMainProgram(int& argc, char** argv, bool autoMode, int (*today)(),
                   std::unique_ptr<ProgramSession> started)
{
    // The token the desktop started us with lets the window that is already running take the
    // focus: a second start hands it over (Qt's Wayland plugin uses and removes it at a first).
    const QByteArray activationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    QApplication application(argc, argv);

    // A second start hands over to the running instance and ends before it reads any setting.
    SingleInstance instance;
    switch (instance.Claim(activationToken)) {
    case SingleInstance::Outcome::Claimed:
        break;
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::Busy:
        return 1; // said on standard error
    }
    // Showing the window makes Qt's accessibility support connect to the session bus, and the
    // window is put on the screen only after that connection is made (it can mean starting a
    // bus first). Connecting now, beside the work below, takes that wait off the start.
    const std::future<void> sessionBus =
        std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });

    QApplication::setApplicationName(QStringLiteral("Natalium"));
    // The app id goes with every window from its creation (Wayland); the icon is given once
    // the window has been drawn, since turning it into the window system's pixmaps loads the
    // image plugins and would hold back the first drawing.
    QGuiApplication::setDesktopFileName(QStringLiteral("natalium"));
    QApplication::setFont(VerdanaFont());

    const QSize screen = QApplication::primaryScreen() != nullptr
                             ? QApplication::primaryScreen()->size()
                             : QSize(1024, 768);
    const SettingsEnvironment environment =
        SettingsEnvironment::FromSystem({screen.width(), screen.height()});
    // A session handed over by the check has been created and has read the settings already.
    const bool handedOver = started != nullptr;
    const std::unique_ptr<ProgramSession> owned =
        handedOver ? std::move(started)
                   : std::make_unique<ProgramSession>(ProgramFolder(), ConfigStore());
    ProgramSession& session = *owned;
    if (handedOver)
        session.ContinueWithWholeList();
    else
        session.Create(autoMode, SystemShortDateFormat(), environment.defaultDataFolder);
    session.SetToday(today());

    QtUserDialogs dialogs([&session] { return session.Settings().LanguageCode; });

    // The windows are created once, the main window first; the settings are applied right
    // after it, as the settings window's creation always did.
    TMainForm mainForm(session, dialogs);
    mainForm.SetClock(today);
    // A user's first start sets up the start at log-on, as the installer once did.
    if (std::string error;
        !SetUpStartupEntryAtFirstStart(session.Store(), session.App().programFolder, error))
        dialogs.ShowMessage(error);
    session.ApplyStartupSettings(environment);
    mainForm.SettingsApplied();

    // The editor is made when it is first needed: the first paint does not show it.
    std::unique_ptr<TEditForm> editForm;
    const auto editor = [&]() -> TEditForm& {
        if (!editForm)
            editForm =
                std::make_unique<TEditForm>(session.EditorContext(), session.Store(), &mainForm);
        return *editForm;
    };
    session.SetEditor([&editor](const std::string& caption) { return editor().EditList(caption); });

    // The lists window is made when first asked for; the main window owns it from then on.
    TShowListsForm* lists = nullptr;
    mainForm.SetListsWindow([&](bool yearCalendar) {
        if (lists == nullptr) {
            TShowListsForm::MainWindowHooks hooks;
            hooks.caption = [&mainForm] { return mainForm.windowTitle().toStdString(); };
            lists = new TShowListsForm(session, dialogs, std::move(hooks), &mainForm);
        }
        if (yearCalendar)
            lists->ShowYearCalendar();
        else
            lists->ShowNameList();
    });

    QObject::connect(&instance, &SingleInstance::activationRequested, &mainForm,
                     [&mainForm](const QByteArray& token) { RaiseAtRequest(mainForm, token); });
    QObject::connect(
        &mainForm, &TMainForm::quitRequested, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    // The version is recorded, and the news shown once after a change, only at a start whose
    // main window stays: a quiet automatic start must not take the news away.
    QObject::connect(
        &mainForm, &TMainForm::startupWorkDone, &mainForm,
        [&] {
            SetApplicationIdentity();
            ShowNewsAtStart(mainForm, session, dialogs,
                            [&mainForm](const std::function<void()>& command) {
                                mainForm.RunWrapped(command);
                            });
        },
        Qt::QueuedConnection);

    // The birthday calendar goes to the server after every save, and once the reminders of a
    // start are on the screen (a quiet automatic start that ends sends nothing).
    BackgroundPublish publish(session);
    session.SetSaveFollower([&publish] { publish.Request(); });
    QObject::connect(
        &mainForm, &TMainForm::startupWorkDone, &publish, [&publish] { publish.Request(); },
        Qt::QueuedConnection);
    QObject::connect(&publish, &BackgroundPublish::finished, &mainForm,
                     &TMainForm::ShowPublishProblem);
    // Without a Secret Service the password is asked for once a run and kept in memory only.
    QObject::connect(&publish, &BackgroundPublish::passwordNeeded, &mainForm, [&] {
        const SyncAccount account = LoadSyncAccount(session.Store());
        std::string password;
        if (!AskAccountPassword(&mainForm, session.LanguageCode(), account.server, account.user,
                                password))
            return;
        if (SaveAccountPassword(session.LanguageCode(), account.server, account.user, password)
                .status != SecretStatus::Done)
            RememberPasswordForThisRun(session.Passwords(), account.server, account.user,
                                       std::move(password));
        publish.Request();
    });

    // Mapped first, completed before its first paint (see CompleteShownWindow).
    mainForm.show();
    mainForm.CompleteShownWindow();
    const int status = QApplication::exec();
    session.SetSaveFollower({});
    editForm.reset(); // stores its geometry while the main window still exists
    return status;
}

} // namespace natalium
