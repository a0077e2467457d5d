#pragma once
// Moving the options between the settings store ("Options" and "Defaults" of the config file),
// the settings dialog's controls and the applied record:
//   LoadSettings   store    -> controls
//   ApplySettings  controls -> TSettings and the main window's state
//   StoreSettings  controls -> store
// Applying has two modes. At start-up (and when the dialog's Cancel reloads the stored values)
// it only carries the values into memory; ApplySettingsAtStartup does that. The dialog's OK
// applies interactively (copying files, switching languages and vocabularies, converting dates);
// that mode is built by the dialog from the same steps below.
#include "core/model/AppState.h"
#include "core/model/Countdown.h"
#include "core/model/DataFile.h"
#include "core/settings/FieldChecks.h"
#include "core/settings/ScreenSize.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/TSettings.h"
#include "core/settings/WindowGeometry.h"
#include "core/support/UserDialogs.h"
#include "platform/ConfigStore.h"

#include <string>
#include <string_view>

namespace natalium {

inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kDefaultsSection = "Defaults";

// Defaults of the three number fields.
inline constexpr std::string_view kDefaultDuration = "60";
inline constexpr std::string_view kDefaultDaysBefore = "30";
inline constexpr std::string_view kDefaultDaysAfter = "10";

// Reads every "Options" value and the dialog's position ("OptionsTop", "OptionsLeft" of
// "Defaults") into `controls`, creating the config file when missing, and sets StartupMode.
// The default of "NameOfFile" is the data file in defaultDataFolder. The start-up box is on
// only when "StartUp Aan" is on and the autostart entry exists. The number fields are shown as
// their digits; a stored text without any digit shows the field's default.
void LoadSettings(const ConfigStore& store, std::string_view defaultDataFolder,
                  SettingsControls& controls, TSettings& settings);

// Start-up apply: data folder, start-up and timer flags, interface language, message sections,
// update check, countdown length, time window, sound, date format, sort order, mail address,
// the main window's countdown and its position check. Clears StartupMode. Touches no file.
// When app.dataLoaded is set the main window must lay itself out again afterwards.
void ApplySettingsAtStartup(SettingsControls& controls, TSettings& settings,
                            const SettingsEnvironment& environment, AppState& app,
                            Countdown& countdown, WindowGeometry& mainWindow);

// Writes the "Options" values in their fixed order ("CopyFiles" is never written), all in one
// replace of the config file. On failure none is written, and the "Failed to create key ..."
// error is shown and returned in `error`. Returns true when all were written.
bool StoreSettings(const ConfigStore& store, const SettingsControls& controls,
                   const TSettings& settings, UserDialogs& dialogs, std::string& error);

// The dialog's position at program end: "OptionsTop" and "OptionsLeft" of "Defaults" in one
// write, a negative coordinate written as 100.
bool StoreOptionsPosition(const ConfigStore& store, const SettingsControls& controls,
                          std::string& error);

// The whole start-up path shared by the windows and the text mode: the language code starts as
// the system language and the data folder as the default one, then LoadSettings and
// ApplySettingsAtStartup. Returns the loaded controls for the settings dialog.
SettingsControls LoadAndApplyAtStartup(const ConfigStore& store,
                                       const SettingsEnvironment& environment, AppState& app,
                                       TSettings& settings, Countdown& countdown,
                                       WindowGeometry& mainWindow);

// ---- Steps shared by both apply modes.

// Folder part of a stored data path: up to and including its last "/", "\" or ":" (paths
// written on Windows are accepted); empty when there is none.
std::string FolderPart(std::string_view path);
// The text after the folder part.
std::string FileNamePart(std::string_view path);

// DataFolder from the path field (the default data folder when it has no folder part); the path
// field then shows DataFolder.
void ApplyDataFolder(SettingsControls& controls, TSettings& settings,
                     std::string_view defaultDataFolder);

// Language code for an interface-language choice: 0 the system language, 1 "ENU", 2 "NLD",
// anything else `current`.
std::string LanguageCodeFor(int choice, std::string_view systemLanguage, std::string_view current);

// VocabularySection from MessageChoice and LanguageCode (an unknown choice keeps it), and
// WordOrderSection as "Order_" + the text after its first "_".
void SelectSections(TSettings& settings);

// The field reduced to its digits (the default text when no digit is left), and its value.
// Values beyond 1000000 are held at 1000000, so later arithmetic cannot overflow.
int NormalizeNumberField(std::string& field, std::string_view defaultText);

// The one rule of a day count (days ahead, days back), wherever its text comes from: the
// settings file at start-up and at Cancel, the dialog's field at OK. The field is reduced to its
// digits (`fallback` when none is left) and its value held within the field's range
// (RangeOfField); a value beyond it leaves the field showing the limit in effect. The reminder
// view, the calendar's alarms and the dialog thus all see one and the same count.
int DayCountOf(std::string& field, std::string_view fallback, NumberField which);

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
