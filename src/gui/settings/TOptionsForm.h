#pragma once
// The settings dialog. Its controls mirror the session's working copy of the options
// (SettingsControls): every change the user makes goes into it at once, and each showing shows
// it again, with whatever the editor or the lists window's sort set meanwhile and the date
// format and countdown setting in effect. OK is the session's AcceptSettings (the options
// applied and stored), Cancel its CancelSettings (the stored ones applied again); the close box
// leaves the changes in the controls for the next showing and applies nothing. The main window
// is the dialog's parent: the dialog centres on it, and takes its place before applying; the
// main window hears what was applied from the session's observer.
#include "core/settings/FieldChecks.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/WindowGeometry.h"
#include "core/support/UserDialogs.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;

namespace natalium {

class ProgramSession;
class TClrBtn;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    // What Browse asks of the folder chooser.
    struct FolderRequest {
        std::string startPath; // the data folder in effect
        std::string mask;      // files to show beside the folders: "*.dat"
        std::string caption;
        std::string heading; // the lines above the tree, separated by "\r\n"
    };
    // Shows the chooser modally; on OK returns true with the chosen folder (ending in "/").
    using FolderChooser =
        std::function<bool(QWidget* owner, const FolderRequest& request, std::string& folder)>;

    // `session` and `dialogs` outlive the dialog; `parent` is the main window (none: the
    // dialog stands alone, as in the screenshots).
    TOptionsForm(ProgramSession& session, UserDialogs& dialogs, SettingsEnvironment environment,
                 FolderChooser chooseFolder, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    // The Options command: shows the dialog modally. Returns QDialog::Accepted after OK.
    int ShowModal();

    // Check Now; until the update check is there it tells that its window is not available.
    // The check runs inside the call and asks `keepGoing` while it waits: the dialog shows that
    // it is busy, Check Now becomes a stop button, and closing the dialog stops the check too.
    using CheckNowFunction =
        std::function<void(QWidget& dialog, const std::function<bool()>& keepGoing)>;
    void SetCheckNow(CheckNowFunction checkNow) { checkNow_ = std::move(checkNow); }

    // Asks where the calendar file is to be kept, starting at `startPath`: the chosen path, or
    // an empty text when none was chosen. A save-file dialog of .ics files unless set.
    using CalendarFileChooser = std::function<std::string(
        QWidget* owner, const std::string& caption, const std::string& startPath)>;
    void SetCalendarFileChooser(CalendarFileChooser choose) { chooseCalendar_ = std::move(choose); }
    bool Checking() const { return checking_; }

    // Opens the Synchronise window over the dialog (its row's button); none: the button does
    // nothing.
    using SynchroniseFunction = std::function<void(QWidget& dialog)>;
    void SetSynchronise(SynchroniseFunction open) { synchronise_ = std::move(open); }
    void BtnSyncClick();

    // Handlers, as the buttons and fields run them.
    void BtnOKClick();
    void BtnCancelClick();
    void BtnBrowseClick();
    void BtnCheckClick();
    void TimerAanClick();
    void CheckField(NumberField field);
    void CalendarCheckClick(bool on);
    void BtnCalendarClick();

    // The groups, in a body that scrolls where the screen is too low for the whole dialog.
    QScrollArea* Body = nullptr;
    // Controls, named as the help refers to them.
    QGroupBox* PathBox = nullptr;
    QLabel* PathLabel = nullptr;
    QLineEdit* PathEdit = nullptr;
    TClrBtn* BtnBrowse = nullptr;
    QCheckBox* CopyCheck = nullptr;
    QGroupBox* RadioOpstarten = nullptr;
    QCheckBox* CheckStartup = nullptr;
    QGroupBox* TimerBox = nullptr;
    QCheckBox* TimerAan = nullptr;
    QLineEdit* DuurEdit = nullptr;
    QLabel* DuurLabel = nullptr;
    QGroupBox* UpdateBox = nullptr;
    QCheckBox* UpdateCheck = nullptr;
    TClrBtn* BtnCheck = nullptr;
    QLabel* CheckStatus = nullptr; // says that an update check runs
    QGroupBox* SoundBox = nullptr;
    QCheckBox* GeluidCheckBox = nullptr;
    QCheckBox* NotifyCheckBox = nullptr; // today's birthdays as a desktop notification
    QGroupBox* CalendarBox = nullptr;
    QCheckBox* CalendarCheck = nullptr;       // keeps a calendar file up to date
    TClrBtn* BtnCalendar = nullptr;           // chooses that file
    QLabel* CalendarName = nullptr;           // the name of the file kept
    QCheckBox* NotifyAheadCheckBox = nullptr; // notifies the coming birthdays too, once a day
    QGroupBox* RadioDatum = nullptr;
    QGroupBox* RadioSorteer = nullptr;
    QGroupBox* TijdBox = nullptr;
    QLineEdit* AchterafEdit = nullptr;
    QLabel* LabelAchter = nullptr;
    QLineEdit* VoorafEdit = nullptr;
    QLabel* LabelVoor = nullptr;
    QGroupBox* RadioTaal = nullptr;
    QGroupBox* RadioMess = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnCancel = nullptr;
    QGroupBox* MailBox = nullptr;
    QLineEdit* MailEdit = nullptr;
    QGroupBox* SyncBox = nullptr;       // the server account, in a row of its own
    QLabel* SyncAccountLabel = nullptr; // the account in a few words
    TClrBtn* BtnSync = nullptr;         // opens the Synchronise window

    // The option buttons of the four radio groups, ids 0..2.
    QButtonGroup* DatumButtons = nullptr;
    QButtonGroup* SorteerButtons = nullptr;
    QButtonGroup* TaalButtons = nullptr;
    QButtonGroup* MessButtons = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QButtonGroup* MakeRadioGroup(QGroupBox* box, int SettingsControls::*control);
    // A change the user made goes into the session's working copy at once.
    template <typename Value> void Keep(Value SettingsControls::*field, Value value);
    void TabIntoChecked(QButtonGroup* group);
    void SetTabOrder();
    void SetCaptions();
    void ShowControls(); // the working copy into the widgets
    void FormPaintOnce();
    void EnableDuration();
    void ShowCalendarFile();
    void ShowSyncAccount();
    void EnableNotifyAhead();
    bool ChooseCalendarFile(); // true when a file was chosen
    void Place();
    void LayOut();
    void ShowFocusInBody(QWidget* focus);
    QRect MainWindowRectangle() const; // empty without a main window
    void TakeMainWindowPlace();        // the session keeps where the main window is now

    ProgramSession& session_;
    WindowDialogs dialogs_; // over this dialog
    SettingsEnvironment environment_;
    FolderChooser chooseFolder_;
    CheckNowFunction checkNow_;
    CalendarFileChooser chooseCalendar_;
    SynchroniseFunction synchronise_;
    std::string lastCalendarFile_; // what the box takes again when switched back on
    bool checking_ = false;
    bool stopCheck_ = false;
    bool painted_ = false;
    bool placed_ = false;
    bool scrolling_ = false; // the screen is too low: the body scrolls, OK and Cancel under it
    bool filling_ = false;   // the widgets are being filled: their signals change nothing
};

} // namespace natalium
