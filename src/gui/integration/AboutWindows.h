#pragma once
// The about and news windows as the main window uses them: each created when it is first
// needed, as a child of the main window, and reused after that.
class QWidget;

namespace natalium {

class ProgramSession;
class TMainForm;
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

// After the main window's start-up work: records the version and shows the news when it is
// due, the countdown paused meanwhile.
void ShowNewsAtStart(TMainForm& mainForm, ProgramSession& session, UserDialogs& dialogs);

} // namespace natalium
