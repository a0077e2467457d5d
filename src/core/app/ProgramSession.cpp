#include "core/app/ProgramSession.h"

#include "core/app/ProgramIdentity.h"
#include "core/app/StartupFiles.h"
#include "core/editing/SortGrid.h"
#include "core/settings/SettingsStore.h"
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
    mainWindow.top = stored.ReadInteger(kDefaultsSection, "Top", 100);
    mainWindow.left = stored.ReadInteger(kDefaultsSection, "Left", 100);
    mainWindow.width = stored.ReadInteger(kDefaultsSection, "Width", 700);
    mainWindow.height = stored.ReadInteger(kDefaultsSection, "Height", 400);
    if (!systemDateFormat.empty())
        app.shortDateFormat = systemDateFormat;
    app.savedDateFormat = app.shortDateFormat.substr(0, 10);
    settings.DataFolder = defaultDataFolder;
    app.dataFileBase = kProductName;
    app.dataFileExt = "dat";
    app.foreignFileLoaded = false;
    app.newFileCreated = false;
    app.dataChanged = false;
    app.autoMode = autoMode;
}

void ProgramSession::ApplyStartupSettings(const SettingsEnvironment& environment)
{
    controls = LoadAndApplyAtStartup(store, environment, app, settings, countdown, mainWindow);
    RemoveStaleTemporaryFiles(settings.DataFolder, store.FilePath(), std::time(nullptr));
}

std::array<std::string, 3> ProgramSession::ColumnTitlesFor(std::string_view languageCode)
{
    if (IsDutch(languageCode))
        return {"Naam", "Datum", "Leeftijd"};
    return {"Name", "Date", "Age"};
}

DataFileContext ProgramSession::DataContext(UserDialogs& dialogs, const CallerRect& caller)
{
    DataFileContext context{app, entries, dialogs};
    context.languageCode = settings.LanguageCode;
    context.dataFolder = settings.DataFolder;
    context.mainCaption = MainCaption(settings.LanguageCode);
    context.caller = caller;
    context.stopCountdown = [this] { countdown.SetRunning(false); };
    context.openEditor = windows.openEditor ? windows.openEditor : [](const std::string&) {};
    context.sortEntries = windows.sortEntries ? windows.sortEntries : [this, &dialogs] {
        const SortOutcome sorted = SortGrid(entries, settings.SortOrder, 1, app.editEnabled,
                                            app.shortDateFormat, settings.LanguageCode);
        if (!sorted.error.empty())
            dialogs.ShowMessage(sorted.error); // the list is saved in its current order
    };
    return context;
}

StartupOutcome ProgramSession::RunStartupWork(UserDialogs& dialogs, const CallerRect& caller)
{
    app.firstPaintDone = true;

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

    DataFileContext context = DataContext(dialogs, caller);
    startupRead = ReadDataFile(context, settings.DataFolder, app.productName);
    if (startupRead.found) {
        controls.RadioDatum = startupRead.dateFormat;
        settings.DateFormatIndex = startupRead.dateFormat;
    }

    switch (Refresh(dialogs, caller)) {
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

namespace {

// Notes whether anything would have been said to the user.
class SilentDialogs : public UserDialogs {
public:
    bool AskQuestion(const CallerRect&, bool& cancel, bool, const std::string&, const std::string&,
                     const std::string&, const std::string&, const std::string&) override
    {
        spoke = true;
        cancel = false;
        return false;
    }
    bool AskText(const CallerRect&, std::string&, const std::string&, const std::string&) override
    {
        spoke = true;
        return false;
    }
    void ShowTimedMessage(const CallerRect&, int, const std::string&, const std::string&) override
    {
        spoke = true;
    }
    void ShowMessage(const std::string&) override { spoke = true; }
    bool spoke = false;
};

} // namespace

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
    SilentDialogs silent;
    vocabulary.SetDataFolder(settings.DataFolder);
    vocabulary.LoadForView({settings.VocabularySection, settings.WordOrderSection},
                           app.programFolder + kVocabularyTemplateName, settings.LanguageCode,
                           silent);
    app.columnTitles = ColumnTitlesFor(settings.LanguageCode);
    DataFileContext context = DataContext(silent, CallerRect{});
    const ReadOutcome read = ReadDataFile(context, settings.DataFolder, app.productName);
    if (!read.found || silent.spoke)
        return false;
    return Refresh(silent, CallerRect{}) == RefreshOutcome::EndProgram && !silent.spoke;
}

RefreshOutcome ProgramSession::Refresh(UserDialogs& dialogs, const CallerRect& caller)
{
    ReminderInputs inputs;
    inputs.today = today;
    inputs.shortDateFormat = app.shortDateFormat;
    inputs.languageCode = settings.LanguageCode;
    inputs.daysBefore = settings.DaysBefore;
    inputs.daysAfter = settings.DaysAfter;
    inputs.autoMode = app.autoMode;
    return RefreshView(entries, inputs, vocabulary.words, vocabulary.order, dialogs, caller, view);
}

bool ProgramSession::StoreMainWindowGeometry(std::string& error) const
{
    return store.WriteInteger(kDefaultsSection, "Top", mainWindow.top, error) &&
           store.WriteInteger(kDefaultsSection, "Left", mainWindow.left, error) &&
           store.WriteInteger(kDefaultsSection, "Width", mainWindow.width, error) &&
           store.WriteInteger(kDefaultsSection, "Height", mainWindow.height, error);
}

} // namespace natalium
