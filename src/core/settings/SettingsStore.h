#pragma once
// Moving the options between the settings file ("Options" and "Defaults"), the settings dialog's
// controls and the applied record, each value by its entry in the table of SettingsModel.h:
//   LoadSettings   file     -> controls
//   SettingsOf     controls -> the applied values, by each option's rule
//   ApplySettings  controls -> TSettings, the countdown, the date format, the main window's place
//   StoreSettings  controls -> file
// Start-up (and the dialog's Cancel, which reloads the stored values) runs ApplySettings; the
// dialog's OK (core/app/SettingsCommand) takes the same SettingsOf and the same ApplySettings,
// with the steps an interactive change asks for between them (copying the data files, switching
// the start-up entry and the vocabulary, converting the list's dates).
#include "core/model/AppState.h"
#include "core/model/Countdown.h"
#include "core/model/DataFile.h"
#include "core/settings/FieldChecks.h"
#include "core/settings/ScreenSize.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/SettingsModel.h"
#include "core/settings/TSettings.h"
#include "core/settings/WindowGeometry.h"
#include "core/support/UserDialogs.h"
#include "platform/ConfigStore.h"

#include <string>
#include <string_view>

namespace natalium {

inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kDefaultsSection = "Defaults";

// Reads every "Options" value and the dialog's position ("OptionsTop", "OptionsLeft" of
// "Defaults") into `controls`, creating the config file when missing, and sets StartupMode.
// The default of "NameOfFile" is the data file in defaultDataFolder. The start-up
// box is on only when "StartUp Aan" is on and the autostart entry exists. The number fields are
// shown as their digits, a stored text without any digit as the field's default, a day count
// beyond its range as the limit.
void LoadSettings(const ConfigStore& store, std::string_view defaultDataFolder,
                  SettingsControls& controls);

// The applied values `controls` stand for, by the rule of each option; `current` is what is
// applied now: an empty number field keeps its value, an unknown language keeps its code, an
// unknown message choice its sections. The controls are corrected where the rule changes a
// value (the digits of a number, a day count held in its range, the folder of the data path, a
// calendar file inside the data folder), so that the dialog shows and the file keeps what
// applies.
TSettings SettingsOf(SettingsControls& controls, const TSettings& current,
                     const SettingsEnvironment& environment);

// Applies `settings` (from SettingsOf): the record itself, the countdown's length and its
// running, the date format `dateFormat` (ShortDateFormatFor; none: the format stays), and the
// main window's place checked against the screen. Clears the controls' StartupMode. Touches no
// file.
void ApplySettings(const TSettings& settings, int dateFormat,
                   const SettingsEnvironment& environment, SettingsControls& controls,
                   TSettings& applied, AppState& app, Countdown& countdown,
                   WindowGeometry& mainWindow);

// Writes the "Options" values in their fixed order ("CopyFiles" is never written), all in one
// replace of the config file. On failure none is written, and the "Failed to create key ..."
// error is shown and returned in `error`. Returns true when all were written.
bool StoreSettings(const ConfigStore& store, const SettingsControls& controls,
                   const TSettings& settings, UserDialogs& dialogs, std::string& error);

// The dialog's position at program end: "OptionsTop" and "OptionsLeft" of "Defaults" in one
// write, a negative coordinate written as the default.
bool StoreOptionsPosition(const ConfigStore& store, const SettingsControls& controls,
                          std::string& error);

// The start-up apply, also the dialog's Cancel's: ApplySettings(SettingsOf(controls, settings)),
// in the date format the controls name.
void ApplySettingsAtStartup(SettingsControls& controls, TSettings& settings,
                            const SettingsEnvironment& environment, AppState& app,
                            Countdown& countdown, WindowGeometry& mainWindow);

// The whole start-up path shared by the windows and the text mode: the language code starts as
// the system language and the data folder as the default one, then LoadSettings and
// ApplySettingsAtStartup. Returns the loaded controls for the settings dialog.
SettingsControls LoadAndApplyAtStartup(const ConfigStore& store,
                                       const SettingsEnvironment& environment, AppState& app,
                                       TSettings& settings, Countdown& countdown,
                                       WindowGeometry& mainWindow);

// ---- The rules SettingsOf applies.

// Folder part of a stored data path: up to and including its last "/", "\" or ":" (paths
// written on Windows are accepted); empty when there is none.
std::string FolderPart(std::string_view path);
// The text after the folder part.
std::string FileNamePart(std::string_view path);

// The folder the data folder field means, ending in "/": the field itself when it names an
// existing folder without its final "/", else its folder part; `defaultFolder` when that is
// empty.
std::string DataFolderOfField(const std::string& field, const std::string& defaultFolder);

// Language code for an interface-language choice: 0 the system language, 1 "ENU", 2 "NLD",
// anything else `current`.
std::string LanguageCodeFor(int choice, std::string_view systemLanguage, std::string_view current);

// VocabularySection from MessageChoice and LanguageCode (an unknown choice keeps it), and
// WordOrderSection as "Order_" + the text after its first "_".
void SelectSections(TSettings& settings);

// The one rule of a number option, wherever its text comes from: the settings file at start-up
// and at Cancel, the dialog's field at OK. The field is reduced to its digits (`fallback` when
// none is left; values beyond 1000000 are held there, so later arithmetic cannot overflow), and
// a day count is held within its range: a value beyond it leaves the field showing the limit in
// effect. The reminder view, the calendar's alarms and the dialog thus all see one and the
// same count.
int NumberOf(const NumberSetting& setting, std::string& field, int fallback);

// The calendar file a stored "CalendarFile" names: a path that does not start with "/" (written
// by hand) is taken inside the data folder `dataFolder` (ending in "/"), once, where it is read;
// never in the working folder of whatever started the program. Empty stays empty: none is kept.
std::string CalendarFileIn(std::string_view stored, std::string_view dataFolder);

// "yyyy-mm-dd", "mm-dd-yyyy", "dd-mm-yyyy" for 0..2; empty for no selection.
std::string ShortDateFormatFor(int index);

// Radio index from a stored integer: above 2 selects 2, below 0 selects none (-1).
int RadioIndexFor(int stored);

// Moves a window that lies off the screen back: a top <= 0 or at or beyond the screen height
// becomes 10, a left < 1 or at or beyond the screen width becomes 10. A screen size of 0 stands
// for an unknown screen, whose far edges are not checked.
void CheckWindowPosition(WindowGeometry& window, ScreenSize screen);

} // namespace natalium
