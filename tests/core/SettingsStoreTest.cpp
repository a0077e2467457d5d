/*
 * Tests the config file's side of the settings: reading the [Options] and [Defaults] values into
 * the dialog's controls, applying them to the settings record, the countdown, the date format and
 * the main window, and writing them back. StartWith writes a config, creates the autostart entry
 * and runs LoadAndApplyAtStartup, whose returned controls and filled outputs the cases inspect.
 * Store cases pair StoreSettings with LoadSettings so each value is seen to survive, and
 * parameterised cases cover the NotifyAhead key and writes into a place that cannot be written.
 */
#include "core/settings/SettingsStore.h"

#include "core/integration/desktop/StartupEntry.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace natalium::test {
namespace {

// Everything a start-up run of the settings touches.
struct Started {
    // Each field is an input or an output of the start-up run; app carries the short date format
    // and mainWindow the position that may be moved back on screen.
    SettingsEnvironment environment;
    AppState app;
    TSettings settings;
    Countdown countdown;
    WindowGeometry mainWindow;
    SettingsControls controls;
};

// Writes `config` (unless empty) as the config file and runs the start-up path on it.
Started StartWith(const std::string& config, const std::string& systemLanguage = "ENU",
                  WindowGeometry mainWindow = {})
{
    Started s;
    s.environment.systemLanguage = systemLanguage;
    s.environment.defaultDataFolder = Slashed(NewFolder("data"));
    s.environment.screen = {1920, 1080};
    // The reader's format is set first, so tests see whether the start-up apply replaced it.
    s.app.shortDateFormat = "mm-dd-yyyy"; // as the data file reader might have left it
    s.mainWindow = mainWindow;
    const ConfigStore store;
    // An empty config leaves whatever file is there, so a test can write its own file beforehand
    // and watch it being read.
    if (!config.empty())
        WriteAll(store.FilePath(), config);
    // The autostart entry the first windowed start writes; without it the start-up box is off.
    WriteAll(StartupEntryPath(), "[Desktop Entry]\n");
    // LoadAndApplyAtStartup reads the file into controls, applies them to the other outputs and
    // returns the controls the dialog will show.
    s.controls =
        LoadAndApplyAtStartup(store, s.environment, s.app, s.settings, s.countdown, s.mainWindow);
    return s;
}

std::string Options(const std::string& lines)
{
    return "[Options]\n" + lines;
}

TEST(SettingsStore, TheDialogsStartingValuesApplyAsTheDefaults)
{
    // The dialog's working copy as it is before anything was loaded, applied: every value is
    // the applied record's own default, and the fields show the defaults of the file.
    Started s;
    s.environment.defaultDataFolder = Slashed(NewFolder("data"));
    // Default-constructed and never loaded.
    SettingsControls controls;
    const TSettings defaults;
    // Applied with no file read, every value must equal that of a default TSettings.
    ApplySettingsAtStartup(controls, s.settings, s.environment, s.app, s.countdown, s.mainWindow);
    EXPECT_EQ(s.settings.DaysAhead, defaults.DaysAhead);
    EXPECT_EQ(s.settings.DaysBack, defaults.DaysBack);
    EXPECT_EQ(s.settings.CountdownSeconds, defaults.CountdownSeconds);
    EXPECT_EQ(s.settings.TimerOn, defaults.TimerOn);
    EXPECT_EQ(s.settings.SoundOn, defaults.SoundOn);
    EXPECT_EQ(s.settings.NotifyOn, defaults.NotifyOn);
    EXPECT_EQ(s.settings.NotifyAhead, defaults.NotifyAhead);
    EXPECT_EQ(s.settings.UpdateCheckOn, defaults.UpdateCheckOn);
    EXPECT_EQ(s.settings.StartupOn, defaults.StartupOn);
    EXPECT_EQ(s.settings.SortOrder, defaults.SortOrder);

    const ConfigStore store;
    SettingsControls loaded;
    // LoadSettings fills a fresh controls; its number fields must match a default
    // SettingsControls, so the dialog's starting text and the file's defaults agree.
    LoadSettings(store, s.environment.defaultDataFolder, loaded);
    EXPECT_EQ(SettingsControls().VoorafEdit, loaded.VoorafEdit);
    EXPECT_EQ(SettingsControls().AchterafEdit, loaded.AchterafEdit);
    EXPECT_EQ(SettingsControls().DuurEdit, loaded.DuurEdit);
}

TEST(SettingsStore, FirstRunTakesEveryDefaultAndCreatesTheConfigFile)
{
    const ConfigStore store;
    // No config file before the first start.
    ASSERT_FALSE(fs::exists(store.FilePath()));

    const Started s = StartWith("");
    const TSettings& t = s.settings;
    EXPECT_FALSE(t.TimerOn);
    EXPECT_EQ(t.CountdownSeconds, 60);
    // 9 × 60 = 540, and the timer is off, so the countdown does not run.
    EXPECT_EQ(s.countdown.GaugeMaximum(), 540);
    EXPECT_FALSE(s.countdown.Running());
    EXPECT_EQ(t.DaysAhead, 30);
    EXPECT_EQ(t.DaysBack, 10);
    EXPECT_EQ(t.SortOrder, 0);
    EXPECT_EQ(t.LanguageChoice, 0);
    EXPECT_EQ(t.LanguageCode, "ENU");
    EXPECT_EQ(t.MessageChoice, 0);
    // Message choice 0 reads the Dutch sections.
    EXPECT_EQ(t.VocabularySection, "Trans_nl");
    EXPECT_EQ(t.WordOrderSection, "Order_nl");
    EXPECT_TRUE(t.SoundOn);
    EXPECT_TRUE(t.UpdateCheckOn);
    EXPECT_TRUE(t.StartupOn);
    EXPECT_EQ(s.app.shortDateFormat, "dd-mm-yyyy");
    EXPECT_EQ(t.DataFolder, s.environment.defaultDataFolder);
    EXPECT_EQ(t.MailAddress, "");
    EXPECT_EQ(t.CalendarFile, ""); // no calendar file is kept

    // The controls as the dialog will show them.
    EXPECT_EQ(s.controls.PathEdit, t.DataFolder);
    EXPECT_TRUE(s.controls.CopyCheck);
    EXPECT_EQ(s.controls.DuurEdit, "60");
    EXPECT_EQ(s.controls.VoorafEdit, "30"); // never the designed " 20"
    EXPECT_EQ(s.controls.AchterafEdit, "10");
    // A fresh start places the dialog at 100, 100.
    EXPECT_EQ(s.controls.OptionsTop, 100);
    EXPECT_EQ(s.controls.OptionsLeft, 100);
    EXPECT_FALSE(s.controls.StartupMode);

    // The store exists after the first access, and nothing was written into it.
    ASSERT_TRUE(fs::is_regular_file(store.FilePath()));
    // No "=" anywhere: the file exists, but no value was written into it.
    EXPECT_EQ(ReadAll(store.FilePath()).find('='), std::string::npos);
}

// A large hand-edited settings file made every start slow when each value read it again.
TEST(SettingsStore, LoadingReadsTheFileOnce)
{
    const ConfigStore store;
    // Written before the watch is added, and StartWith then gets an empty config so it writes
    // nothing itself: only the start-up's own opens are seen.
    WriteAll(store.FilePath(),
             Options("Duur=30\nVooraf=20\nTaal=Dutch\n") + "[Defaults]\nOptionsTop=5\n");
    // Non-blocking, so read returns -1 once the queue is empty and the loop below ends.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes between the opens keep the kernel from folding repeated opens into one event.
    ASSERT_GE(::inotify_add_watch(watch, store.FilePath().c_str(), IN_OPEN | IN_CLOSE), 0);

    const Started s = StartWith("");
    EXPECT_EQ(s.settings.CountdownSeconds, 30);
    EXPECT_EQ(s.settings.DaysAhead, 20);
    EXPECT_EQ(s.settings.LanguageCode, "NLD");
    EXPECT_EQ(s.controls.OptionsTop, 5);

    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    // Each event is a fixed header followed by len bytes of name, so the next one starts
    // sizeof(inotify_event) + len further on; the buffer is aligned to the header for the cast.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    // One open: every value came from a single read of the file.
    EXPECT_EQ(opens, 1);
}

TEST(SettingsStore, ReadsSectionAndValueNamesInAnyCase)
{
    const Started s = StartWith(ReadAll(NATALIUM_TEST_DATA "/settings/MixedCase.conf"), "ENU");
    const TSettings& t = s.settings;
    EXPECT_TRUE(t.TimerOn);
    // 9 × 45 = 405.
    EXPECT_EQ(s.countdown.GaugeMaximum(), 9 * 45);
    EXPECT_EQ(t.SortOrder, 1);
    EXPECT_EQ(t.LanguageChoice, 2);
    EXPECT_EQ(t.LanguageCode, "NLD");
    EXPECT_EQ(t.MessageChoice, 1);
    EXPECT_EQ(t.VocabularySection, "Trans_us");
    EXPECT_EQ(t.WordOrderSection, "Order_us");
    EXPECT_EQ(t.DaysAhead, 7);
    EXPECT_EQ(t.DaysBack, 3);
    EXPECT_FALSE(t.SoundOn);
    EXPECT_FALSE(t.UpdateCheckOn);
    EXPECT_FALSE(t.StartupOn);
    EXPECT_EQ(s.app.shortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(t.MailAddress, "me@example.org");
    // DataFilePath appends the data file's name to the folder.
    EXPECT_EQ(DataFilePath(t.DataFolder), "/srv/birthdays/Natalium.dat");
    EXPECT_FALSE(s.controls.CopyCheck);
    EXPECT_EQ(s.controls.OptionsTop, 250);
    EXPECT_EQ(s.controls.OptionsLeft, -5); // put right only when written back
    // The timer runs from the start, its pause button in the interface language.
    EXPECT_TRUE(s.countdown.Running());
    EXPECT_EQ(s.countdown.PauseCaption(), Countdown::RunningCaption("NLD"));
}

TEST(SettingsStore, DataFolderIsTheFolderPartOfTheStoredPath)
{
    struct Case {
        std::string stored;
        std::string folder; // empty: the default data folder
    };
    // Worked: "/data/other.dat" keeps "/data/"; a backslash counts as a separator too, so
    // "D:\Data\other.dat" keeps "D:\Data\"; "D:other.dat" keeps "D:"; a bare name or an empty
    // value has no folder part and falls back to the default.
    const Case cases[] = {
        {"/data/other.dat", "/data/"}, {"/data/", "/data/"}, {"D:\\Data\\other.dat", "D:\\Data\\"},
        {"D:other.dat", "D:"},         {"other.dat", ""},    {"", ""},
    };
    for (const Case& c : cases) {
        const Started s = StartWith(Options("NameOfFile=" + c.stored + "\n"));
        const std::string folder = c.folder.empty() ? s.environment.defaultDataFolder : c.folder;
        EXPECT_EQ(s.settings.DataFolder, folder) << c.stored;
        EXPECT_EQ(s.controls.PathEdit, folder) << c.stored;
    }
}

TEST(SettingsStore, StoredValuesOutOfTheirRange)
{
    struct Case {
        std::string line;
        int sortOrder;
        int dateFormat;
        std::string shortDateFormat; // the reader's "mm-dd-yyyy" stays when none is selected
    };
    // Worked: sort 7 is limited to 2 and "x" falls back to 0, while -1 is kept as no selection.
    // ShortDate 5 and "yes" fall back to 2, which selects dd-mm-yyyy; -3 becomes -1, selects
    // nothing and leaves the reader's mm-dd-yyyy.
    const Case cases[] = {
        {"Sorteer op=7", 2, 2, "dd-mm-yyyy"},   {"Sorteer op=x", 0, 2, "dd-mm-yyyy"},
        {"Sorteer op=-1", -1, 2, "dd-mm-yyyy"}, {"ShortDate=5", 0, 2, "dd-mm-yyyy"},
        {"ShortDate=1", 0, 1, "mm-dd-yyyy"},    {"ShortDate=-3", 0, -1, "mm-dd-yyyy"},
        {"ShortDate=yes", 0, 2, "dd-mm-yyyy"},
    };
    for (const Case& c : cases) {
        const Started s = StartWith(Options(c.line + "\n"));
        EXPECT_EQ(s.settings.SortOrder, c.sortOrder) << c.line;
        EXPECT_EQ(s.controls.RadioSorteer, c.sortOrder) << c.line;
        EXPECT_EQ(s.controls.RadioDatum, c.dateFormat) << c.line;
        EXPECT_EQ(s.app.shortDateFormat, c.shortDateFormat) << c.line;
    }

    // 2 counts as on; a word falls back to the key's default, which is on for StartUp Aan and off
    // for Timer Aan.
    EXPECT_TRUE(StartWith(Options("StartUp Aan=2\n")).settings.StartupOn);
    EXPECT_TRUE(StartWith(Options("StartUp Aan=on\n")).settings.StartupOn); // its default
    EXPECT_FALSE(StartWith(Options("Timer Aan=on\n")).settings.TimerOn);
}

// The duration is used as stored (the dialog only warns of it); a day count is held within
// its range where it is read, so the dialog shows the count that the reminder view and the
// calendar use.
TEST(SettingsStore, NumberFieldsUseTheirDigitsOrTheirDefault)
{
    struct Case {
        std::string value;
        std::string field;
        int seconds;
        std::string aheadField;
        std::string backField;
    };
    // One text feeds all three keys. Worked: "007" keeps its text and gives 7 seconds and 7 days;
    // "0" gives 0 seconds and a gauge of 0 while both day counts rise to 1; "-5" loses its sign;
    // twenty nines keep their text but give 1000000 seconds, and the day counts fall to 30 and 10.
    const Case cases[] = {
        {" 2x0", "20", 20, "20", "10"},
        {"300", "300", 300, "30", "10"},
        {"abc", "60", 60, "30", "10"},
        {"", "60", 60, "30", "10"},
        {"007", "007", 7, "007", "007"},
        {"0", "0", 0, "1", "1"},
        {"-5", "5", 5, "5", "5"},
        {"99999999999999999999", "99999999999999999999", 1000000, "30", "10"},
    };
    for (const Case& c : cases) {
        const Started s = StartWith(
            Options("Duur=" + c.value + "\nVooraf=" + c.value + "\nAchteraf=" + c.value + "\n"));
        EXPECT_EQ(s.controls.DuurEdit, c.field) << c.value;
        EXPECT_EQ(s.settings.CountdownSeconds, c.seconds) << c.value;
        // In every case the gauge maximum is nine times the seconds.
        EXPECT_EQ(s.countdown.GaugeMaximum(), 9 * c.seconds) << c.value;
        EXPECT_EQ(s.controls.VoorafEdit, c.aheadField) << c.value;
        EXPECT_EQ(s.settings.DaysAhead, std::stoi(c.aheadField)) << c.value;
        EXPECT_EQ(s.controls.AchterafEdit, c.backField) << c.value;
        EXPECT_EQ(s.settings.DaysBack, std::stoi(c.backField)) << c.value;
    }
}

TEST(SettingsStore, InterfaceAndMessageLanguages)
{
    struct Case {
        std::string lines;
        std::string systemLanguage;
        int languageChoice;
        std::string languageCode;
        int messageChoice;
        std::string vocabulary;
        std::string wordOrder;
    };
    const Case cases[] = {
        // With the system language the sentences are Dutch whatever the system speaks.
        {"Taal=System\n", "ENU", 0, "ENU", 0, "Trans_nl", "Order_nl"},
        {"Taal=System\n", "NLD", 0, "NLD", 0, "Trans_nl", "Order_nl"},
        {"Taal=English\n", "NLD", 1, "ENU", 1, "Trans_us", "Order_us"},
        {"Taal=Dutch\n", "ENU", 2, "NLD", 0, "Trans_nl", "Order_nl"},
        {"Taal=English\nMessages=Custom\n", "NLD", 1, "ENU", 2, "Trans_cu_us", "Order_cu_us"},
        {"Taal=Dutch\nMessages=Custom\n", "ENU", 2, "NLD", 2, "Trans_cu_nl", "Order_cu_nl"},
        {"Taal=System\nMessages=Custom\n", "NLD", 0, "NLD", 2, "Trans_cu_nl", "Order_cu_nl"},
        {"Taal=System\nMessages=Custom\n", "ENU", 0, "ENU", 2, "Trans_cu_us", "Order_cu_us"},
        {"Taal=English\nMessages=Dutch\n", "ENU", 1, "ENU", 0, "Trans_nl", "Order_nl"},
        // Compared exactly: an unknown text selects nothing and the system language stays.
        {"Taal=english\n", "NLD", -1, "NLD", 0, "Trans_nl", "Order_nl"},
        {"Taal=Dutch\nMessages=custom\n", "ENU", 2, "NLD", -1, "Trans_nl", "Order_nl"},
    };
    // Without a Messages line the message choice follows the interface: English gives 1 and
    // Trans_us, Dutch or the system language give 0; Custom takes the custom sections of the
    // interface language, or of the system language when the choice is System.
    for (const Case& c : cases) {
        const Started s = StartWith(Options(c.lines), c.systemLanguage);
        const std::string what = c.lines + " on " + c.systemLanguage;
        EXPECT_EQ(s.settings.LanguageChoice, c.languageChoice) << what;
        EXPECT_EQ(s.settings.LanguageCode, c.languageCode) << what;
        EXPECT_EQ(s.settings.MessageChoice, c.messageChoice) << what;
        EXPECT_EQ(s.settings.VocabularySection, c.vocabulary) << what;
        EXPECT_EQ(s.settings.WordOrderSection, c.wordOrder) << what;
    }
}

TEST(SettingsStore, MainWindowIsMovedBackOnScreen)
{
    struct Case {
        int top, left;
        int expectedTop, expectedLeft;
    };
    const ScreenSize screen{1920, 1080};
    // Worked: top -20 and 0 move to 10 and 1 stays; 1079 and 1919 stay just inside the screen,
    // while 1080 and 1920, at its size, move to 10; each coordinate is judged on its own, so left
    // 300 stays beside a moved top.
    const Case cases[] = {
        {-20, 300, 10, 300},      {0, 0, 10, 10},       {1, 1, 1, 1},
        {1079, 1919, 1079, 1919}, {1080, 1920, 10, 10}, {5000, -3, 10, 10},
    };
    for (const Case& c : cases) {
        WindowGeometry window{c.top, c.left, 700, 400};
        CheckWindowPosition(window, screen);
        EXPECT_EQ(window.top, c.expectedTop) << c.top << "," << c.left;
        EXPECT_EQ(window.left, c.expectedLeft) << c.top << "," << c.left;
        // Only the position changes, never the size.
        EXPECT_EQ(window.width, 700);
        EXPECT_EQ(window.height, 400);
    }

    // No screen known (text mode): only the low edges count.
    WindowGeometry far{5000, 6000, 700, 400};
    CheckWindowPosition(far, ScreenSize{});
    EXPECT_EQ(far.top, 5000);
    EXPECT_EQ(far.left, 6000);
    WindowGeometry low{0, 0, 700, 400};
    CheckWindowPosition(low, ScreenSize{});
    EXPECT_EQ(low.top, 10);
    EXPECT_EQ(low.left, 10);

    // The start-up apply runs the check on the main window it is given.
    const Started s = StartWith("", "ENU", WindowGeometry{-20, 2500, 700, 400});
    EXPECT_EQ(s.mainWindow.top, 10);
    EXPECT_EQ(s.mainWindow.left, 10);
}

TEST(SettingsStore, ReapplyingStoredValuesStopsACountdownThatWasSwitchedOff)
{
    Started s = StartWith(Options("Timer Aan=1\n"));
    ASSERT_TRUE(s.countdown.Running());

    // As the dialog's Cancel does after the user had switched the timer off and on again.
    const ConfigStore store;
    // The stored timer is now off, with Duur 5.
    WriteAll(store.FilePath(), Options("Timer Aan=0\nDuur=5\n"));
    LoadSettings(store, s.environment.defaultDataFolder, s.controls);
    // LoadSettings marks the controls as start-up ones; applying them clears the mark.
    EXPECT_TRUE(s.controls.StartupMode);
    ApplySettingsAtStartup(s.controls, s.settings, s.environment, s.app, s.countdown, s.mainWindow);
    EXPECT_FALSE(s.countdown.Running());
    EXPECT_FALSE(s.settings.TimerOn);
    // 9 × 5 = 45.
    EXPECT_EQ(s.countdown.GaugeMaximum(), 45);
    EXPECT_FALSE(s.controls.StartupMode);
}

TEST(SettingsStore, StoreThenLoadGivesBackEveryValue)
{
    Started s = StartWith("");
    const std::string folder = Slashed(NewFolder("elsewhere"));
    SettingsControls& c = s.controls;
    c.PathEdit = folder + "any.dat";
    c.CopyCheck = false;
    c.CheckStartup = false;
    c.TimerAan = true;
    // Letters in the duration: after storing, it loads back as its digits 123.
    c.DuurEdit = "12a3";
    c.RadioSorteer = 2;
    c.RadioTaal = 1;
    c.UpdateCheck = false;
    c.VoorafEdit = "5";
    c.AchterafEdit = "4";
    c.RadioMess = 2;
    c.GeluidCheckBox = false;
    c.RadioDatum = 1;
    c.MailEdit = "iemand@example.nl";
    // A name with spaces and a non-ASCII letter, which must come back unchanged.
    c.CalendarFile = folder + "Verjaardagen van iedereen é.ics";
    // A top out of range.
    c.OptionsTop = -7;
    c.OptionsLeft = 321;
    ApplySettingsAtStartup(c, s.settings, s.environment, s.app, s.countdown, s.mainWindow);
    EXPECT_EQ(s.settings.CalendarFile, c.CalendarFile);

    const ConfigStore store;
    RecordingDialogs dialogs;
    std::string error;
    ASSERT_TRUE(StoreSettings(store, c, s.settings, dialogs, error)) << error;
    // The dialog's position is written by a call of its own, apart from the options.
    ASSERT_TRUE(StoreOptionsPosition(store, c, error)) << error;
    EXPECT_TRUE(dialogs.Silent());
    EXPECT_EQ(error, "");

    // Written in their fixed order; the copy choice lasts only for the run.
    const std::string text = ReadAll(store.FilePath());
    const char* order[] = {
        "NameOfFile=", "StartUp Aan=",      "Timer Aan=", "Duur=",     "Sorteer op=",
        "Taal=",       "UpdatesCheck Aan=", "Vooraf=",    "Achteraf=", "Messages=",
        "Geluid Aan=", "ShortDate=",        "e-mail="};
    // Starting from 0 also requires the first key to come after the section header.
    std::size_t previous = 0;
    for (const char* name : order) {
        const std::size_t at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
    // The copy box is not stored, so it loads as on again.
    EXPECT_EQ(text.find("CopyFiles"), std::string::npos);

    SettingsControls loaded;
    TSettings again;
    LoadSettings(store, s.environment.defaultDataFolder, loaded);
    // The stored path gives back its folder, loaded with the data file's name appended rather than
    // any.dat.
    EXPECT_EQ(loaded.PathEdit, folder + "Natalium.dat");
    EXPECT_TRUE(loaded.CopyCheck);
    EXPECT_FALSE(loaded.CheckStartup);
    EXPECT_TRUE(loaded.TimerAan);
    EXPECT_EQ(loaded.DuurEdit, "123");
    EXPECT_EQ(loaded.RadioSorteer, 2);
    EXPECT_EQ(loaded.RadioTaal, 1);
    EXPECT_FALSE(loaded.UpdateCheck);
    EXPECT_EQ(loaded.VoorafEdit, "5");
    EXPECT_EQ(loaded.AchterafEdit, "4");
    EXPECT_EQ(loaded.RadioMess, 2);
    EXPECT_FALSE(loaded.GeluidCheckBox);
    EXPECT_EQ(loaded.RadioDatum, 1);
    EXPECT_EQ(loaded.MailEdit, "iemand@example.nl");
    EXPECT_EQ(loaded.CalendarFile, folder + "Verjaardagen van iedereen é.ics");
    EXPECT_NE(text.find("CalendarFile=" + folder + "Verjaardagen van iedereen é.ics"),
              std::string::npos)
        << text;
    // Switched off again, it loads as off.
    c.CalendarFile.clear();
    ASSERT_TRUE(StoreSettings(store, c, s.settings, dialogs, error)) << error;
    LoadSettings(store, s.environment.defaultDataFolder, loaded);
    EXPECT_EQ(loaded.CalendarFile, "");
    // The top of -7 was replaced by 100 when written, while 321 is kept.
    EXPECT_EQ(loaded.OptionsTop, 100);
    EXPECT_EQ(loaded.OptionsLeft, 321);
}

// The notification of coming birthdays is an option of its own, off unless stored on.
struct NotifyAheadCase {
    const char* name;
    std::string stored; // the [Options] lines
    bool loaded;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const NotifyAheadCase& c)
{
    return out << c.name;
}

class NotifyAheadKey : public ::testing::TestWithParam<NotifyAheadCase> {};

// Each case loads its lines, then stores the opposite value and reads it back.
TEST_P(NotifyAheadKey, LoadsAppliesAndStoresBack)
{
    const NotifyAheadCase& c = GetParam();
    Started s = StartWith(Options(c.stored));
    EXPECT_EQ(s.controls.NotifyAheadCheckBox, c.loaded);
    EXPECT_EQ(s.settings.NotifyAhead, c.loaded);

    // The other value, stored and read back.
    s.controls.NotifyAheadCheckBox = !c.loaded;
    const ConfigStore store;
    RecordingDialogs dialogs;
    std::string error;
    ASSERT_TRUE(StoreSettings(store, s.controls, s.settings, dialogs, error)) << error;
    EXPECT_NE(ReadAll(store.FilePath()).find(c.loaded ? "NotifyAhead=0" : "NotifyAhead=1"),
              std::string::npos);
    SettingsControls loaded;
    TSettings again;
    LoadSettings(store, s.environment.defaultDataFolder, loaded);
    EXPECT_EQ(loaded.NotifyAheadCheckBox, !c.loaded);
    // Notify keeps its loaded value, so the two keys are stored apart.
    EXPECT_EQ(loaded.NotifyCheckBox, s.controls.NotifyCheckBox); // its neighbour untouched
}

// The last argument names each instance after its case, such as On or OnWithoutNotify.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, NotifyAheadKey,
    ::testing::Values(NotifyAheadCase{"Missing", "Notify=1\n", false},
                      NotifyAheadCase{"On", "Notify=1\nNotifyAhead=1\n", true},
                      NotifyAheadCase{"Off", "Notify=1\nNotifyAhead=0\n", false},
                      NotifyAheadCase{"OnWithoutNotify", "Notify=0\nNotifyAhead=1\n", true}),
    [](const ::testing::TestParamInfo<NotifyAheadCase>& param) { return param.param.name; });

TEST(SettingsStore, NoSelectionStoresNoLanguageAndRoundTripsNoneForTheIndexes)
{
    // Unknown texts select neither a language nor a message, so both choices are -1.
    Started s = StartWith(Options("Taal=Klingon\nMessages=Klingon\n"));
    // -1 is no radio button selected.
    s.controls.RadioSorteer = -1;
    s.controls.RadioDatum = -1;
    const ConfigStore store;
    RecordingDialogs dialogs;
    std::string error;
    ASSERT_TRUE(StoreSettings(store, s.controls, s.settings, dialogs, error)) << error;

    // The unknown texts stay as they were; nothing selected writes nothing over them.
    EXPECT_EQ(store.ReadString(kOptionsSection, "Taal", ""), "Klingon");
    EXPECT_EQ(store.ReadString(kOptionsSection, "Messages", ""), "Klingon");
    SettingsControls loaded;
    TSettings again;
    LoadSettings(store, s.environment.defaultDataFolder, loaded);
    EXPECT_EQ(loaded.RadioTaal, -1);
    EXPECT_EQ(loaded.RadioMess, -1);
    EXPECT_EQ(loaded.RadioSorteer, -1);
    EXPECT_EQ(loaded.RadioDatum, -1);
}

// Settings stored where the config folder cannot be written: the first failure is reported
// once and stops the group, and what stands in the way stays as it was.
struct UnwritablePlace {
    const char* name;
    bool refusedToRootToo; // root writes into read-only folders
    // Makes the place; gives the config file's path and the file that must stay unchanged.
    std::pair<fs::path, fs::path> (*make)();
};

// Lets gtest print the place by its name.
void PrintTo(const UnwritablePlace& place, std::ostream* out)
{
    *out << place.name;
}

class StoreIntoAnUnwritablePlace : public ::testing::TestWithParam<UnwritablePlace> {};

TEST_P(StoreIntoAnUnwritablePlace, ReportsOnceAndKeepsWhatIsThere)
{
    // The read-only case relies on permissions that do not hold for root, so as root only cases
    // refused to root too run.
    if (!GetParam().refusedToRootToo && geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the ENOTDIR case covers the failure";
    const auto [configFile, kept] = GetParam().make();
    const std::string before = ReadAll(kept);
    // The store writes to the place's config path; StartWith uses the default store, so s only
    // supplies a started set of values.
    const ConfigStore store(configFile.string());

    Started s = StartWith("");
    RecordingDialogs dialogs;
    std::string error;
    EXPECT_FALSE(StoreSettings(store, s.controls, s.settings, dialogs, error));
    // rfind from position 0 is a prefix test.
    EXPECT_EQ(error.rfind("Failed to create key ", 0), 0u) << error;
    ASSERT_EQ(dialogs.Count(), 1u); // the group stops at its first failure
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], error);
    // What stands in the way is unchanged: the blocking file, or the read-only config with its
    // values.
    EXPECT_EQ(ReadAll(kept), before);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, StoreIntoAnUnwritablePlace,
    ::testing::Values(
        UnwritablePlace{"AFolderThatCannotBeCreated", true,
                        [] {
                            // A regular file where the config folder should be, so creating that
                            // folder fails with ENOTDIR.
                            const fs::path blocker = NewFolder("blocked") / "not-a-folder";
                            WriteAll(blocker, "a regular file where the config folder should be");
                            return std::pair{blocker / "Natalium.conf", blocker};
                        }},
        UnwritablePlace{"AReadOnlyFolder", false,
                        [] {
                            const fs::path folder = NewFolder("readonly");
                            WriteAll(folder / "Natalium.conf", Options("Duur=42\nTaal=Dutch\n"));
                            // 0500: the owner may read and enter the folder but not write into it.
                            EXPECT_EQ(chmod(folder.c_str(), 0500), 0);
                            return std::pair{folder / "Natalium.conf", folder / "Natalium.conf"};
                        }}),
    [](const ::testing::TestParamInfo<UnwritablePlace>& place) { return place.param.name; });

} // namespace
} // namespace natalium::test
