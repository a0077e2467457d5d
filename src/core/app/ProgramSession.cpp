#include "core/app/ProgramSession.h"

#include "core/app/ProgramIdentity.h"
#include "core/app/QuietDialogs.h"
#include "core/app/StartupFiles.h"
#include "core/editing/SortGrid.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/FileOps.h"

#include <ctime>
#include <filesystem>

namespace natalium {

ProgramSession::ProgramSession(std::string programFolder, ConfigStore configStore)
    : store(std::move(configStore))
{
    app.programFolder = std::move(programFolder);
}

void ProgramSession::Create(bool autoMode, const std::string& systemDateFormat,
                            const std::string& defaultDataFolder)
{
    const ConfigSnapshot stored = store.Snapshot();
    mainWindow_.top = stored.ReadInteger(kDefaultsSection, "Top", 100);
    mainWindow_.left = stored.ReadInteger(kDefaultsSection, "Left", 100);
    mainWindow_.width = stored.ReadInteger(kDefaultsSection, "Width", 700);
    mainWindow_.height = stored.ReadInteger(kDefaultsSection, "Height", 400);
    if (!systemDateFormat.empty())
        app.shortDateFormat = systemDateFormat;
    app.savedDateFormat = app.shortDateFormat.substr(0, 10);
    settings.DataFolder = defaultDataFolder;
    app.foreignFileLoaded = false;
    app.newFileCreated = false;
    app.dataChanged = false;
    app.autoMode = autoMode;
}

void ProgramSession::ApplyStartupSettings(const SettingsEnvironment& environment)
{
    controls = LoadAndApplyAtStartup(store, environment, app, settings, countdown, mainWindow_);
    RemoveStaleTemporaryFiles(settings.DataFolder, store.FilePath(), std::time(nullptr));
}

void ProgramSession::LocateHelpFile(std::string_view languageCode, UserDialogs& dialogs)
{
    app.helpFilePath = HelpFilePathFor(app.programFolder, languageCode);
    std::error_code error;
    if (!std::filesystem::is_regular_file(app.helpFilePath, error))
        dialogs.ShowMessage(
            EnNl(languageCode, "Help file not found", "Help-bestand niet gevonden") + "\r" +
            app.helpFilePath);
}

std::array<std::string, 3> ProgramSession::ColumnTitlesFor(std::string_view languageCode)
{
    if (IsDutch(languageCode))
        return {"Naam", "Datum", "Leeftijd"};
    return {"Name", "Date", "Age"};
}

DataFileContext ProgramSession::DataContext(UserDialogs& dialogs)
{
    DataFileContext context{app, entries, dialogs};
    context.languageCode = settings.LanguageCode;
    context.dataFolder = settings.DataFolder;
    context.mainCaption = MainCaption(settings.LanguageCode);
    context.stopCountdown = [this] { countdown.SetRunning(false); };
    // A new list opens the editor as Edit does; the caller rebuilds the view afterwards.
    // The message that the file was not found comes first, then the editor.
    context.openEditor = [this, &dialogs](const std::string& caption) {
        dialogs.WaitForTimedMessages();
        ShowEditor(caption);
    };
    context.sortEntries = [this, &dialogs] {
        const SortOutcome sorted = SortGrid(entries, settings.SortOrder, 1, app.editEnabled,
                                            app.shortDateFormat, settings.LanguageCode);
        if (!sorted.error.empty())
            dialogs.ShowMessage(sorted.error); // the list is saved in its current order
    };
    context.saved = [this, &dialogs] { KeepCalendarFile(*this, dialogs, std::time(nullptr)); };
    return context;
}

StartupOutcome ProgramSession::RunStartupWork(UserDialogs& dialogs)
{
    app.firstPaintDone = true;
    watchedDay_ = today_;

    CopyDataFileTemplate(app.programFolder, settings.DataFolder);
    if (const std::string problem = SettingsFileProblem(store.FilePath(), settings.LanguageCode);
        !problem.empty())
        dialogs.ShowMessage(problem);

    UpgradeVocabularyFile(app.programFolder, settings.DataFolder, settings.LanguageCode, dialogs);

    app.columnTitles = ColumnTitlesFor(settings.LanguageCode);

    vocabulary.SetDataFolder(settings.DataFolder);
    vocabulary.LoadForView({settings.VocabularySection, settings.WordOrderSection},
                           app.programFolder + kVocabularyTemplateName, settings.LanguageCode,
                           dialogs);

    DataFileContext context = DataContext(dialogs);
    if (remindersOnly_)
        context.reminderDay = today_;
    startupRead_ = ReadDataFile(context, DataFilePath(settings.DataFolder));

    switch (Refresh(dialogs)) {
    case RefreshOutcome::EndProgram:
        return StartupOutcome::EndProgram;
    case RefreshOutcome::Failed:
        return StartupOutcome::Failed;
    case RefreshOutcome::Shown:
        break;
    }
    app.saveEnabled = app.dataChanged;
    return StartupOutcome::Shown;
}

bool ProgramSession::NothingDueQuietly(const SettingsEnvironment& environment,
                                       const std::string& helpFilePath)
{
    if (!app.autoMode)
        return false;
    ApplyStartupSettings(environment);
    std::error_code ignored;
    // Whatever the first paint would copy, upgrade or report needs the window.
    if (!std::filesystem::exists(settings.DataFolder + kDataFileName, ignored) ||
        !SettingsFileProblem(store.FilePath(), settings.LanguageCode).empty() ||
        FileSizeOf(settings.DataFolder + kVocabularyFileName) <
            static_cast<std::uint64_t>(kMinimumVocabularySize) ||
        !std::filesystem::exists(helpFilePath, ignored))
        return false;
    QuietDialogs silent;
    vocabulary.SetDataFolder(settings.DataFolder);
    vocabulary.LoadForView({settings.VocabularySection, settings.WordOrderSection},
                           app.programFolder + kVocabularyTemplateName, settings.LanguageCode,
                           silent);
    app.columnTitles = ColumnTitlesFor(settings.LanguageCode);
    DataFileContext context = DataContext(silent);
    const ReadOutcome read = ReadDataFile(context, DataFilePath(settings.DataFolder));
    if (!read.found || silent.Spoke())
        return false;
    return Refresh(silent) == RefreshOutcome::EndProgram && !silent.Spoke();
}

RefreshOutcome ProgramSession::Refresh(UserDialogs& dialogs)
{
    ReminderInputs inputs;
    inputs.today = today_;
    inputs.shortDateFormat = app.shortDateFormat;
    inputs.languageCode = settings.LanguageCode;
    inputs.daysBefore = settings.DaysBefore;
    inputs.daysAfter = settings.DaysAfter;
    inputs.autoMode = app.autoMode;
    const RefreshOutcome outcome =
        RefreshView(entries, inputs, vocabulary.words, vocabulary.order, dialogs, view_);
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
        dialogs.ChooseOpenFile(EnNl(settings.LanguageCode, "Open", "Openen"), settings.DataFolder,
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
    const auto before = entries.NamesAndDates();
    const bool ok = editor_(caption);
    // Opening the editor, or the calendar from it, and leaving without a change changes
    // nothing. A real change counts also after Cancel: the edits stay in the list, and closing
    // must offer to keep them.
    if (entries.NamesAndDates() != before) {
        app.dataChanged = true;
        app.saveEnabled = true;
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
    ReadDataFile(context, DataFilePath(settings.DataFolder));
    const ViewUpdate update = ToViewUpdate(Refresh(dialogs));
    app.saveEnabled = false;
    return update;
}

bool ProgramSession::CloseRequest(UserDialogs& dialogs, const std::string& caption,
                                  const WindowGeometry& geometry)
{
    const Announcing announcing(*this, SessionChange::EditState);
    const std::string& code = settings.LanguageCode;
    bool stay = false;
    if (app.saveEnabled) {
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
        if (answer == Answer::Yes && app.saveEnabled) {
            DataFileContext context = DataContext(dialogs);
            // A save that fails keeps the program, and the edits, open; the user was told why.
            stay = AskKeepChanges(context, false) == KeepChanges::SaveFailed;
        }
    }
    if (!stay)
        app.shortDateFormat = app.savedDateFormat;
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
    app.columnTitles = ColumnTitlesFor(settings.LanguageCode);
    app.namesRead = entries.EntryCount();
}

std::string ProgramSession::NamesReadLabel() const
{
    return NamesReadText(settings.LanguageCode, app.namesRead);
}

SettingsControls& ProgramSession::SettingsDialogControls()
{
    if (const int format = ShortDateFormatIndex(app.shortDateFormat); format >= 0)
        controls.RadioDatum = format;
    controls.TimerAan = settings.TimerOn;
    return controls;
}

bool ProgramSession::StoreMainWindowGeometry(std::string& error) const
{
    return store.WriteInteger(kDefaultsSection, "Top", mainWindow_.top, error) &&
           store.WriteInteger(kDefaultsSection, "Left", mainWindow_.left, error) &&
           store.WriteInteger(kDefaultsSection, "Width", mainWindow_.width, error) &&
           store.WriteInteger(kDefaultsSection, "Height", mainWindow_.height, error);
}

} // namespace natalium
