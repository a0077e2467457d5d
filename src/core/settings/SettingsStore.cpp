#include "core/settings/SettingsStore.h"

#include "core/integration/desktop/StartupEntry.h"
#include "core/messages/Vocabulary.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <array>

namespace natalium {

namespace {

constexpr int kNumberFieldLimit = 1000000;

constexpr std::array<std::string_view, 3> kLanguageNames = {"System", "English", "Dutch"};
constexpr std::array<std::string_view, 3> kMessageNames = {"Dutch", "English", "Custom"};

// Index of `text` among `names`, compared exactly; -1 when it is none of them.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return static_cast<int>(i);
    return -1;
}

std::size_t FolderEnd(std::string_view path)
{
    const std::size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? 0 : last + 1;
}

// A number field as read: its digits, or the default when the stored text holds none.
std::string NumberFieldText(const ConfigSnapshot& stored, std::string_view name,
                            std::string_view defaultText)
{
    std::string digits = DigitsOnly(stored.ReadString(kOptionsSection, name, defaultText));
    return digits.empty() ? std::string(defaultText) : digits;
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

int NormalizeNumberField(std::string& field, std::string_view defaultText)
{
    field = DigitsOnly(field);
    if (field.empty())
        field = DigitsOnly(defaultText);
    int value = 0;
    for (char c : field) {
        value = value * 10 + (c - '0');
        if (value >= kNumberFieldLimit)
            return kNumberFieldLimit;
    }
    return value;
}

int DayCountOf(std::string& field, std::string_view fallback, NumberField which)
{
    const int value = NormalizeNumberField(field, fallback);
    const NumberRange range = RangeOfField(which);
    const int kept = std::clamp(value, range.low, range.high);
    if (kept != value)
        field = std::to_string(kept);
    return kept;
}

std::string CalendarFileIn(std::string_view stored, std::string_view dataFolder)
{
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
    default:
        return std::string(current);
    }
}

void SelectSections(TSettings& settings)
{
    const int choice = settings.MessageChoice;
    if (choice >= kMessagesDutch && choice <= kMessagesCustom) {
        MessageSections sections = SelectMessageSections(choice, settings.LanguageCode != "NLD");
        settings.VocabularySection = std::move(sections.vocabularySection);
        settings.WordOrderSection = std::move(sections.wordOrderSection);
    } else {
        // An unknown stored choice keeps the words in effect rather than an empty section.
        settings.WordOrderSection = WordOrderSectionFor(settings.VocabularySection);
    }
}

void ApplyDataFolder(SettingsControls& controls, TSettings& settings,
                     std::string_view defaultDataFolder)
{
    settings.DataFolder = FolderPart(controls.PathEdit);
    if (settings.DataFolder.empty())
        settings.DataFolder = defaultDataFolder;
    controls.PathEdit = settings.DataFolder;
}

void CheckWindowPosition(WindowGeometry& window, ScreenSize screen)
{
    // A caller without a screen (the text mode) passes 0: then only the low edges are checked.
    if (window.top <= 0 || (screen.height > 0 && window.top >= screen.height))
        window.top = 10;
    if (window.left < 1 || (screen.width > 0 && window.left >= screen.width))
        window.left = 10;
}

void LoadSettings(const ConfigStore& store, std::string_view defaultDataFolder,
                  SettingsControls& controls, TSettings& /*settings*/)
{
    // One read of the file for all values: a large hand-edited file is not read fifteen times.
    const ConfigSnapshot stored = store.Snapshot();
    const std::string_view o = kOptionsSection;

    controls.PathEdit =
        stored.ReadString(o, "NameOfFile", DataFilePath(std::string(defaultDataFolder)));
    controls.CopyCheck = stored.ReadBool(o, "CopyFiles", true);
    // On only when the entry is really there: the box must not promise a start that will not
    // happen (the entry may have been removed by hand or by the desktop's settings).
    controls.CheckStartup = stored.ReadBool(o, "StartUp Aan", true) && StartupEntryExists();
    controls.TimerAan = stored.ReadBool(o, "Timer Aan", false);
    controls.DuurEdit = NumberFieldText(stored, "Duur", kDefaultDuration);
    controls.RadioSorteer = RadioIndexFor(stored.ReadInteger(o, "Sorteer op", 0));
    controls.RadioTaal = IndexOf(kLanguageNames, stored.ReadString(o, "Taal", "System"));
    controls.UpdateCheck = stored.ReadBool(o, "UpdatesCheck Aan", true);
    // A day count beyond its range (written by hand or by an older version) is read as the
    // limit, here where it is read, so that the dialog shows the count every other part uses.
    controls.VoorafEdit = NumberFieldText(stored, "Vooraf", kDefaultDaysBefore);
    DayCountOf(controls.VoorafEdit, kDefaultDaysBefore, NumberField::DaysAhead);
    controls.AchterafEdit = NumberFieldText(stored, "Achteraf", kDefaultDaysAfter);
    DayCountOf(controls.AchterafEdit, kDefaultDaysAfter, NumberField::DaysBack);
    // The message language follows an explicit English interface; a system-language interface
    // starts with Dutch sentences whatever the system speaks.
    const std::string_view messagesDefault = controls.RadioTaal == 1 ? "English" : "Dutch";
    controls.RadioMess = IndexOf(kMessageNames, stored.ReadString(o, "Messages", messagesDefault));
    controls.GeluidCheckBox = stored.ReadBool(o, "Geluid Aan", true);
    controls.NotifyCheckBox = stored.ReadBool(o, "Notify", true);
    controls.CalendarFile = stored.ReadString(o, "CalendarFile", "");
    controls.NotifyAheadCheckBox = stored.ReadBool(o, "NotifyAhead", false);
    controls.RadioDatum = RadioIndexFor(stored.ReadInteger(o, "ShortDate", 2));
    controls.MailEdit = stored.ReadString(o, "e-mail", "");

    controls.OptionsTop = stored.ReadInteger(kDefaultsSection, "OptionsTop", 100);
    controls.OptionsLeft = stored.ReadInteger(kDefaultsSection, "OptionsLeft", 100);
    controls.StartupMode = true;
}

void ApplySettingsAtStartup(SettingsControls& controls, TSettings& settings,
                            const SettingsEnvironment& environment, AppState& app,
                            Countdown& countdown, WindowGeometry& mainWindow)
{
    ApplyDataFolder(controls, settings, environment.defaultDataFolder);
    settings.StartupOn = controls.CheckStartup;
    settings.TimerOn = controls.TimerAan;

    settings.LanguageChoice = controls.RadioTaal;
    settings.LanguageCode =
        LanguageCodeFor(controls.RadioTaal, environment.systemLanguage, settings.LanguageCode);

    settings.MessageChoice = controls.RadioMess;
    SelectSections(settings);

    settings.UpdateCheckOn = controls.UpdateCheck;

    settings.CountdownSeconds = NormalizeNumberField(controls.DuurEdit, kDefaultDuration);
    countdown.SetSeconds(settings.CountdownSeconds);

    settings.DaysBefore =
        DayCountOf(controls.VoorafEdit, kDefaultDaysBefore, NumberField::DaysAhead);
    settings.DaysAfter =
        DayCountOf(controls.AchterafEdit, kDefaultDaysAfter, NumberField::DaysBack);

    settings.SoundOn = controls.GeluidCheckBox;
    settings.NotifyOn = controls.NotifyCheckBox;
    controls.CalendarFile = CalendarFileIn(controls.CalendarFile, settings.DataFolder);
    settings.CalendarFile = controls.CalendarFile;
    settings.NotifyAhead = controls.NotifyAheadCheckBox;

    if (std::string format = ShortDateFormatFor(controls.RadioDatum); !format.empty())
        app.shortDateFormat = std::move(format);

    settings.SortOrder = controls.RadioSorteer;
    settings.MailAddress = controls.MailEdit;

    if (controls.TimerAan)
        countdown.StartFromSettings(settings.LanguageCode);
    else
        countdown.SetRunning(false);

    CheckWindowPosition(mainWindow, environment.screen);
    controls.StartupMode = false;
}

bool StoreSettings(const ConfigStore& store, const SettingsControls& controls,
                   const TSettings& settings, UserDialogs& dialogs, std::string& error)
{
    const std::string_view o = kOptionsSection;
    error.clear();
    ConfigChanges changes;
    changes.WriteString(o, "NameOfFile", DataFilePath(settings.DataFolder));
    changes.WriteBool(o, "StartUp Aan", settings.StartupOn);
    changes.WriteBool(o, "Timer Aan", controls.TimerAan);
    changes.WriteString(o, "Duur", controls.DuurEdit);
    changes.WriteInteger(o, "Sorteer op", controls.RadioSorteer);
    if (controls.RadioTaal >= 0 && controls.RadioTaal <= 2)
        changes.WriteString(o, "Taal",
                            kLanguageNames[static_cast<std::size_t>(controls.RadioTaal)]);
    changes.WriteBool(o, "UpdatesCheck Aan", controls.UpdateCheck);
    changes.WriteString(o, "Vooraf", controls.VoorafEdit);
    changes.WriteString(o, "Achteraf", controls.AchterafEdit);
    if (controls.RadioMess >= 0 && controls.RadioMess <= 2)
        changes.WriteString(o, "Messages",
                            kMessageNames[static_cast<std::size_t>(controls.RadioMess)]);
    changes.WriteBool(o, "Geluid Aan", controls.GeluidCheckBox);
    changes.WriteInteger(o, "ShortDate", controls.RadioDatum);
    changes.WriteString(o, "e-mail", controls.MailEdit);
    changes.WriteBool(o, "Notify", controls.NotifyCheckBox);
    changes.WriteString(o, "CalendarFile", controls.CalendarFile);
    changes.WriteBool(o, "NotifyAhead", controls.NotifyAheadCheckBox);
    // One replace of the file: a crash part-way leaves the old settings or the new ones.
    const bool written = store.Write(changes, error);
    if (!written)
        dialogs.ShowMessage(error);
    return written;
}

bool StoreOptionsPosition(const ConfigStore& store, const SettingsControls& controls,
                          std::string& error)
{
    ConfigChanges changes;
    changes.WriteInteger(kDefaultsSection, "OptionsTop",
                         controls.OptionsTop < 0 ? 100 : controls.OptionsTop);
    changes.WriteInteger(kDefaultsSection, "OptionsLeft",
                         controls.OptionsLeft < 0 ? 100 : controls.OptionsLeft);
    return store.Write(changes, error);
}

SettingsControls LoadAndApplyAtStartup(const ConfigStore& store,
                                       const SettingsEnvironment& environment, AppState& app,
                                       TSettings& settings, Countdown& countdown,
                                       WindowGeometry& mainWindow)
{
    settings.LanguageCode = environment.systemLanguage;
    settings.DataFolder = environment.defaultDataFolder;
    settings.LanguageChoice = 0;
    settings.MessageChoice = 0;
    SettingsControls controls;
    LoadSettings(store, environment.defaultDataFolder, controls, settings);
    ApplySettingsAtStartup(controls, settings, environment, app, countdown, mainWindow);
    return controls;
}

} // namespace natalium
