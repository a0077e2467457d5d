#pragma once
// Everything one run of the program holds in memory: the main window's state, the applied
// settings and their working copy, the countdown, the birthday list, the vocabulary and the
// reminder view. The main window and the text mode both drive the start-up through it, so the
// two show the same reminders.
#include "core/app/AppState.h"
#include "core/app/Countdown.h"
#include "core/app/DataFile.h"
#include "core/app/EntryList.h"
#include "core/app/ReminderView.h"
#include "core/app/UserDialogs.h"
#include "core/messages/Vocabulary.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/TSettings.h"
#include "core/settings/WindowGeometry.h"
#include "platform/ConfigStore.h"

#include <functional>
#include <string>
#include <vector>

namespace natalium {

// Hooks into the windows that the data file operations need; empty in the text mode.
struct SessionWindows {
    std::function<void(const std::string& caption)> openEditor;
    std::function<void()> sortEntries;
};

enum class StartupOutcome {
    Shown,      // the reminder view is ready
    Failed,     // the view could not be built (a date that cannot be read); the error was shown
    EndProgram, // automatic mode with nothing due
};

class ProgramSession {
public:
    ProgramSession(std::string programFolder, ConfigStore store);

    AppState app;
    TSettings settings;
    SettingsControls controls;
    Countdown countdown;
    EntryList entries;
    Vocabulary vocabulary;
    WindowGeometry mainWindow;
    std::vector<ReminderLine> view;
    ConfigStore store;
    SessionWindows windows;
    int today = 0; // day number; the caller keeps it current
    // What reading the data file at start-up found; the text mode's exit status tells the
    // user's scripts whether the whole list was shown.
    ReadOutcome startupRead;

    // Creation of the main window: the program identity, the window geometry from "Defaults",
    // the start-up date format and the default data folder.
    void Create(bool autoMode, const std::string& systemDateFormat,
                const std::string& defaultDataFolder);

    // Loads and applies the settings in start-up mode.
    void ApplyStartupSettings(const SettingsEnvironment& environment);

    // The start-up work of the first paint that is not about the window itself: the data-file
    // template copy, the vocabulary upgrade, the column titles, the word order and the words,
    // the data file and the reminder view.
    StartupOutcome RunStartupWork(UserDialogs& dialogs, const CallerRect& caller);

    // An automatic start that has nothing to show: true when the settings, the data file and
    // the vocabulary are all in place, reading them asks or tells the user nothing, and no
    // birthday falls inside the window. Reads only; the settings are then applied. A start
    // for which this is true can end before any window exists.
    bool NothingDueQuietly(const SettingsEnvironment& environment, const std::string& helpFilePath);

    // Rebuilds the reminder view for `today`.
    RefreshOutcome Refresh(UserDialogs& dialogs, const CallerRect& caller);

    // The context of the data file operations for the current state.
    DataFileContext DataContext(UserDialogs& dialogs, const CallerRect& caller);

    // Column titles of the birthday list in the interface language.
    static std::array<std::string, 3> ColumnTitlesFor(std::string_view languageCode);

    const std::string& LanguageCode() const { return settings.LanguageCode; }

    // The main window's geometry, kept in "Defaults" between runs.
    bool StoreMainWindowGeometry(std::string& error) const;
};

} // namespace natalium
