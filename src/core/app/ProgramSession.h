#pragma once
// Everything one run of the program holds in memory: the main window's state, the applied
// settings and their working copy, the countdown, the birthday list, the vocabulary and the
// reminder view. The main window and the text mode both drive the start-up through it, so the
// two show the same reminders.
#include "core/editing/ListEditing.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/sync/AccountPassword.h"
#include "core/lists/ListPreparation.h"
#include "core/messages/Vocabulary.h"
#include "core/messages/WordOrderEditor.h"
#include "core/model/AppState.h"
#include "core/model/Countdown.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/OwnFiles.h"
#include "core/model/ReminderView.h"
#include "core/model/SessionObserver.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/TSettings.h"
#include "core/settings/WindowGeometry.h"
#include "core/support/UserDialogs.h"
#include "platform/ConfigStore.h"
#include "platform/FileStamp.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace natalium {

struct SettingsRequest;
struct RestoreRun;

// The birthday editor the session's commands open (none in the text mode): shown modally on the
// list, a non-empty `caption` replacing its usual caption for this showing. True when it was
// closed with OK. Tests put their own answers here, as they answer the dialogs with their own
// UserDialogs.
using ListEditor = std::function<bool(const std::string& caption)>;

// What a command did to the reminder view.
enum class ViewUpdate {
    Unchanged,  // nothing to show anew
    Rebuilt,    // `view` holds new lines
    Failed,     // the view could not be rebuilt; the error was shown
    EndProgram, // automatic mode with nothing due: end at once, ask nothing, save nothing
};

enum class StartupOutcome {
    Shown,      // the reminder view is ready
    Failed,     // the view could not be built (a date that cannot be read); the error was shown
    EndProgram, // automatic mode with nothing due
};

ViewUpdate ToViewUpdate(RefreshOutcome outcome);

// The session is what the calendar commands read (CalendarSubject).
class ProgramSession final : public CalendarSubject {
public:
    ProgramSession(std::string programFolder, ConfigStore store);
    virtual ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    // The state, as windows and reports read it. It changes only through the commands below.
    // The program's identity, folders and what it knows of the data file:
    const AppState& App() const override { return app_; }
    // The list's edit state, which Save and Edit show (changed by its transitions only):
    const EditState& EditFlags() const override { return edit_; }
    const TSettings& Settings() const override { return settings_; }
    const SettingsControls& Controls() const { return controls_; }
    const Countdown& AutoCloseCountdown() const { return countdown_; }
    const EntryList& Entries() const override { return entries_; }
    const Vocabulary& Words() const { return vocabulary_; }
    const ConfigStore& Store() const { return store_; }

    // The reminder lines as last built.
    const std::vector<ReminderLine>& View() const { return view_; }

    // The main window's geometry: read from "Defaults" at creation, checked against the screen
    // by the settings, and the window's own once it is shown.
    const WindowGeometry& MainWindow() const { return mainWindow_; }
    void SetMainWindow(const WindowGeometry& geometry) { mainWindow_ = geometry; }

    // Today as a day number; the caller keeps it current.
    const int& Today() const { return today_; }
    void SetToday(int day) { today_ = day; }

    // What reading the data file at start-up found; the text mode's exit status tells the
    // user's scripts whether the whole list was shown.
    const ReadOutcome& StartupRead() const { return startupRead_; }

    // A run that only shows the reminders (the text mode): the start-up reads just the entries
    // the view needs, so a long list costs no more memory than its reminders. Nothing is then
    // to be edited or saved.
    void ShowRemindersOnly() { remindersOnly_ = true; }
    // The entries such a run keeps (Entries() then holds none).
    const std::vector<DueEntry>& KeptReminderEntries() const { return due_; }

    // A command that goes through the list without keeping it (the calendar export): the
    // start-up work gives every entry of the data file to `each` as it is read, in file order,
    // and Entries() then holds none. Nothing is to be edited or saved.
    void PassEntriesTo(EntryVisitor each) { passEntries_ = std::move(each); }
    // Gives every entry of the data file to `each` once more, as the start-up work read it, and
    // tells nobody anything: false when the file is no longer the one read then.
    bool PassEntriesAgain(const EntryVisitor& each);

    void SetEditor(ListEditor editor) { editor_ = std::move(editor); }
    // Called after every save of the list, and after a change of the settings the calendar is
    // made from (the windows publish the birthday calendar then, in the background).
    void SetSaveFollower(std::function<void()> follower) { saveFollower_ = std::move(follower); }

    // Who is told of changes made by the commands below (none: nobody). One at a time; the
    // windows' side passes it on to whoever listens.
    void SetObserver(SessionObserver* observer)
    {
        observer_ = observer;
        edit_.SetObserver(observer);
    }

    // Creation of the main window: the program identity, the window geometry from "Defaults",
    // the start-up date format and the default data folder.
    void Create(bool autoMode, const std::string& systemDateFormat,
                const std::string& defaultDataFolder);

    // Loads and applies the settings in start-up mode.
    void ApplyStartupSettings(const SettingsEnvironment& environment);

    // The start-up work of the first paint that is not about the window itself: the data-file
    // template copy, the vocabulary upgrade, the column titles, the word order and the words,
    // the data file and the reminder view. A data folder named in the settings that is not
    // there is reported instead, nothing is made in it, and the outcome is Failed with an empty
    // list that cannot be edited or saved (MissingDataFolderProblem).
    StartupOutcome RunStartupWork(UserDialogs& dialogs);

    // The calendar file of the settings follows the list: unless it is in step with the data
    // file as it stands (CalendarFileInStep), it is written anew from the list as read from that
    // file. Run at start-up once the list is read, and after a restore; every save writes it
    // anyway. A run that shows only the reminders reads the whole list for it. False when it
    // could not be written (the user was told).
    bool KeepCalendarInStep(UserDialogs& dialogs);

    // An automatic start that has nothing to show: true when the settings, the data file and
    // the vocabulary are all in place, reading them asks or tells the user nothing, and no
    // birthday falls inside the window. Reads only; the settings are then applied, and the
    // session holds only the reminders, as in the text mode. A start for which this is true can
    // end before any window exists; one that goes on keeps this session (ContinueWithWholeList).
    bool NothingDueQuietly(const SettingsEnvironment& environment, const std::string& helpFilePath);

    // A start that NothingDueQuietly did not end goes on with the whole list, which the window
    // edits: its start-up work takes the data file's bytes and the words that check read, as
    // long as the files have not changed since, rather than reading them again. View() holds the
    // check's reminders until then.
    void ContinueWithWholeList();

    // Rebuilds the reminder view for `today`.
    RefreshOutcome Refresh(UserDialogs& dialogs);

    // The main window's commands. The window holds a CommandPause around each (Open: Resume,
    // Edit: StayStopped) and shows the flags and the view afterwards.

    // Open: offers to keep unsaved edits, asks for a file (UserDialogs::ChooseOpenFile, in the
    // data folder, "Natalium.dat" the first time and the file chosen last afterwards), reads it
    // and rebuilds the view. Unchanged when no file was chosen or unsaved edits could not be
    // saved.
    ViewUpdate Open(UserDialogs& dialogs);
    // Edit: shows the editor (SetEditor). Only a real change of a name, a date,
    // a row or the order marks the list as changed and enables Save; the view is rebuilt after
    // OK.
    ViewUpdate Edit(UserDialogs& dialogs);
    // Save, from the tool bar. True when written.
    bool Save(UserDialogs& dialogs);
    // The settings converted the list's dates to another format: the list differs from its
    // file and is saved as Save does. Save stays enabled when the save fails, so that the close
    // asks again.
    bool SaveConvertedList(UserDialogs& dialogs);
    // Reads the default data file again, as after a restore from a backup, and rebuilds the view;
    // Save is disabled afterwards.
    ViewUpdate ReadDefaultDataFile(UserDialogs& dialogs);

    // The command line's read of the list as the windows' start-up reads it, the settings
    // applied. False when no list was read that could be edited.
    bool ReadListForCommand(UserDialogs& dialogs);
    // The list as read for the lists of the command line, the settings applied: the column
    // titles of their language and the data file, but none of the start-up's other work. False
    // when no list was found.
    bool ReadListForDocument(UserDialogs& dialogs);

    // The command line's import was applied to the list (core/integration/import/
    // ImportCommand.h): saved as Save does, the list's lock already held by the caller.
    // Complete when the list, its UIDs and what follows a save (the calendar file) were all
    // written; the user was told of what failed.
    enum class ImportSave { Complete, Incomplete, Failed };
    ImportSave SaveImportedList(UserDialogs& dialogs);
    // An import changed no line but met UIDs for the first time: they are kept beside the list
    // as it is on disk. False with the reason in `error` when they could not be written.
    bool KeepListUids(std::string& error);

    // Before a restore copies anything: when the list has unsaved changes, asks whether to keep
    // them (Yes saves). False when the user cancels or the save fails: the restore must not go
    // on.
    bool KeepChangesBeforeRestore(UserDialogs& dialogs);
    // After a restore that copied files: the vocabulary is read again when its file came back,
    // and the data file is read again. A data file that holds text but no entry that can be read
    // leaves the list shown as it was (and says so) with editing off, so the restored file is not
    // written over. Save ends up disabled. The caller rebuilds the reminder view.
    void ReloadAfterRestore(UserDialogs& dialogs, const RestoreRun& run);

    // The countdown around a command of the main window (CommandPause): suspended while the
    // command's window is open, then resumed as it was, stopped for good (`paused`: its button
    // offering to continue), or started anew when the countdown setting is on.
    Countdown::Suspension SuspendCountdown(bool paused);
    void ResumeCountdown(const Countdown::Suspension& suspension);
    void RestartCountdownFromSettings();

    // The close request: the close question ("<caption> - Changes") when Save is enabled, and
    // after Yes the keep-changes question and the save. True when the program is to end. A
    // Cancel, or a save that failed, keeps it running with the list in memory; the date format
    // of the start is put back only when it ends. The window's geometry is stored either way.
    bool CloseRequest(UserDialogs& dialogs, const std::string& caption,
                      const WindowGeometry& geometry);

    // The interface language was applied: the column titles for the next list and the count
    // of names read.
    void InterfaceLanguageApplied();
    // "<n> Names read" as set by the last read or the last language change.
    std::string NamesReadLabel() const;

    // The date watch, every minute: sets `today` to `now` and tells whether the day differs
    // from the one the view was last built for at start-up or by an earlier change, so that the
    // date label and the view must follow.
    bool DateWatch(int now);

    // The settings dialog's working copy (Controls()), with the options other commands change
    // (the date format found in a data file, the countdown setting) taken anew from where they
    // are kept. The settings dialog starts from this each time it opens.
    const SettingsControls& SettingsDialogControls();
    // The working copy as the user changes it in the dialog; applies nothing.
    void SetSettingsDialogControls(const SettingsControls& controls) { controls_ = controls; }
    // The settings dialog was moved by the user: the place is kept for its next opening and in
    // the settings file. False with `error` when the file cannot be written.
    bool KeepSettingsDialogPlace(int top, int left, std::string& error);
    // The settings dialog's OK (core/app/SettingsCommand.h): applies `request.controls` as the
    // start-up does, with the steps of an interactive change, and stores them (telling the user
    // when they cannot be written). False, having applied nothing, when the data folder field
    // names no usable folder (the user was told why, or declined to create it) or the calendar
    // file is no full path; the dialog then stays open. Afterwards MainWindow() holds the main
    // window's checked place, which the window takes over.
    bool AcceptSettings(SettingsRequest& request);
    // Cancel: the stored values loaded and applied as at start-up; the date format in effect
    // stays.
    void CancelSettings(const SettingsEnvironment& environment);

    // The countdown's commands from the main window: the pause button, and one tick of its
    // timer (true when the countdown has run out). A change is announced as
    // SessionChange::Countdown.
    void PauseClick();
    bool CountdownTick();
    // Stops the countdown for good (a window the user works in was opened).
    void StopCountdown();

    // The editor's commands on the list (core/editing/ListEditing.h), for the editor the
    // session opens.
    ListEditing EditorContext();
    // The word-order window's editor of the words and their order.
    WordOrderEditor WordOrderContext();

    // The lists' document: with unsaved edits first the question whether to save them (asked
    // through `dialogs`, a Yes saves as Save does), then the sort for `kind`, the document, and
    // the sort put back; the sorts are no edits. A date that stopped a sort is told in
    // `sortError` (when given), not shown: the list reports it itself. Announced as
    // SessionChange::EditState.
    ListBuild BuildList(ListKind kind, ListSource source, UserDialogs& dialogs,
                        const std::string& listsCaption, std::string* sortError = nullptr);

    // The main window shows the countdown bar exactly while the countdown setting is on,
    // whether the countdown runs or is paused.
    bool CountdownBarVisible() const { return settings_.TimerOn; }

    // The help file of `languageCode` (the system language at creation) becomes
    // App().helpFilePath; when it is missing the user is told, and help shows nothing.
    void LocateHelpFile(std::string_view languageCode, UserDialogs& dialogs);

    // Column titles of the birthday list in the interface language.
    static std::array<std::string, 3> ColumnTitlesFor(std::string_view languageCode);

    const std::string& LanguageCode() const { return settings_.LanguageCode; }

    // The server passwords this run keeps in memory where no Secret Service keeps them
    // (AccountPassword.h): the Synchronise window puts them here, the publish takes them.
    RunPasswords& Passwords() { return runPasswords_; }

    // The main window's geometry, kept in "Defaults" between runs.
    bool StoreMainWindowGeometry(std::string& error) const;

    // The places of this session: the data folder of the settings (where Save writes, also when
    // the list was opened from another file), the user's default data folder, the program
    // folder and the settings file.
    OwnFilePlaces OwnPlaces() const override;

private:
    // The context of the data file operations for the current state.
    DataFileContext DataContext(UserDialogs& dialogs);
    // Reads `path` into the list; a missing file starts a new list, which the editor then opens
    // on, with the countdown stopped.
    ReadOutcome ReadList(DataFileContext& context, const std::string& path);
    // The new list of a missing file: the countdown stops and the editor opens on it, after the
    // message that the file was not found.
    void EditNewList(const ReadOutcome& read, UserDialogs& dialogs);
    // What follows every save of the list: the calendar file of the settings, then the save
    // follower. False when the calendar file could not be written (the user was told); the save
    // stays done.
    bool FollowSave(UserDialogs& dialogs);
    // Save through `context`, and what follows it. `followed` (when given) tells whether that
    // went without a word.
    bool SaveList(DataFileContext& context, bool* followed = nullptr);
    // The keep-changes question (AskKeepChanges), and what follows a save it made.
    KeepChanges KeepChangesAsked(DataFileContext& context, bool showCancel);

    void Announce(SessionChange what) const
    {
        if (observer_ != nullptr)
            observer_->SessionChanged(what);
    }

    // Tells the observer of `what` when the command that made it ends, however it ends.
    class Announcing {
    public:
        // The edit state's transitions are held until then, and told once.
        Announcing(ProgramSession& session, SessionChange what)
            : session_(session), what_(what), holding_(session.edit_)
        {
        }
        ~Announcing() { session_.Announce(what_); }
        Announcing(const Announcing&) = delete;
        Announcing& operator=(const Announcing&) = delete;

    private:
        const ProgramSession& session_;
        SessionChange what_;
        EditState::Holding holding_;
    };

    // Shows the editor and sets the edit flags from what really changed; true for OK.
    bool ShowEditor(const std::string& caption);

    AppState app_;
    EditState edit_;
    TSettings settings_;
    SettingsControls controls_;
    Countdown countdown_;
    EntryList entries_;
    Vocabulary vocabulary_;
    ConfigStore store_;
    WindowGeometry mainWindow_;
    std::vector<ReminderLine> view_;
    std::vector<DueEntry> due_; // the entries a run that only shows the reminders keeps
    int today_ = 0;
    ReadOutcome startupRead_;
    bool remindersOnly_ = false;
    EntryVisitor passEntries_; // set: a run that keeps no entry (PassEntriesTo)
    // What the check of an automatic start read, for the start-up work that follows it: the
    // data file's bytes, and the stamp and sections of the vocabulary file its words came from.
    struct KeptWords {
        std::string path;
        FileStamp stamp;
        MessageSections sections;
    };
    HeldDataFile startupBytes_;
    std::optional<KeptWords> startupWords_;
    ListEditor editor_;
    std::function<void()> saveFollower_;
    SessionObserver* observer_ = nullptr;
    std::string lastChosenFile_; // the file name Open offers next; empty: "Natalium.dat"
    int watchedDay_ = -1;        // the day the date watch saw last
    // The data folder the program uses unless the settings name another. Only that one is made
    // when it is missing; one the user named is reported instead (a share not mounted).
    std::string defaultDataFolder_;
    RunPasswords runPasswords_;
};

// The own files of `session` (ProgramSession::OwnPlaces).
inline OwnFilePlaces OwnFilePlacesOf(const ProgramSession& session)
{
    return session.OwnPlaces();
}

} // namespace natalium
