/*
 * Finds or creates the about and news forms as direct children of the main window, so each is
 * built once and owned by it, and shows them over the main window's frame. At start, the version
 * is recorded in the store and the news is shown only when due, through the main window's command
 * runner.
 */
#include "gui/integration/AboutWindows.h"

#include "core/app/ProgramSession.h"
#include "core/model/ProgramIdentity.h"
#include "gui/integration/TAboutForm.h"
#include "gui/integration/TBerichtForm.h"

#include <QWidget>

namespace natalium {

TBerichtForm& NewsWindow(QWidget& mainWindow, ProgramSession& session)
{
    // Only direct children count: the new form is parented to `mainWindow`, so the next call finds
    // it here.
    if (auto* existing = mainWindow.findChild<TBerichtForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TBerichtForm(
        session.App().programFolder, [&session] { return session.LanguageCode(); }, &mainWindow);
}

TAboutForm& AboutWindow(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs)
{
    if (auto* existing = mainWindow.findChild<TAboutForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    QWidget* main = &mainWindow;
    // The lambdas read the language and window title at each call, not once at creation.
    return *new TAboutForm(
        session.App().programFolder, [&session] { return session.LanguageCode(); },
        [main] { return main->windowTitle().toStdString(); }, dialogs,
        [main, &session] { ShowNewsWindow(*main, session); }, &mainWindow);
}

void ShowAboutWindow(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs)
{
    AboutWindow(mainWindow, session, dialogs).ShowAbout(mainWindow.frameGeometry());
}

void ShowNewsWindow(QWidget& mainWindow, ProgramSession& session)
{
    NewsWindow(mainWindow, session).ShowNews(mainWindow.frameGeometry());
}

bool RecordVersionAtStart(ProgramSession& session, UserDialogs& dialogs)
{
    const std::string version = VersionText(session.LanguageCode());
    const VersionRecord record = TBerichtForm::FormCreate(session.Store(), version);
    // A recording failure is reported, but the news check still runs on what `FormCreate`
    // returned.
    if (!record.error.empty())
        dialogs.ShowMessage(record.error);
    return NewsDue(record.previous, version);
}

void ShowNewsAtStart(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs,
                     const MainWindowCommand& runCommand)
{
    if (!RecordVersionAtStart(session, dialogs))
        return;
    // As every command of the main window: the countdown waits while the window is open.
    runCommand([&mainWindow, &session] { ShowNewsWindow(mainWindow, session); });
}

} // namespace natalium
