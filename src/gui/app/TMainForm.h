#pragma once
// The main window: the reminder view with its tool bar, countdown bar and status bar. It shows
// the state of the program session and forwards the user's commands to it.
#include "core/app/CommandPause.h"
#include "core/app/ProgramSession.h"
#include "core/integration/desktop/StartAlerts.h"
#include "gui/app/SessionSignals.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/integration/QtDesktopAlerts.h"

#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QTextEdit;
class QTimer;
class QToolButton;

namespace natalium {

class HelpHook;
class TClrBtn;
class UserDialogs;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // `dialogs` answers the questions core logic asks; both outlive the window.
    TMainForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, named as the rest of the program and the help refer to them.
    QFrame* SpeedPanel = nullptr;
    QToolButton* SpeedOpen = nullptr;
    QToolButton* SpeedEdit = nullptr;
    QToolButton* SpeedSave = nullptr;
    QToolButton* SpeedOptions = nullptr;
    QToolButton* SpeedTranslate = nullptr;
    QToolButton* SpeedBackup = nullptr;
    QToolButton* SpeedPrint = nullptr;
    QToolButton* SpeedInfo = nullptr;
    QToolButton* SpeedEinde = nullptr;
    QLabel* LabelDatum = nullptr;
    QTextEdit* DagenMemo = nullptr;
    QFrame* GaugePanel = nullptr;
    QProgressBar* Gauge = nullptr;
    TClrBtn* BtnPauze = nullptr;
    QFrame* StatusPanel = nullptr;
    QLabel* AantalLabel = nullptr;
    QLabel* PublishLabel = nullptr; // what failed when the calendar was last published
    QTimer* Timer = nullptr;
    QTimer* TimerDatum = nullptr;
    QMenu* PopupInfo = nullptr;
    QMenu* PopupPrint = nullptr;
    QMenu* PopupBackup = nullptr;

    ProgramSession& Session() { return session_; }

    // The local clock as a day number; the date watch asks it every minute.
    void SetClock(std::function<int()> clock) { clock_ = std::move(clock); }

    // The settings were applied at start-up: countdown bar and the window's place.
    void SettingsApplied();

    // Called right after the first show(), before the first paint: makes the reminder view,
    // gives the tool buttons their images and the commands their state. These wait until the
    // window is on the screen because the view's text loads the font database, the first image
    // sets Qt looking through its image plugins, and the first change of a button's state wakes
    // the accessibility bridge, which connects to the session bus. (RunStartupWork completes
    // the window too, for a window shown without this call.)
    void CompleteShownWindow();

    // Runs the start-up work of the first paint now (normally the first paint does it).
    // Returns false when the program is to end at once (automatic mode with nothing due).
    bool RunStartupWork();
    bool StartupWorkDone() const;

    // Lays the window out and rebuilds the reminder view, for code that changed what either
    // depends on (the settings, a restore). A plain resize only lays out.
    void FormResize();
    void ApplyInterfaceTexts();
    // The settings dialog's OK or Cancel applied the settings: the place they checked, the
    // view, the commands' state.
    void OptionsApplied();
    void RefreshView();
    void SetDateLabel();
    void SyncCommandState(); // buttons and labels show the session's state
    // What the last publish of the birthday calendar came to: the problem in the status bar
    // (its whole text as the tool tip), or nothing once a publish went well.
    void ShowPublishProblem(const QString& problem);

    // Runs a command of the main window with the countdown stopped while it runs, and as
    // `after` says afterwards (core/app/CommandPause.h). Buttons, labels and the view show the
    // session's state again when it returns.
    void RunCommand(AfterCommand after, const std::function<void()>& command);
    // The common case: the countdown runs on afterwards if it ran before.
    void RunWrapped(const std::function<void()>& command)
    {
        RunCommand(AfterCommand::Resume, command);
    }
    // Shows what a command of the session did to the view (ends the program when it says so).
    void ShowViewUpdate(ViewUpdate update);

    // Commands of the tool bar.
    void SpeedOpenClick();
    void SpeedEditClick();
    void SpeedSaveClick();
    void SpeedOptionsClick();
    // The Synchronise window (its own shortcut; the settings dialog has a row for it too).
    void SyncClick();
    void SpeedTranslateClick();
    void SpeedBackupClick();
    void SpeedPrintClick();
    void SpeedInfoClick();
    void SpeedEindeClick();
    void HelpClick();
    void AboutClick();
    void ToonKalenderClick();
    void ToonNamenClick();
    // The calendar export of the print menu: asks for a file, then ExportCalendar.
    void ExportIcsClick();
    void ExportCalendar(const std::string& file);
    void SchrijfBackupClick();
    void LeesBackupClick();
    void BtnPauzeClick();
    void TimerTimer();
    void TimerDatumTimer();

    // The lists window: the year calendar (true) or the list of all names, shown modally.
    using ListsHook = std::function<void(bool yearCalendar)>;
    void SetListsWindow(ListsHook lists) { lists_ = std::move(lists); }

signals:
    // The program is to end without a question (automatic mode with nothing due).
    void quitRequested();
    // The start-up work is done and the window stays: the reminders are shown.
    void startupWorkDone();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void AddShortcuts();
    // Accessible names of the controls in the language `code` (ApplyInterfaceTexts sets them
    // with the rest).
    void ApplyControlNames(const std::string& code);
    void LayOut();
    void CompleteControls();
    void SetToolButtonImages();
    void UseThemeIcons();
    void ShowCountdown();
    QToolButton* MakeToolButton(const char* name, const char* themeIcon, const char* image,
                                int left, int helpContext);
    void ShowPopup(QMenu* menu, QPoint at);
    void RenderView();
    void ShowList(bool yearCalendar);
    bool FormClose();

    ProgramSession& session_;
    StartAlerts startAlerts_;       // today's sound and notifications, once per run
    QtDesktopAlerts desktopAlerts_; // its default action raises this window
    UserDialogs& dialogs_;
    WindowDialogs ownDialogs_; // the dialogs of its own commands, over this window
    SessionSignals sessionSignals_;
    std::unique_ptr<HelpHook> helpHook_;
    ListsHook lists_;
    std::function<int()> clock_;
    bool quitting_ = false;
    bool countdownClose_ = false; // the countdown, not the user, closes the window
    bool startupBegun_ = false;
    bool startupQueued_ = false; // waiting for the first drawing
};

} // namespace natalium
