#include "core/app/ProgramSession.h"

#include "core/app/StartupFiles.h"
#include "core/editing/SortGrid.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/model/ProgramIdentity.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "core/support/QuietDialogs.h"
#include "platform/FileOps.h"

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
    app_.foreignFileLoaded = false;
    app_.newFileCreated = false;
    app_.dataChanged = false;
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
    DataFileContext context{app_, entries_, dialogs};
    context.languageCode = settings_.LanguageCode;
    context.dataFolder = settings_.DataFolder;
    context.mainCaption = MainCaption(settings_.LanguageCode);
    context.stopCountdown = [this] { countdown_.SetRunning(false); };
    // A new list opens the editor as Edit does; the caller rebuilds the view afterwards.
    // The message that the file was not found comes first, then the editor.
    context.openEditor = [this, &dialogs](const std::string& caption) {
        dialogs.WaitForTimedMessages();
        ShowEditor(caption);
    };
    context.sortEntries = [this, &dialogs] {
        const SortOutcome sorted = SortGrid(entries_, settings_.SortOrder, 1, app_.editEnabled,
                                            app_.shortDateFormat, settings_.LanguageCode);
        if (!sorted.error.empty())
            dialogs.ShowMessage(sorted.error); // the list is saved in its current order
    };
    context.saved = [this, &dialogs] { KeepCalendarFile(*this, dialogs, std::time(nullptr)); };
    return context;
}

StartupOutcome ProgramSession::RunStartupWork(UserDialogs& dialogs)
{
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
    vocabulary_.LoadForView({settings_.VocabularySection, settings_.WordOrderSection},
                            app_.programFolder + kVocabularyTemplateName, settings_.LanguageCode,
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
    startupRead_ = ReadDataFile(context, DataFilePath(settings_.DataFolder));
    KeepCalendarInStep(dialogs);

    switch (Refresh(dialogs)) {
    case RefreshOutcome::EndProgram:
        return StartupOutcome::EndProgram;
    case RefreshOutcome::Failed:
        return StartupOutcome::Failed;
    case RefreshOutcome::Shown:
        break;
    }
    app_.saveEnabled = app_.dataChanged;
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
    vocabulary_.LoadForView({settings_.VocabularySection, settings_.WordOrderSection},
                            app_.programFolder + kVocabularyTemplateName, settings_.LanguageCode,
                            silent);
    app_.columnTitles = ColumnTitlesFor(settings_.LanguageCode);
    // Only whether anything is due counts here: the entries that matter to the view are kept,
    // as the text mode keeps them, not the whole list. A start that goes on takes a session of
    // its own.
    remindersOnly_ = true;
    DataFileContext context = DataContext(silent);
    context.reminderDay = today_;
    context.dueEntries = &due_;
    const ReadOutcome read = ReadDataFile(context, DataFilePath(settings_.DataFolder));
    if (!read.found || silent.Spoke())
        return false;
    if (Refresh(silent) != RefreshOutcome::EndProgram || silent.Spoke())
        return false;
    // A calendar file that cannot be brought in step is for the window to tell.
    return KeepCalendarInStep(silent) && !silent.Spoke();
}

bool ProgramSession::KeepCalendarInStep(UserDialogs& dialogs)
{
    if (settings_.CalendarFile.empty() || CalendarFileInStep(*this))
        return true;
    const std::string dataFile = DataFilePath(settings_.DataFolder);
    const long long now = std::time(nullptr);
    if (!remindersOnly_) {
        // Only the list as the data file holds it: edits not saved yet, or a list from another
        // file, reach the calendar when they are saved.
        const AppState::KnownDataFile& known = app_.knownDataFile;
        if (!app_.editEnabled || app_.dataChanged || app_.foreignFileLoaded ||
            app_.newFileCreated || known.leftAlone || known.path != dataFile)
            return true;
        return WriteCalendarFileFrom(*this, entries_, app_.shortDateFormat, known.stamp, dialogs,
                                     now);
    }
    // The list in memory holds only the coming reminders. Whatever reading the whole file might
    // say, reading it for the view has said already.
    AppState state = app_;
    EntryList whole;
    QuietDialogs quiet;
    DataFileContext context{state, whole, quiet};
    context.languageCode = settings_.LanguageCode;
    context.dataFolder = settings_.DataFolder;
    const ReadOutcome read = ReadDataFile(context, dataFile);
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
    inputs.daysBefore = settings_.DaysBefore;
    inputs.daysAfter = settings_.DaysAfter;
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
    if (!BeginOpen(context))
        return ViewUpdate::Unchanged;
    const std::string offered =
        lastChosenFile_.empty() ? std::string(kDataFileName) : lastChosenFile_;
    const std::string chosen =
        dialogs.ChooseOpenFile(EnNl(settings_.LanguageCode, "Open", "Openen"), settings_.DataFolder,
                               offered, "Natalium Files (*.dat);;All Files (*)");
    if (chosen.empty())
        return ViewUpdate::Unchanged;
    lastChosenFile_ = chosen.substr(chosen.find_last_of('/') + 1);
    OpenChosenFile(context, chosen);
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
    if (entries_.NamesAndDates() != before) {
        app_.dataChanged = true;
        app_.saveEnabled = true;
    }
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
    return SpeedSaveClick(context);
}

ViewUpdate ProgramSession::ReadDefaultDataFile(UserDialogs& dialogs)
{
    const Announcing announcing(*this, SessionChange::EditState);
    DataFileContext context = DataContext(dialogs);
    ReadDataFile(context, DataFilePath(settings_.DataFolder));
    const ViewUpdate update = ToViewUpdate(Refresh(dialogs));
    app_.saveEnabled = false;
    return update;
}

bool ProgramSession::CloseRequest(UserDialogs& dialogs, const std::string& caption,
                                  const WindowGeometry& geometry)
{
    const Announcing announcing(*this, SessionChange::EditState);
    const std::string& code = settings_.LanguageCode;
    bool stay = false;
    if (app_.saveEnabled) {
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
        if (answer == Answer::Yes && app_.saveEnabled) {
            DataFileContext context = DataContext(dialogs);
            // A save that fails keeps the program, and the edits, open; the user was told why.
            stay = AskKeepChanges(context, false) == KeepChanges::SaveFailed;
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

ListEditing ProgramSession::EditorContext()
{
    return ListEditing(entries_, app_, settings_, controls_);
}

WordOrderEditor ProgramSession::WordOrderContext()
{
    return WordOrderEditor(vocabulary_, settings_, today_, app_.productName);
}

ListBuild ProgramSession::BuildList(ListKind kind, ListSource source, UserDialogs& dialogs,
                                    const std::string& listsCaption, std::function<void()> save,
                                    std::function<void()> sortEntries)
{
    const Announcing announcing(*this, SessionChange::EditState);
    ListPreparation preparation(app_, entries_, settings_, controls_, dialogs);
    preparation.listsCaption = listsCaption;
    preparation.save = std::move(save);
    preparation.sortEntries = std::move(sortEntries);
    return PrepareAndBuildList(preparation, kind, std::move(source));
}

bool ProgramSession::StoreMainWindowGeometry(std::string& error) const
{
    return store_.WriteInteger(kDefaultsSection, "Top", mainWindow_.top, error) &&
           store_.WriteInteger(kDefaultsSection, "Left", mainWindow_.left, error) &&
           store_.WriteInteger(kDefaultsSection, "Width", mainWindow_.width, error) &&
           store_.WriteInteger(kDefaultsSection, "Height", mainWindow_.height, error);
}

} // namespace natalium
