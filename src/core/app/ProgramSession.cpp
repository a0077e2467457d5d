#include "core/app/ProgramSession.h"

#include "core/app/StartupFiles.h"
#include "core/backup/BackupRestore.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/messages/Vocabulary.h"
#include "core/model/ProgramIdentity.h"
#include "core/model/SortGrid.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "core/support/QuietDialogs.h"
#include "platform/FileOps.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace natalium {

ProgramSession::ProgramSession(std::string programFolder, ConfigStore configStore)
    : store_(std::move(configStore))
{
    app_.programFolder = std::move(programFolder);
    countdown_.SetOnChange([this] { Announce(SessionChange::Countdown); });
}

ProgramSession::~ProgramSession()
{
    countdown_.SetOnChange({});
}

void ProgramSession::Create(bool autoMode, const std::string& systemDateFormat,
                            const std::string& defaultDataFolder)
{
    const ConfigSnapshot stored = store_.Snapshot();
    mainWindow_.top = stored.ReadInteger(kDefaultsSection, "Top", 100);
    mainWindow_.left = stored.ReadInteger(kDefaultsSection, "Left", 100);
    mainWindow_.width = stored.ReadInteger(kDefaultsSection, "Width", 700);
    mainWindow_.height = stored.ReadInteger(kDefaultsSection, "Height", 400);
    if (!systemDateFormat.empty())
        app_.shortDateFormat = systemDateFormat;
    app_.savedDateFormat = app_.shortDateFormat.substr(0, 10);
    settings_.DataFolder = defaultDataFolder;
    defaultDataFolder_ = defaultDataFolder;
    edit_.Created();
    app_.autoMode = autoMode;
}

void ProgramSession::ApplyStartupSettings(const SettingsEnvironment& environment)
{
    controls_ =
        LoadAndApplyAtStartup(store_, environment, app_, settings_, countdown_, mainWindow_);
    defaultDataFolder_ = environment.defaultDataFolder;
    const std::time_t now = std::time(nullptr);
    RemoveStaleTemporaryFiles(settings_.DataFolder, store_.FilePath(), now);
    // The calendar file's folder is the user's choice, perhaps shared: only the temporary files
    // of that one file, by the names this program gives them.
    if (!settings_.CalendarFile.empty())
        RemoveStaleTemporariesOf(settings_.CalendarFile, now - kStaleTemporarySeconds);
}

void ProgramSession::LocateHelpFile(std::string_view languageCode, UserDialogs& dialogs)
{
    app_.helpFilePath = HelpFilePathFor(app_.programFolder, languageCode);
    std::error_code error;
    if (!std::filesystem::is_regular_file(app_.helpFilePath, error))
        dialogs.ShowMessage(
            EnNl(languageCode, "Help file not found", "Help-bestand niet gevonden") + "\r" +
            app_.helpFilePath);
}

std::array<std::string, 3> ProgramSession::ColumnTitlesFor(std::string_view languageCode)
{
    if (IsDutch(languageCode))
        return {"Naam", "Datum", "Leeftijd"};
    return {"Name", "Date", "Age"};
}

DataFileContext ProgramSession::DataContext(UserDialogs& dialogs)
{
    DataFileContext context{app_, edit_, entries_, dialogs};
    context.languageCode = settings_.LanguageCode;
    context.dataFolder = settings_.DataFolder;
    context.mainCaption = MainCaption(settings_.LanguageCode);
    context.sortOrder = settings_.SortOrder;
    return context;
}

ReadOutcome ProgramSession::ReadList(DataFileContext& context, const std::string& path)
{
    const ReadOutcome read = ReadDataFile(context, path);
    EditNewList(read, context.dialogs);
    return read;
}

void ProgramSession::EditNewList(const ReadOutcome& read, UserDialogs& dialogs)
{
    if (!read.newList)
        return;
    // A new list opens the editor as Edit does; the caller rebuilds the view afterwards.
    // The message that the file was not found comes first, then the editor.
    countdown_.SetRunning(false);
    dialogs.WaitForTimedMessages();
    ShowEditor(NewListEditorCaption(settings_.LanguageCode, app_.productName));
}

bool ProgramSession::FollowSave(UserDialogs& dialogs)
{
    const bool written = KeepCalendarFile(*this, dialogs, std::time(nullptr));
    if (saveFollower_)
        saveFollower_();
    return written;
}

bool ProgramSession::SaveList(DataFileContext& context, bool* followed)
{
    if (!SpeedSaveClick(context))
        return false;
    const bool calendarWritten = FollowSave(context.dialogs);
    if (followed != nullptr)
        *followed = calendarWritten;
    return true;
}

KeepChanges ProgramSession::KeepChangesAsked(DataFileContext& context, bool showCancel)
{
    const KeepChanges kept = AskKeepChanges(context, showCancel);
    if (kept == KeepChanges::Saved)
        FollowSave(context.dialogs);
    return kept;
}

StartupOutcome ProgramSession::RunStartupWork(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    app_.firstPaintDone = true;
    watchedDay_ = today_;

    // A data folder named in the settings that is not there (a share not mounted) gets nothing
    // made in it: the list, and whatever is imported into it, would land on the local disk
    // under the mount point, out of the user's sight.
    const std::string missingFolder =
        MissingDataFolderProblem(settings_.DataFolder, defaultDataFolder_, settings_.LanguageCode);
    if (missingFolder.empty())
        CopyDataFileTemplate(app_.programFolder, settings_.DataFolder);
    if (const std::string problem = SettingsFileProblem(store_.FilePath(), settings_.LanguageCode);
        !problem.empty())
        dialogs.ShowMessage(problem);

    if (missingFolder.empty())
        UpgradeVocabularyFile(app_.programFolder, settings_.DataFolder, settings_.LanguageCode,
                              dialogs);

    app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);

    vocabulary_.SetDataFolder(settings_.DataFolder);
    // Without the folder its vocabulary is missing as well: the template's words serve, and
    // the one message is the folder's.
    QuietDialogs folderMissing;
    const MessageSections sections{settings_.VocabularySection, settings_.WordOrderSection};
    const bool wordsKept =
        startupWords_ && missingFolder.empty() && startupWords_->path == vocabulary_.FilePath() &&
        startupWords_->sections.vocabularySection == sections.vocabularySection &&
        startupWords_->sections.wordOrderSection == sections.wordOrderSection &&
        startupWords_->stamp == StampOf(startupWords_->path);
    startupWords_.reset();
    if (!wordsKept)
        vocabulary_.LoadForView(sections, app_.programFolder + kVocabularyTemplateName,
                                settings_.LanguageCode,
                                missingFolder.empty() ? dialogs : folderMissing);

    DataFileContext context = DataContext(dialogs);
    if (!missingFolder.empty()) {
        startupRead_ = LeaveListUnread(context, missingFolder);
        return StartupOutcome::Failed; // no birthdays to show, and none claimed
    }
    if (remindersOnly_) {
        context.reminderDay = today_;
        context.dueEntries = &due_;
    }
    if (passEntries_)
        context.eachEntry = &passEntries_;
    context.heldBytes = &startupBytes_;
    startupRead_ = ReadList(context, DataFilePath(settings_.DataFolder));
    startupBytes_ = HeldDataFile{}; // a later Open or restore reads the file as it is then
    KeepCalendarInStep(dialogs);

    switch (Refresh(dialogs)) {
    case RefreshOutcome::EndProgram:
        return StartupOutcome::EndProgram;
    case RefreshOutcome::Failed:
        return StartupOutcome::Failed;
    case RefreshOutcome::Shown:
        break;
    }
    edit_.StartupShown();
    return StartupOutcome::Shown;
}

bool ProgramSession::NothingDueQuietly(const SettingsEnvironment& environment,
                                       const std::string& helpFilePath)
{
    if (!app_.autoMode)
        return false;
    ApplyStartupSettings(environment);
    std::error_code ignored;
    // Whatever the first paint would copy, upgrade or report needs the window.
    if (!std::filesystem::exists(settings_.DataFolder + kDataFileName, ignored) ||
        !SettingsFileProblem(store_.FilePath(), settings_.LanguageCode).empty() ||
        FileSizeOf(settings_.DataFolder + kVocabularyFileName) <
            static_cast<std::uint64_t>(kMinimumVocabularySize) ||
        !std::filesystem::exists(helpFilePath, ignored))
        return false;
    QuietDialogs silent;
    vocabulary_.SetDataFolder(settings_.DataFolder);
    const MessageSections sections{settings_.VocabularySection, settings_.WordOrderSection};
    // The stamp is taken before the read: a change made meanwhile makes the window read anew.
    const FileStamp wordsStamp = StampOf(vocabulary_.FilePath());
    vocabulary_.LoadForView(sections, app_.programFolder + kVocabularyTemplateName,
                            settings_.LanguageCode, silent);
    if (!silent.Spoke())
        startupWords_ = KeptWords{vocabulary_.FilePath(), wordsStamp, sections};
    app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);
    // Only whether anything is due counts here: the entries that matter to the view are kept,
    // as the text mode keeps them, not the whole list. The file's bytes are kept as well, so
    // that a start that goes on makes its whole list of them without reading the file again.
    remindersOnly_ = true;
    DataFileContext context = DataContext(silent);
    context.reminderDay = today_;
    context.dueEntries = &due_;
    context.keepBytes = &startupBytes_;
    const ReadOutcome read = ReadList(context, DataFilePath(settings_.DataFolder));
    if (!read.found || silent.Spoke())
        return false;
    if (Refresh(silent) != RefreshOutcome::EndProgram || silent.Spoke())
        return false;
    // A calendar file that cannot be brought in step is for the window to tell.
    return KeepCalendarInStep(silent) && !silent.Spoke();
}

void ProgramSession::ContinueWithWholeList()
{
    remindersOnly_ = false;
    due_ = {};
    // The reminders the check made stay, for the window to show before the whole list is read.
}

namespace {

// Reads the data file of `settings` anew into `list`, or through `each` when given (see
// DataFileContext), telling nobody anything.
ReadOutcome ReadQuietly(const TSettings& settings, AppState& state, EntryList& list,
                        const HeldDataFile* held, const EntryVisitor* each)
{
    EditState edits;
    QuietDialogs quiet;
    DataFileContext context{state, edits, list, quiet};
    context.languageCode = settings.LanguageCode;
    context.dataFolder = settings.DataFolder;
    context.heldBytes = held;
    context.eachEntry = each;
    return ReadDataFile(context, DataFilePath(settings.DataFolder));
}

} // namespace

bool ProgramSession::KeepCalendarInStep(UserDialogs& dialogs)
{
    if (settings_.CalendarFile.empty() || CalendarFileInStep(*this))
        return true;
    const std::string dataFile = DataFilePath(settings_.DataFolder);
    const long long now = std::time(nullptr);
    if (!remindersOnly_ && !passEntries_) {
        // Only the list as the data file holds it: edits not saved yet, or a list from another
        // file, reach the calendar when they are saved.
        const AppState::KnownDataFile& known = app_.knownDataFile;
        if (!edit_.EditEnabled() || edit_.Changed() || edit_.ForeignFile() || edit_.NewFile() ||
            known.leftAlone || known.path != dataFile)
            return true;
        return WriteCalendarFileFrom(*this, entries_, app_.shortDateFormat, known.stamp, dialogs,
                                     now);
    }
    // The list in memory holds only the coming reminders, or none. Whatever reading the whole file
    // might say, reading it for the view has said already.
    AppState state = app_;
    EntryList whole;
    const ReadOutcome read = ReadQuietly(settings_, state, whole, &startupBytes_, nullptr);
    if (!read.found || read.unreadable || state.knownDataFile.path != dataFile)
        return true;
    return WriteCalendarFileFrom(*this, whole, state.shortDateFormat, state.knownDataFile.stamp,
                                 dialogs, now);
}

RefreshOutcome ProgramSession::Refresh(UserDialogs& dialogs)
{
    ReminderInputs inputs;
    inputs.today = today_;
    inputs.shortDateFormat = app_.shortDateFormat;
    inputs.languageCode = settings_.LanguageCode;
    inputs.daysAhead = settings_.DaysAhead;
    inputs.daysBack = settings_.DaysBack;
    inputs.autoMode = app_.autoMode;
    const RefreshOutcome outcome =
        remindersOnly_
            ? RefreshDueView(due_, inputs, vocabulary_.words, vocabulary_.order, dialogs, view_)
            : RefreshView(entries_, inputs, vocabulary_.words, vocabulary_.order, dialogs, view_);
    if (outcome == RefreshOutcome::Shown && observer_ != nullptr)
        observer_->SessionChanged(SessionChange::View);
    return outcome;
}

ViewUpdate ToViewUpdate(RefreshOutcome outcome)
{
    switch (outcome) {
    case RefreshOutcome::Shown:
        return ViewUpdate::Rebuilt;
    case RefreshOutcome::Failed:
        return ViewUpdate::Failed;
    case RefreshOutcome::EndProgram:
        break;
    }
    return ViewUpdate::EndProgram;
}

ViewUpdate ProgramSession::Open(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    const KeepChanges kept = BeginOpen(context);
    if (kept == KeepChanges::Saved)
        FollowSave(dialogs);
    if (kept == KeepChanges::SaveFailed)
        return ViewUpdate::Unchanged;
    const std::string offered =
        lastChosenFile_.empty() ? std::string(kDataFileName) : lastChosenFile_;
    const std::string chosen =
        dialogs.ChooseOpenFile(EnNl(settings_.LanguageCode, "Open", "Openen"), settings_.DataFolder,
                               offered, "Natalium Files (*.dat);;All Files (*)");
    if (chosen.empty())
        return ViewUpdate::Unchanged;
    lastChosenFile_ = chosen.substr(chosen.find_last_of('/') + 1);
    const ReadOutcome read = ReadDataFile(context, OpenedFilePath(chosen));
    EditNewList(read, dialogs);
    NoteFileOpened(context, chosen, read);
    return ToViewUpdate(Refresh(dialogs));
}

bool ProgramSession::ShowEditor(const std::string& caption)
{
    if (!editor_)
        return false;
    const auto before = entries_.NamesAndDates();
    const bool ok = editor_(caption);
    // Opening the editor, or the calendar from it, and leaving without a change changes
    // nothing. A real change counts also after Cancel: the edits stay in the list, and closing
    // must offer to keep them.
    if (entries_.NamesAndDates() != before)
        edit_.Edited();
    return ok;
}

ViewUpdate ProgramSession::Edit(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    if (!ShowEditor({}))
        return ViewUpdate::Unchanged;
    return ToViewUpdate(Refresh(dialogs));
}

bool ProgramSession::Save(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    return SaveList(context);
}

bool ProgramSession::SaveConvertedList(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    edit_.Edited();
    return Save(dialogs);
}

ViewUpdate ProgramSession::ReadDefaultDataFile(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    ReadList(context, DataFilePath(settings_.DataFolder));
    const ViewUpdate update = ToViewUpdate(Refresh(dialogs));
    edit_.ReadAgain();
    return update;
}

bool ProgramSession::ReadListForCommand(UserDialogs& dialogs)
{
    RunStartupWork(dialogs);
    return edit_.EditEnabled();
}

bool ProgramSession::PassEntriesAgain(const EntryVisitor& each)
{
    AppState state;
    EntryList none;
    const ReadOutcome read = ReadQuietly(settings_, state, none, nullptr, &each);
    return !read.unreadable && state.knownDataFile.path == app_.knownDataFile.path &&
           state.knownDataFile.stamp == app_.knownDataFile.stamp;
}

bool ProgramSession::ReadListForDocument(UserDialogs& dialogs)
{
    app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);
    DataFileContext context = DataContext(dialogs);
    return ReadList(context, DataFilePath(settings_.DataFolder)).found;
}

ProgramSession::ImportSave ProgramSession::SaveImportedList(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    context.listLocked = true;
    bool followed = true;
    if (!SaveList(context, &followed))
        return ImportSave::Failed;
    return followed && !context.uidsUnsaved ? ImportSave::Complete : ImportSave::Incomplete;
}

bool ProgramSession::KeepListUids(std::string& error)
{
    return WritePersonUids(settings_.DataFolder, app_.personUids, error);
}

bool ProgramSession::KeepChangesBeforeRestore(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    const KeepChanges answer = KeepChangesAsked(context, true);
    // A failed save leaves the edits only in memory, so nothing may replace the file now.
    return answer != KeepChanges::Cancelled && answer != KeepChanges::SaveFailed;
}

namespace {

bool EndsWithName(const std::string& path, std::string_view name)
{
    return path.size() > name.size() && path.ends_with(name) &&
           path[path.size() - name.size() - 1] == '/';
}

} // namespace

void ProgramSession::ReloadAfterRestore(UserDialogs& dialogs, const RestoreRun& run)
{
    if (!run.restored)
        return;
    const Announcing announcing(*this, SessionChange::EditState);
    const std::string& code = settings_.LanguageCode;
    if (std::any_of(run.targets.begin(), run.targets.end(), [](const std::string& target) {
            return EndsWithName(target, kVocabularyFileName);
        })) {
        vocabulary_.SetDataFolder(settings_.DataFolder);
        vocabulary_.LoadWordOrder(settings_.WordOrderSection);
        vocabulary_.LoadMessageWords(settings_.VocabularySection);
    }

    const std::string dataFile = DataFilePath(settings_.DataFolder);
    const EntryList shownEntries = entries_;
    const AppState shownState = app_;
    const EditState shownEdits = edit_;
    DataFileContext context = DataContext(dialogs);
    const ReadOutcome read = ReadList(context, dataFile);
    if (read.found && !read.unreadable && read.entryCount == 0 && FileSizeOf(dataFile) > 0 &&
        shownEntries.EntryCount() > 0) {
        // Text without a single entry is no list: keep showing the one there was, but with
        // editing off, so that no save can write over the restored file.
        entries_ = shownEntries;
        app_ = shownState;
        edit_.ShownListKept(shownEdits);
        dialogs.ShowMessage(
            EnNl(code, "The restored data file holds no birthdays that can be read:\r",
                 "Het herstelde gegevensbestand bevat geen verjaardagen die gelezen kunnen "
                 "worden:\r") +
            dataFile + "\r" +
            EnNl(code, "The list shown is kept; the file is left as it is.",
                 "De getoonde lijst blijft staan; het bestand blijft zoals het is."));
    }
    edit_.Restored();
    if (edit_.EditEnabled())
        KeepCalendarInStep(dialogs);
}

bool ProgramSession::CloseRequest(UserDialogs& dialogs, const std::string& caption,
                                  const WindowGeometry& geometry)
{
    const Announcing announcing(*this, SessionChange::EditState);
    const std::string& code = settings_.LanguageCode;
    bool stay = false;
    if (edit_.SaveEnabled()) {
        Question question;
        question.caption = caption + " - Changes";
        question.message = EnNl(code, "The birthday data have been changed. Save Changes?",
                                "De gegevens zijn gewijzigd. Wilt u de wijzigingen bewaren?");
        question.yesText = EnNl(code, "Yes", "Ja");
        question.noText = EnNl(code, "No", "Nee");
        question.cancelText = EnNl(code, "Cancel", "Annuleren");
        question.offerCancel = true;
        const Answer answer = dialogs.AskQuestion(question);
        stay = answer == Answer::Cancel;
        if (answer == Answer::Yes && edit_.SaveEnabled()) {
            DataFileContext context = DataContext(dialogs);
            // A save that fails keeps the program, and the edits, open; the user was told why.
            stay = KeepChangesAsked(context, false) == KeepChanges::SaveFailed;
        }
    }
    if (!stay)
        app_.shortDateFormat = app_.savedDateFormat;
    mainWindow_ = geometry;
    std::string error;
    if (!StoreMainWindowGeometry(error))
        dialogs.ShowMessage(error);
    return !stay;
}

bool ProgramSession::DateWatch(int now)
{
    today_ = now;
    if (now == watchedDay_)
        return false;
    watchedDay_ = now;
    return true;
}

void ProgramSession::InterfaceLanguageApplied()
{
    app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);
    app_.namesRead = entries_.EntryCount();
}

std::string ProgramSession::NamesReadLabel() const
{
    return NamesReadText(settings_.LanguageCode, app_.namesRead);
}

const SettingsControls& ProgramSession::SettingsDialogControls()
{
    if (const int format = ShortDateFormatIndex(app_.shortDateFormat); format >= 0)
        controls_.RadioDatum = format;
    controls_.TimerAan = settings_.TimerOn;
    return controls_;
}

bool ProgramSession::KeepSettingsDialogPlace(int top, int left, std::string& error)
{
    controls_.OptionsTop = top;
    controls_.OptionsLeft = left;
    return StoreOptionsPosition(store_, controls_, error);
}

void ProgramSession::PauseClick()
{
    countdown_.PauseClick(settings_.LanguageCode);
}

bool ProgramSession::CountdownTick()
{
    return countdown_.Tick();
}

void ProgramSession::StopCountdown()
{
    countdown_.SetRunning(false);
}

Countdown::Suspension ProgramSession::SuspendCountdown(bool paused)
{
    const Countdown::Suspension suspension = countdown_.Suspend();
    if (paused)
        countdown_.SetPauseCaption(Countdown::PausedCaption(settings_.LanguageCode));
    return suspension;
}

void ProgramSession::ResumeCountdown(const Countdown::Suspension& suspension)
{
    countdown_.Resume(suspension);
}

void ProgramSession::RestartCountdownFromSettings()
{
    // Closing the settings, with OK or Cancel, applies them: the countdown starts afresh when it
    // is switched on, with the running word on the pause button.
    if (settings_.TimerOn)
        countdown_.StartFromSettings(settings_.LanguageCode);
    else
        countdown_.SetRunning(false);
}

ListEditing ProgramSession::EditorContext()
{
    return ListEditing(entries_, app_, edit_, settings_, controls_);
}

WordOrderEditor ProgramSession::WordOrderContext()
{
    return WordOrderEditor(
        vocabulary_,
        {settings_.VocabularySection, settings_.WordOrderSection, settings_.LanguageCode}, today_,
        app_.productName);
}

ListBuild ProgramSession::BuildList(ListKind kind, ListSource source, UserDialogs& dialogs,
                                    const std::string& listsCaption, std::string* sortError)
{
    const Announcing announcing(*this, SessionChange::EditState);
    // A save that succeeds clears the unsaved state itself. After No, or a save that failed,
    // the edits stay unsaved: they are in the document, and closing the program still offers
    // to keep them.
    if (edit_.SaveEnabled() &&
        dialogs.AskQuestion(SaveBeforeListQuestion(listsCaption)) == Answer::Yes)
        Save(dialogs);
    ListPreparation preparation(entries_, settings_, controls_);
    preparation.editable = edit_.EditEnabled();
    preparation.shortDateFormat = app_.shortDateFormat;
    const ListBuild build = PrepareAndBuildList(preparation, kind, std::move(source));
    if (sortError != nullptr)
        *sortError = preparation.sortError;
    return build;
}

OwnFilePlaces ProgramSession::OwnPlaces() const
{
    OwnFilePlaces places;
    places.dataFolders.push_back(settings_.DataFolder);
    const std::string defaultFolder = DataFolderFor(app_.productName);
    if (defaultFolder != settings_.DataFolder)
        places.dataFolders.push_back(defaultFolder);
    places.programFolder = app_.programFolder;
    places.settingsFile = store_.FilePath();
    return places;
}

bool ProgramSession::StoreMainWindowGeometry(std::string& error) const
{
    return store_.WriteInteger(kDefaultsSection, "Top", mainWindow_.top, error) &&
           store_.WriteInteger(kDefaultsSection, "Left", mainWindow_.left, error) &&
           store_.WriteInteger(kDefaultsSection, "Width", mainWindow_.width, error) &&
           store_.WriteInteger(kDefaultsSection, "Height", mainWindow_.height, error);
}

} // namespace natalium
