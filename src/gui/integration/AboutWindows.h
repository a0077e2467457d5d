#pragma once
// The about and news windows as the main window uses them: each created when it is first
// needed, as a child of the main window, and reused after that.
#include <functional>

class QWidget;

namespace natalium {

class ProgramSession;
class TAboutForm;
class TBerichtForm;
class UserDialogs;

// The windows of `mainWindow`, created at the first call.
TAboutForm& AboutWindow(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs);
TBerichtForm& NewsWindow(QWidget& mainWindow, ProgramSession& session);

// Shows the about window modally over the main window.
void ShowAboutWindow(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs);

// Shows the news window modally over the main window.
void ShowNewsWindow(QWidget& mainWindow, ProgramSession& session);

// At a start that shows the main window: records the version in the settings and returns
// whether the news is due (a version was recorded before and it differs). A failure to
// record is shown to the user.
bool RecordVersionAtStart(ProgramSession& session, UserDialogs& dialogs);

// Runs `command` as the main window runs each of its commands (its countdown paused meanwhile).
using MainWindowCommand = std::function<void(const std::function<void()>& command)>;

// After the main window's start-up work: records the version and shows the news over
// `mainWindow` when it is due, as a command of that window (`runCommand`).
void ShowNewsAtStart(QWidget& mainWindow, ProgramSession& session, UserDialogs& dialogs,
                     const MainWindowCommand& runCommand);

} // namespace natalium
