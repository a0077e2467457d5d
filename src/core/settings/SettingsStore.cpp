/*
 * Reads the options from the settings file into the dialog's working copy, turns that copy into a
 * TSettings by the table's rules, applies a TSettings to the app state, countdown and main window,
 * and writes the options back. The path is LoadSettings, then SettingsOf, then ApplySettings, with
 * StoreSettings on OK; LoadAndApplyAtStartup runs the first three at start-up. SettingsOf also
 * rewrites the working copy's folder, calendar file and number fields in place, so what
 * StoreSettings later writes matches what was applied.
 */
#include "core/settings/SettingsStore.h"

#include "core/messages/Vocabulary.h"
#include "platform/AutostartPlace.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace natalium {

namespace {

// Cap on a parsed number field: the digit loop stops here, so a long run of digits never overflows
// int; "1234567" gives 1000000.
constexpr int kNumberFieldLimit = 1000000;

// Index of `text` among `names`, compared exactly; -1 when it is none of them.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return static_cast<int>(i);
    return -1;
}

// Length of the folder part: one past the last '/', '\\' or ':'. "/home/u/data.txt" gives 8; a
// path without a separator gives 0, so its folder part is empty and its file name part is the
// whole path.
std::size_t FolderEnd(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? 0 : last + 1;
}

bool Read(const ConfigSnapshot& stored, const FlagSetting& setting)
{
    return stored.ReadBool(kOptionsSection, setting.key, setting.defaultValue);
}

// A stored 7 gives 2 and -4 gives -1, no option.
int Read(const ConfigSnapshot& stored, const IndexSetting& setting)
{
    return RadioIndexFor(stored.ReadInteger(kOptionsSection, setting.key, setting.defaultValue));
}

// The default name is a parameter rather than setting.defaultName so that the message choice can
// default by interface language; a stored name matching none of the three, even one differing only
// in case, gives -1.
int Read(const ConfigSnapshot& stored, const NamedSetting& setting, std::string_view defaultName)
{
    return IndexOf(setting.names, stored.ReadString(kOptionsSection, setting.key, defaultName));
}

std::string Read(const ConfigSnapshot& stored, const TextSetting& setting)
{
    return stored.ReadString(kOptionsSection, setting.key, setting.defaultValue);
}

int Read(const ConfigSnapshot& stored, const PlaceSetting& setting)
{
    return stored.ReadInteger(kDefaultsSection, setting.key, setting.defaultValue);
}

// A number field as read: by the option's rule, from the default when the text holds no digit.
std::string Read(const ConfigSnapshot& stored, const NumberSetting& setting)
{
    // An empty default: a missing key reaches NumberOf as empty text and so takes the table's
    // default, held in range like any stored value.
    std::string field = stored.ReadString(kOptionsSection, setting.key, "");
    NumberOf(setting, field, setting.defaultValue);
    return field;
}

void Write(ConfigChanges& changes, const NamedSetting& setting, int index)
{
    // An index of -1 (no option selected) writes nothing, so the file keeps the name it had.
    if (index >= 0 && index < static_cast<int>(setting.names.size()))
        changes.WriteString(kOptionsSection, setting.key,
                            setting.names[static_cast<std::size_t>(index)]);
}

} // namespace

std::string FolderPart(std::string_view path)
{
    return std::string(path.substr(0, FolderEnd(path)));
}

std::string FileNamePart(std::string_view path)
{
    return std::string(path.substr(FolderEnd(path)));
}

int RadioIndexFor(int stored)
{
    if (stored < 0)
        return -1;
    return std::min(stored, 2);
}

// The field is passed through DigitsOnly and then parsed. It is rewritten only when it was empty
// (to the fallback's digits) or, for a held setting, when the value was clamped. With a held range
// 1..30, "0" returns 1 and the field becomes "1", while "007" returns 7 and stays "007". The
// countdown is not held, so "999" returns 999.
int NumberOf(const NumberSetting& setting, std::string& field, int fallback)
{
    field = DigitsOnly(field);
    if (field.empty())
        field = std::to_string(fallback);
    int value = 0;
    for (char c : field) {
        value = value * 10 + (c - '0');
        if (value >= kNumberFieldLimit) {
            value = kNumberFieldLimit;
            break;
        }
    }
    if (!setting.heldInRange)
        return value;
    const int kept = std::clamp(value, setting.low, setting.high);
    if (kept != value)
        field = std::to_string(kept);
    return kept;
}

std::string CalendarFileIn(std::string_view stored, std::string_view dataFolder)
{
    // A relative name is taken as lying in the data folder: "cal.ics" with "/home/u/data/" gives
    // "/home/u/data/cal.ics"; an empty name stays empty, meaning no calendar file.
    if (stored.empty() || stored.front() == '/')
        return std::string(stored);
    return std::string(dataFolder) + std::string(stored);
}

std::string ShortDateFormatFor(int index)
{
    switch (index) {
    case 0:
        return "yyyy-mm-dd";
    case 1:
        return "mm-dd-yyyy";
    case 2:
        return "dd-mm-yyyy";
    // Any other index, such as -1, gives empty text, which ApplySettings takes as keeping the
    // format in effect.
    default:
        return {};
    }
}

std::string LanguageCodeFor(int choice, std::string_view systemLanguage, std::string_view current)
{
    switch (choice) {
    case 0:
        return std::string(systemLanguage);
    case 1:
        return "ENU";
    case 2:
        return "NLD";
    // -1 or any other choice keeps the language code in effect.
    default:
        return std::string(current);
    }
}

void SelectSections(TSettings& settings)
{
    const int choice = settings.MessageChoice;
    if (choice >= kMessagesDutch && choice <= kMessagesCustom) {
        // The second argument tells whether the interface language is other than Dutch, so
        // LanguageCode must be set before this call, as SettingsOf does.
        MessageSections sections = SelectMessageSections(choice, settings.LanguageCode != "NLD");
        settings.VocabularySection = std::move(sections.vocabularySection);
        settings.WordOrderSection = std::move(sections.wordOrderSection);
    } else {
        // An unknown stored choice keeps the words in effect rather than an empty section.
        settings.WordOrderSection = WordOrderSectionFor(settings.VocabularySection);
    }
}

std::string DataFolderOfField(const std::string& field, const std::string& defaultFolder)
{
    std::error_code ignored;
    // Only an absolute path to an existing folder, without its final '/', is taken whole:
    // "/home/u/data" gives "/home/u/data/". Otherwise the folder part is used: "/home/u/data.txt"
    // gives "/home/u/", while "data.txt" gives the default folder. The error_code overload throws
    // nothing, and a failed check counts as no folder.
    if (!field.empty() && field.back() != '/' && field.front() == '/' &&
        std::filesystem::is_directory(field, ignored))
        return field + "/";
    std::string folder = FolderPart(field);
    return folder.empty() ? defaultFolder : folder;
}

void CheckWindowPosition(WindowGeometry& window, ScreenSize screen)
{
    // A caller without a screen (the text mode) passes 0: then only the low edges are checked.
    if (window.top <= 0 || (screen.height > 0 && window.top >= screen.height))
        window.top = 10;
    // With a 1920-wide screen, a left of 0 or 1920 becomes 10, while 1 and 1919 stay.
    if (window.left < 1 || (screen.width > 0 && window.left >= screen.width))
        window.left = 10;
}

void LoadSettings(const ConfigStore& store, std::string_view defaultDataFolder,
                  SettingsControls& controls)
{
    // One snapshot for all values.
    const ConfigSnapshot stored = store.Snapshot();

    // A missing key gives the data file in the per-user data folder; SettingsOf keeps only its
    // folder part.
    controls.PathEdit = stored.ReadString(kOptionsSection, kDataFileKey,
                                          DataFilePath(std::string(defaultDataFolder)));
    controls.CopyCheck = Read(stored, kCopyFiles);
    // On only when the entry is really there: the box must not promise a start that will not
    // happen (the entry may have been removed by hand or by the desktop's settings).
    controls.CheckStartup = Read(stored, kStartupOn) && StartupEntryExists();
    controls.TimerAan = Read(stored, kTimerOn);
    controls.DuurEdit = Read(stored, kCountdownSeconds);
    controls.RadioSorteer = Read(stored, kSortOrder);
    controls.RadioTaal = Read(stored, kLanguageChoice, kLanguageChoice.defaultName);
    controls.UpdateCheck = Read(stored, kUpdateCheckOn);
    // A day count beyond its range (written by hand or by an older version) is read as the
    // limit, here where it is read, so that the dialog shows the count every other part uses.
    controls.VoorafEdit = Read(stored, kDaysAhead);
    controls.AchterafEdit = Read(stored, kDaysBack);
    // The default follows RadioTaal, read above: English when the interface is English (1), else
    // Dutch. This read must therefore stay after it.
    controls.RadioMess =
        Read(stored, kMessageChoice,
             controls.RadioTaal == 1 ? kMessageChoice.names[1] : kMessageChoice.defaultName);
    controls.GeluidCheckBox = Read(stored, kSoundOn);
    controls.NotifyCheckBox = Read(stored, kNotifyOn);
    controls.CalendarFile = Read(stored, kCalendarFile);
    controls.NotifyAheadCheckBox = Read(stored, kNotifyAhead);
    controls.RadioDatum = Read(stored, kShortDate);
    controls.MailEdit = Read(stored, kMailAddress);

    controls.OptionsTop = Read(stored, kOptionsTop);
    controls.OptionsLeft = Read(stored, kOptionsLeft);
    controls.StartupMode = true;
}

TSettings SettingsOf(SettingsControls& controls, const TSettings& current,
                     const SettingsEnvironment& environment)
{
    // Starts from the settings in effect, so any field not set below carries over, such as the
    // vocabulary section when the message choice is unknown.
    TSettings settings = current;
    settings.DataFolder = DataFolderOfField(controls.PathEdit, environment.defaultDataFolder);
    // The field is rewritten to the folder taken, so the dialog and StoreSettings see the
    // normalized folder; the number fields and the calendar file below are rewritten in the
    // controls too.
    controls.PathEdit = settings.DataFolder;
    settings.StartupOn = controls.CheckStartup;
    settings.TimerOn = controls.TimerAan;

    settings.LanguageChoice = controls.RadioTaal;
    settings.LanguageCode =
        LanguageCodeFor(controls.RadioTaal, environment.systemLanguage, current.LanguageCode);
    settings.MessageChoice = controls.RadioMess;
    SelectSections(settings);

    settings.UpdateCheckOn = controls.UpdateCheck;
    // An empty number field falls back to the value in effect, not the table's default.
    settings.CountdownSeconds =
        NumberOf(kCountdownSeconds, controls.DuurEdit, current.CountdownSeconds);
    settings.DaysAhead = NumberOf(kDaysAhead, controls.VoorafEdit, current.DaysAhead);
    settings.DaysBack = NumberOf(kDaysBack, controls.AchterafEdit, current.DaysBack);

    settings.SoundOn = controls.GeluidCheckBox;
    settings.NotifyOn = controls.NotifyCheckBox;
    // Resolved against the new data folder computed above, so this step must follow the folder
    // step.
    controls.CalendarFile = CalendarFileIn(controls.CalendarFile, settings.DataFolder);
    settings.CalendarFile = controls.CalendarFile;
    settings.NotifyAhead = controls.NotifyAheadCheckBox;

    settings.SortOrder = controls.RadioSorteer;
    settings.MailAddress = controls.MailEdit;
    return settings;
}

void ApplySettings(const TSettings& settings, int dateFormat,
                   const SettingsEnvironment& environment, SettingsControls& controls,
                   TSettings& applied, AppState& app, Countdown& countdown,
                   WindowGeometry& mainWindow)
{
    applied = settings;
    countdown.SetSeconds(applied.CountdownSeconds);
    // The date format comes apart from the settings; an index with no format (-1) leaves
    // app.shortDateFormat as it was.
    if (std::string format = ShortDateFormatFor(dateFormat); !format.empty())
        app.shortDateFormat = std::move(format);
    if (applied.TimerOn)
        countdown.StartFromSettings(applied.LanguageCode);
    else
        countdown.SetRunning(false);
    // The main window's place is checked against the screen on every apply, not only at start-up.
    CheckWindowPosition(mainWindow, environment.screen);
    controls.StartupMode = false;
}

bool StoreSettings(const ConfigStore& store, const SettingsControls& controls,
                   const TSettings& settings, UserDialogs& dialogs, std::string& error)
{
    const std::string_view o = kOptionsSection;
    error.clear();
    ConfigChanges changes;
    // The path is built from the applied folder, not the field. StartupOn comes from the applied
    // record and the rest from the working copy; CopyCheck and the dialog's place are not written
    // here.
    changes.WriteString(o, kDataFileKey, DataFilePath(settings.DataFolder));
    changes.WriteBool(o, kStartupOn.key, settings.StartupOn);
    changes.WriteBool(o, kTimerOn.key, controls.TimerAan);
    changes.WriteString(o, kCountdownSeconds.key, controls.DuurEdit);
    changes.WriteInteger(o, kSortOrder.key, controls.RadioSorteer);
    Write(changes, kLanguageChoice, controls.RadioTaal);
    changes.WriteBool(o, kUpdateCheckOn.key, controls.UpdateCheck);
    changes.WriteString(o, kDaysAhead.key, controls.VoorafEdit);
    changes.WriteString(o, kDaysBack.key, controls.AchterafEdit);
    Write(changes, kMessageChoice, controls.RadioMess);
    changes.WriteBool(o, kSoundOn.key, controls.GeluidCheckBox);
    changes.WriteInteger(o, kShortDate.key, controls.RadioDatum);
    changes.WriteString(o, kMailAddress.key, controls.MailEdit);
    changes.WriteBool(o, kNotifyOn.key, controls.NotifyCheckBox);
    changes.WriteString(o, kCalendarFile.key, controls.CalendarFile);
    changes.WriteBool(o, kNotifyAhead.key, controls.NotifyAheadCheckBox);
    // One replace of the file: a crash part-way leaves the old settings or the new ones.
    const bool written = store.Write(changes, error);
    // The failure is shown through the given dialogs and also left in error for the caller.
    if (!written)
        dialogs.ShowMessage(error);
    return written;
}

bool StoreOptionsPosition(const ConfigStore& store, const SettingsControls& controls,
                          std::string& error)
{
    ConfigChanges changes;
    // A negative coordinate is written as the default, so -5 becomes 100. Unlike StoreSettings, a
    // failure is only returned in error and not shown.
    changes.WriteInteger(kDefaultsSection, kOptionsTop.key,
                         controls.OptionsTop < 0 ? kOptionsTop.defaultValue : controls.OptionsTop);
    changes.WriteInteger(kDefaultsSection, kOptionsLeft.key,
                         controls.OptionsLeft < 0 ? kOptionsLeft.defaultValue
                                                  : controls.OptionsLeft);
    return store.Write(changes, error);
}

void ApplySettingsAtStartup(SettingsControls& controls, TSettings& settings,
                            const SettingsEnvironment& environment, AppState& app,
                            Countdown& countdown, WindowGeometry& mainWindow)
{
    // settings is both the record in effect and the one applied: SettingsOf builds a new record
    // from it before ApplySettings overwrites it. The date format is the working copy's
    // RadioDatum.
    ApplySettings(SettingsOf(controls, settings, environment), controls.RadioDatum, environment,
                  controls, settings, app, countdown, mainWindow);
}

SettingsControls LoadAndApplyAtStartup(const ConfigStore& store,
                                       const SettingsEnvironment& environment, AppState& app,
                                       TSettings& settings, Countdown& countdown,
                                       WindowGeometry& mainWindow)
{
    // Nothing applied yet: what a rule keeps is the default, the system language and the
    // default data folder.
    TSettings start;
    start.LanguageCode = environment.systemLanguage;
    start.DataFolder = environment.defaultDataFolder;
    // The caller's vocabulary sections are kept, so an unknown stored message choice leaves those
    // words in effect.
    start.VocabularySection = settings.VocabularySection;
    start.WordOrderSection = settings.WordOrderSection;
    settings = start;
    SettingsControls controls;
    LoadSettings(store, environment.defaultDataFolder, controls);
    ApplySettingsAtStartup(controls, settings, environment, app, countdown, mainWindow);
    // Returned after the apply, so StartupMode is already cleared and the path, calendar file and
    // number fields hold their normalized form.
    return controls;
}

} // namespace natalium
