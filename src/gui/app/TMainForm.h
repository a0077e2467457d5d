#pragma once
// The main window: the reminder view with its tool bar, countdown bar and status bar. It shows
// the state of the program session and forwards the user's commands to it.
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
class ProgramSession;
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
    QTimer* Timer = nullptr;
    QTimer* TimerDatum = nullptr;
    QMenu* PopupInfo = nullptr;
    QMenu* PopupPrint = nullptr;
    QMenu* PopupBackup = nullptr;

    ProgramSession& Session() { return session_; }

    // The local clock as a day number; the date watch asks it every minute.
    void SetClock(std::function<int()> clock) { clock_ = std::move(clock); }

    // The settings were applied at start-up: countdown, countdown bar and the window's place.
    void SettingsApplied();

    // Runs the start-up work of the first paint now (normally the first paint does it).
    // Returns false when the program is to end at once (automatic mode with nothing due).
    bool RunStartupWork();
    bool StartupWorkDone() const;

    void FormResize();
    void ApplyInterfaceTexts();
    void RefreshView();
    void SetDateLabel();
    void SyncCommandState(); // buttons and labels mirror the session's state

    // Commands of the tool bar.
    void SpeedOpenClick();
    void SpeedEditClick();
    void SpeedSaveClick();
    void SpeedOptionsClick();
    void SpeedTranslateClick();
    void SpeedBackupClick();
    void SpeedPrintClick();
    void SpeedInfoClick();
    void SpeedEindeClick();
    void HelpClick();
    void AboutClick();
    void BtnPauzeClick();
    void TimerTimer();
    void TimerDatumTimer();
    void MakeNewFile();
    // Shows the editor (with `caption` for this showing when not empty); on OK the list counts
    // as changed, Save is enabled and the view rebuilt. The countdown stays stopped.
    bool EditList(const std::string& caption = {});

    // Windows of other parts plug in here: they are shown modally inside the countdown wrap.
    // Returns true for OK.
    using EditorHook = std::function<bool(const std::string& caption)>;
    void SetEditor(EditorHook editor) { editor_ = std::move(editor); }

    // The lists window: the year calendar (true) or the list of all names, shown modally.
    using ListsHook = std::function<void(bool yearCalendar)>;
    void SetListsWindow(ListsHook lists) { lists_ = std::move(lists); }

    // The file chooser of Open; returns the chosen path or an empty text. Tests replace it.
    using OpenFileHook = std::function<std::string(TMainForm&, const std::string& folder,
                                                   const std::string& fileName)>;
    void SetOpenFileChooser(OpenFileHook chooser) { chooseOpenFile_ = std::move(chooser); }

    // The caller rectangle dialogs centre on.
    struct Rect {
        int top = 0;
        int left = 0;
        int width = 0;
        int height = 0;
    };
    Rect CallerRectangle() const;

signals:
    // The program is to end without a question (automatic mode with nothing due).
    void quitRequested();
    // The start-up work is done and the window stays: the reminders are shown.
    void startupWorkDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QToolButton* MakeToolButton(const char* name, const char* themeIcon, const char* fallback,
                                int left, int helpContext);
    void RunWrapped(const std::function<void()>& command);
    void ShowPopup(QMenu* menu, QPoint at);
    void RenderView();
    void ShowNotBuiltYet();
    void ShowList(bool yearCalendar);
    bool FormClose();

    ProgramSession& session_;
    UserDialogs& dialogs_;
    std::unique_ptr<HelpHook> helpHook_;
    EditorHook editor_;
    ListsHook lists_;
    OpenFileHook chooseOpenFile_;
    std::string lastChosenFile_;
    std::function<int()> clock_;
    int lastDateWatched_ = -1; // none at start: the first tick of the date watch always acts
    bool closing_ = false;
    bool quitting_ = false;
    bool startupBegun_ = false;
};

} // namespace natalium
