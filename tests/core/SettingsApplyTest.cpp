// The settings dialog's OK and Cancel on a real session: data folder, config file, vocabulary
// file and data file in temporary folders.
#include "core/app/ProgramSession.h"
#include "core/app/SettingsCommand.h"
#include "core/integration/desktop/StartupEntry.h"
#include "core/settings/FieldChecks.h"
#include "core/settings/SettingsStore.h"
#include "core/support/DateHelpers.h"
#include "platform/IniFile.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"
#include "ReplaceCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <tuple>

namespace natalium::test {
namespace {

// Puts the lines under an [Options] header, so a test writes a config file holding only the values
// it is about; tests that want nothing stored pass an empty string to Started instead.
std::string Options(const std::string& lines)
{
    return "[Options]\n" + lines;
}

// A started program: settings applied, data file and vocabulary read, view built.
struct Started {
    // Records every message, question and timed message the session shows and answers questions
    // from its queued answers; tests check Silent() for a run that showed nothing.
    RecordingDialogs dialogs;
    // Passed to the start-up apply and to every OK and Cancel, so all of them see the same system
    // language, default data folder and screen.
    SettingsEnvironment environment;
    std::string dataFolder;
    // Made only after the config, data and vocabulary files exist; the session is given the
    // program folder and the config store when it is built.
    std::unique_ptr<ProgramSession> session;
    // Counts the calls the session makes to the request's interfaceLanguageChanged callback during
    // OK.
    int languageSwitches = 0;
    // Each on or off the session asked the startup entry to take, in order; the callback always
    // reports success, so the entry never fails here.
    std::vector<bool> startupSwitches;
    // The dialog's copy of the controls: tests edit it, and Ok and Cancel overwrite it with the
    // session's controls afterwards.
    SettingsControls fields;

    // The default data holds two entries in day-month-year order with CRLF line ends, matching the
    // dd-mm-yyyy the session is created with; a test passing other text decides which format the
    // reader finds.
    explicit Started(const std::string& config = "",
                     const std::string& data = "17-05-1990 Anna\r\n03-06-1985 Bert\r\n")
    {
        // Each Started gets a new data folder, ending in "/" because every path below is built by
        // appending a file name.
        dataFolder = Slashed(NewFolder("data"));
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = dataFolder;
        environment.screen = {1920, 1080};
        // Written before the session exists, so ApplyStartupSettings reads the test's values; an
        // empty config leaves every value at its default.
        WriteAll(ConfigStore().FilePath(), config);
        WriteAll(dataFolder + "Natalium.dat", data);
        // A fresh vocabulary file from the source tree, so words saved by one test never reach
        // another.
        fs::copy_file(NATALIUM_SOURCE_DATA "/Default.ini", dataFolder + "Natalium.ini");
        session = std::make_unique<ProgramSession>(NATALIUM_PROGRAM_DIR "/", ConfigStore());
        session->Create(false, "dd-mm-yyyy", dataFolder);
        // A fixed today makes anything counted in days from today the same on every run.
        session->SetToday(DayNumberFromCivil(2026, 6, 15));
        session->ApplyStartupSettings(environment);
        // Every test starts from a shown list with no dialog, so dialogs counted later come only
        // from the OK or Cancel under test.
        EXPECT_EQ(session->RunStartupWork(dialogs), StartupOutcome::Shown);
        EXPECT_TRUE(dialogs.Silent());
        fields = session->SettingsDialogControls(); // the dialog opens
    }

    // The dialog's fields: what the user types goes here, and from here into the session's
    // working copy, as the dialog does with each change, when OK or Cancel is clicked. After
    // either they show the working copy as the session left it.
    SettingsControls& Controls() { return fields; }
    const TSettings& Settings() const { return session->Settings(); }

    // Does what the dialog's OK does: hands the typed fields to the session, builds the request
    // from the session's controls and this environment, and accepts. With painted false the
    // session treats the window as not yet painted, which holds back file copies, the startup
    // entry and the language switches. Returns whether the settings were applied.
    bool Ok(bool painted = true)
    {
        session->SetSettingsDialogControls(fields);
        SettingsControls controls = session->Controls();
        SettingsRequest apply(controls, environment, dialogs);
        apply.painted = painted;
        apply.interfaceLanguageChanged = [this] { ++languageSwitches; };
        // The startup entry is only recorded, never written, and reported as set, so the test sees
        // each switch the session asks for.
        apply.setStartupEntry = [this](bool on, std::string&) {
            startupSwitches.push_back(on);
            return true;
        };
        const bool applied = session->AcceptSettings(apply);
        // Read back after AcceptSettings, since the session limits day counts and may put the path
        // back, and tests check what the dialog would show: limited numbers on success, the user's
        // text on refusal.
        fields = session->Controls();
        return applied;
    }

    void Cancel()
    {
        // The typed fields go in first, as the dialog hands them over, then CancelSettings puts
        // back the stored values and the fields show the restored controls.
        session->SetSettingsDialogControls(fields);
        session->CancelSettings(environment);
        fields = session->Controls();
    }

    // A change to the words in use, as the word order window's translate dialog makes it.
    void SetWord(Word word, const std::string& text)
    {
        // Writes straight into the shared vocabulary, past the dialog, so the next language switch
        // has a changed word it must save into the old section.
        session->WordOrderContext().SharedVocabulary().words[word] = text;
    }

    std::string Stored(const std::string& name) const
    {
        // The "<missing>" default tells a key never written apart from one stored empty.
        return ConfigStore().ReadString("Options", name, "<missing>");
    }
    std::string Ini(const std::string& section, const std::string& key) const
    {
        // Loads the vocabulary file from disk on each call, so the value is what was saved, not
        // what the session holds in memory.
        return IniFile::Load(dataFolder + "Natalium.ini").ReadString(section, key);
    }
    std::string DataFile() const { return ReadAll(dataFolder + "Natalium.dat"); }
};

TEST(SettingsFieldCheck, DigitsRangesAndTheDutchMessage)
{
    // Each case: the field, the typed text, the digits the field keeps, whether the value lies in
    // the field's range, and the message's second line.
    const struct {
        NumberField field;
        const char* typed;
        const char* shown;
        bool inRange;
        const char* secondLine; // empty: no message
    } cases[] = {
        {NumberField::Duration, "12a3", "123", true, ""},
        {NumberField::Duration, "0045", "45", true, ""},
        {NumberField::Duration, "65537", "1", true, ""},
        {NumberField::Duration, "300", "300", false, "bereik van 1..255 seconden"},
        {NumberField::Duration, "65536", "65536", false, "bereik van 1..255 seconden"},
        {NumberField::Duration, "99999999999999999999", "99999999999999999999", false,
         "bereik van 1..255 seconden"},
        {NumberField::DaysBack, "0", "0", false, "bereik van 1..10 dagen"},
        {NumberField::DaysBack, "11", "11", false, "bereik van 1..10 dagen"},
        {NumberField::DaysBack, "1x0", "10", true, ""},
        {NumberField::DaysAhead, "0", "0", false, "bereik van 1..30 dagen"},
        {NumberField::DaysAhead, "31", "31", false, "bereik van 1..30 dagen"},
        {NumberField::DaysAhead, "30", "30", true, ""},
        {NumberField::DaysAhead, "abc", "", false, ""},
    };
    // Worked: "12a3" keeps its digits "123"; "0045" drops its leading zeros to "45"; "abc" has no
    // digits, so the field empties with no message though it is not in range; "65537" shows as "1"
    // and passes while "65536" is kept and refused.
    for (const auto& c : cases) {
        const FieldCheck check = CheckNumberField(c.field, c.typed);
        EXPECT_EQ(check.text, c.shown) << c.typed;
        EXPECT_EQ(check.inRange, c.inRange) << c.typed;
        EXPECT_EQ(check.secondLine, c.secondLine) << c.typed;
        // The first line is the shown digits followed by a fixed phrase, and is empty exactly when
        // the second line is; *c.secondLine tests the C string for a first character.
        EXPECT_EQ(check.firstLine,
                  *c.secondLine ? std::string(c.shown) + " is buiten het toegestane " : "")
            << c.typed;
    }
}

TEST(SettingsApply, OutOfRangeDurationIsStillAppliedAndStored)
{
    // Timer Aan=1 starts the countdown, so after OK it must still run, now with the new duration.
    Started s(Options("Timer Aan=1\n"));
    s.Controls().DuurEdit = "300";
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.Stored("Duur"), "300");
    // The gauge maximum is nine times the seconds: 9 × 300 = 2700, so the 300 the field check
    // calls out of range reaches the countdown unchanged.
    EXPECT_EQ(s.session->AutoCloseCountdown().GaugeMaximum(), 2700);
    EXPECT_TRUE(s.session->AutoCloseCountdown().Running());
}

// The reminder view keeps to 1..30 days ahead and 1..10 days back, so a day count beyond them
// is stored and shown as the nearest limit, while the duration keeps what the user wrote.
// Every applied value but the data folder, which each started session has of its own.
auto AppliedValues(const TSettings& t)
{
    // Copies the values into one std::tuple, so a single EXPECT_EQ compares them all and prints
    // both sides when any one differs.
    return std::tuple(t.TimerOn, t.SoundOn, t.NotifyOn, t.CalendarFile, t.NotifyAhead,
                      t.UpdateCheckOn, t.StartupOn, t.CountdownSeconds, t.SortOrder, t.DaysAhead,
                      t.DaysBack, t.LanguageChoice, t.LanguageCode, t.MessageChoice,
                      t.VocabularySection, t.WordOrderSection, t.MailAddress);
}

TEST(SettingsApply, StartUpAndOkTakeAStoredValueAlike)
{
    // A value as the settings file holds it at start-up, and the same text typed into the
    // dialog's field of a session started without it, then OK: both give the same applied
    // settings, the same field and the same stored text. No text is a value missing from the
    // file, an emptied field.
    const std::string other = Slashed(NewFolder("other"));
    // A second folder holding a data and a vocabulary file under sub/, so a NameOfFile pointing
    // there names a folder the session can switch to.
    fs::create_directories(other + "sub");
    WriteAll(other + "sub/Natalium.dat", "17-05-1990 Anna\r\n");
    fs::copy_file(NATALIUM_SOURCE_DATA "/Default.ini", other + "sub/Natalium.ini");
    // Each case: the key, the dialog field it feeds as a pointer to member so one table serves
    // every field, the text, and what the field shows afterwards.
    const struct {
        const char* key;
        std::string SettingsControls::*field;
        std::string text;
        std::string shown; // the field afterwards
    } cases[] = {
        {"Vooraf", &SettingsControls::VoorafEdit, "7", "7"},
        {"Vooraf", &SettingsControls::VoorafEdit, "45", "30"},
        {"Vooraf", &SettingsControls::VoorafEdit, "0", "1"},
        {"Vooraf", &SettingsControls::VoorafEdit, "99999999999", "30"},
        {"Vooraf", &SettingsControls::VoorafEdit, " 2x0", "20"},
        {"Vooraf", &SettingsControls::VoorafEdit, "abc", "30"},
        {"Vooraf", &SettingsControls::VoorafEdit, "", "30"},
        {"Achteraf", &SettingsControls::AchterafEdit, "3", "3"},
        {"Achteraf", &SettingsControls::AchterafEdit, "11", "10"},
        {"Achteraf", &SettingsControls::AchterafEdit, "-", "10"},
        {"Achteraf", &SettingsControls::AchterafEdit, "", "10"},
        {"Duur", &SettingsControls::DuurEdit, "45", "45"},
        {"Duur", &SettingsControls::DuurEdit, "300", "300"},
        {"Duur", &SettingsControls::DuurEdit, "sec", "60"},
        {"Duur", &SettingsControls::DuurEdit, "", "60"},
        {"NameOfFile", &SettingsControls::PathEdit, other + "sub/Natalium.dat", other + "sub/"},
        // A folder named without its final "/" is that folder, not the one it lies in.
        {"NameOfFile", &SettingsControls::PathEdit, other + "sub", other + "sub/"},
    };
    // Worked: Vooraf 45 is above 30 and becomes 30, 0 becomes 1, " 2x0" keeps its digits 20, and
    // "abc" falls back to the default 30; Duur 300 stays 300 as typed, while "sec" falls back to
    // 60.
    for (const auto& c : cases) {
        const std::string where = std::string(c.key) + "=\"" + c.text + "\"";
        // For an empty text no [Options] line is written at all, rather than a line with nothing
        // after the "=".
        Started atStart(c.text.empty() ? "" : Options(std::string(c.key) + "=" + c.text + "\n"));
        // Started on an empty config, so the typed text is its only difference from atStart.
        Started atOk("");
        atOk.Controls().*c.field = c.text;
        ASSERT_TRUE(atOk.Ok()) << where;
        EXPECT_TRUE(atOk.dialogs.Silent()) << where;

        EXPECT_EQ(AppliedValues(atStart.Settings()), AppliedValues(atOk.Settings())) << where;
        EXPECT_EQ(atStart.Controls().*c.field, c.shown) << where;
        EXPECT_EQ(atOk.Controls().*c.field, c.shown) << where;
        // AppliedValues leaves the data folder out, so it is compared here on its own; the stored
        // NameOfFile is not compared with the shown folder, as it holds the folder with the data
        // file's name appended.
        if (c.field == &SettingsControls::PathEdit) {
            EXPECT_EQ(atStart.Settings().DataFolder, c.shown) << where;
            EXPECT_EQ(atOk.Settings().DataFolder, c.shown) << where;
        } else {
            EXPECT_EQ(atOk.Stored(c.key), c.shown) << where;
        }
    }
}

TEST(SettingsApply, TheWindowsHearWhatWasAppliedFromTheSession)
{
    // Records every change the session announces, in order, so the test can count each kind and
    // compare their positions.
    struct Heard : SessionObserver {
        std::vector<SessionChange> changes;
        void SessionChanged(SessionChange what) override { changes.push_back(what); }
        long Count(SessionChange what) const
        {
            return std::count(changes.begin(), changes.end(), what);
        }
    } heard;
    Started s(Options("Taal=Dutch\n"));
    s.session->SetObserver(&heard);

    // Refused: nothing was applied, and nothing is said to have been.
    s.Controls().CalendarFile = "relative.ics";
    // A relative calendar file path makes OK refuse.
    ASSERT_FALSE(s.Ok());
    EXPECT_EQ(heard.Count(SessionChange::Settings), 0);
    EXPECT_EQ(heard.Count(SessionChange::Language), 0);

    // The language is heard as soon as it changed, before the settings as a whole.
    s.Controls().CalendarFile = "";
    // Index 1 is English, away from the stored Dutch, so the interface language really changes.
    s.Controls().RadioTaal = 1;
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(heard.Count(SessionChange::Language), 1);
    ASSERT_EQ(heard.Count(SessionChange::Settings), 1);
    // std::find gives each kind's first position; comparing the two iterators checks that Language
    // came before Settings.
    EXPECT_LT(std::find(heard.changes.begin(), heard.changes.end(), SessionChange::Language),
              std::find(heard.changes.begin(), heard.changes.end(), SessionChange::Settings));

    // Cancel reapplies the stored values and announces Settings once more.
    s.Cancel();
    EXPECT_EQ(heard.Count(SessionChange::Settings), 2);
    s.session->SetObserver(nullptr);
}

TEST(SettingsApply, DayCountsBeyondTheirRangeBecomeTheNearestLimit)
{
    // Each case: the typed ahead and back counts, then the counts kept. Worked: ahead 0 rises to 1
    // and back 11 falls to 10; 999999999 ahead falls to 30; 30 and 10 are the limits themselves
    // and stay.
    const struct {
        const char* ahead;
        const char* back;
        const char* aheadKept;
        const char* backKept;
    } cases[] = {
        {"0", "11", "1", "10"},   {"31", "0", "30", "1"}, {"999999999", "12", "30", "10"},
        {"30", "10", "30", "10"}, {"1", "1", "1", "1"},   {"17", "3", "17", "3"},
    };
    for (const auto& c : cases) {
        Started s(Options("Duur=45\n"));
        s.Controls().VoorafEdit = c.ahead;
        s.Controls().AchterafEdit = c.back;
        // Duur is set beyond its range in the same OK, to show that only the day counts are
        // limited and that 300 is stored as typed.
        s.Controls().DuurEdit = "300";
        ASSERT_TRUE(s.Ok());
        EXPECT_EQ(s.Controls().VoorafEdit, c.aheadKept) << c.ahead;
        EXPECT_EQ(s.Controls().AchterafEdit, c.backKept) << c.back;
        EXPECT_EQ(s.Stored("Vooraf"), c.aheadKept) << c.ahead;
        EXPECT_EQ(s.Stored("Achteraf"), c.backKept) << c.back;
        // The applied counts equal the field text through std::stoi, so field, stored text and
        // applied value agree.
        EXPECT_EQ(s.Settings().DaysAhead, std::stoi(c.aheadKept)) << c.ahead;
        EXPECT_EQ(s.Settings().DaysBack, std::stoi(c.backKept)) << c.back;
        EXPECT_EQ(s.Stored("Duur"), "300");
    }
}

TEST(SettingsApply, AnEmptyNumberFieldKeepsItsPreviousValue)
{
    const struct {
        std::string SettingsControls::*field;
        const char* name;
        const char* previous;
    } cases[] = {
        {&SettingsControls::DuurEdit, "Duur", "45"},
        {&SettingsControls::VoorafEdit, "Vooraf", "12"},
        {&SettingsControls::AchterafEdit, "Achteraf", "4"},
    };
    for (const auto& c : cases) {
        // All three values are stored, so each case shows the emptied field falls back to its
        // stored value and not to its default: 45, 12 and 4 rather than 60, 30 and 10.
        Started s(Options("Duur=45\nVooraf=12\nAchteraf=4\n"));
        s.Controls().*c.field = "";
        ASSERT_TRUE(s.Ok());
        EXPECT_EQ(s.Controls().*c.field, c.previous) << c.name;
        EXPECT_EQ(s.Stored(c.name), c.previous) << c.name;
        EXPECT_EQ(s.Settings().CountdownSeconds, 45);
        EXPECT_EQ(s.Settings().DaysAhead, 12);
        EXPECT_EQ(s.Settings().DaysBack, 4);
        // 9 × 45 = 405: the countdown keeps the stored duration too.
        EXPECT_EQ(s.session->AutoCloseCountdown().GaugeMaximum(), 405);
    }
}

TEST(SettingsApply, InterfaceSwitchWithCustomWordsSavesTheDutchSetAndLoadsTheEnglishOne)
{
    Started s(Options("Taal=Dutch\nMessages=Custom\n"));
    // A Dutch interface with custom messages reads the section Trans_cu_nl.
    ASSERT_EQ(s.Settings().VocabularySection, "Trans_cu_nl");
    // Changed in memory only; the OK's switch is what writes it out.
    s.SetWord(Word::Today, "vandaag!");
    s.Controls().RadioTaal = 1;
    ASSERT_TRUE(s.Ok());

    EXPECT_EQ(s.languageSwitches, 1);
    EXPECT_EQ(s.Settings().LanguageCode, "ENU");
    EXPECT_EQ(s.Settings().VocabularySection, "Trans_cu_us");
    EXPECT_EQ(s.Settings().WordOrderSection, "Order_cu_us");
    // The old section holds the changed word after OK, so the switch saved the words before it
    // loaded the new ones.
    EXPECT_EQ(s.Ini("Trans_cu_nl", "Today"), "vandaag!");
    // The words in use now come from the English custom section as it is on disk.
    EXPECT_EQ(s.session->Words().words[Word::Today], s.Ini("Trans_cu_us", "Today"));
    // The column titles follow the interface language.
    EXPECT_EQ(s.session->App().columnTitles[0], "Name");
    EXPECT_EQ(s.Stored("Taal"), "English");
}

TEST(SettingsApply, MessageLanguageSwitchSavesTheOldSectionAndLoadsTrans_us)
{
    Started s(Options("Taal=English\nMessages=Dutch\n"));
    s.SetWord(Word::Today, "vandaag!");
    // Index 1 is English messages; the interface stays English, so no interface switch is
    // reported.
    s.Controls().RadioMess = 1;
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.languageSwitches, 0);
    EXPECT_EQ(s.Ini("Trans_nl", "Today"), "vandaag!");
    EXPECT_EQ(s.Settings().VocabularySection, "Trans_us");
    EXPECT_EQ(s.Settings().WordOrderSection, "Order_us");
    // Trans_us is loaded, and its word from the file replaces the changed one.
    EXPECT_EQ(s.session->Words().words[Word::Today], "today");
    EXPECT_EQ(s.Stored("Messages"), "English");
}

TEST(SettingsApply, ANewDateFormatRewritesEveryDateAndSavesTheList)
{
    Started s("", "17-05-1990 Anna\r\n17-05-1990 Bert\r\n01-02-2003 Carla\r\n");
    const EntryList& entries = s.session->Entries();
    ASSERT_EQ(entries.EntryCount(), 3u);
    // A row whose day number is not a whole number keeps its date and is reported.
    std::size_t bad = 0;
    // Rows are numbered from 1 and need not be in the file's order, so Carla's row is found by
    // name.
    for (std::size_t row = 1; row <= 3; ++row)
        if (entries.Cell(kNameColumn, row) == "Carla")
            bad = row;
    // A day number that is not whole gives a date the rewrite cannot use.
    s.session->EditorContext().SetCell(kDayNumberColumn, bad, "37653.5");
    const std::string before = s.DataFile();

    // Index 0 is year-month-day.
    s.Controls().RadioDatum = 0;
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.session->App().shortDateFormat, "yyyy-mm-dd");
    for (std::size_t row = 1; row <= 3; ++row)
        EXPECT_EQ(entries.Cell(kDateColumn, row), row == bad ? "01-02-2003" : "1990-05-17");
    // The bad row is reported once, in a message that closes by itself after 5000 ms and names the
    // entry and its day number.
    ASSERT_EQ(s.dialogs.timed.size(), 1u);
    EXPECT_EQ(s.dialogs.timed[0].milliseconds, 5000);
    EXPECT_EQ(s.dialogs.timed[0].firstLine, "De naam \"Carla\" heeft");
    EXPECT_EQ(s.dialogs.timed[0].secondLine, "geen geldige datum (37653.5).");
    const std::string after = s.DataFile();
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("1990-05-17 Anna"), std::string::npos) << after;
    // The list is saved as part of the OK, so no unsaved change is left behind.
    EXPECT_FALSE(s.session->EditFlags().Changed());
    EXPECT_TRUE(fs::exists(s.dataFolder + "Natalium!.dat")); // the previous version is kept
    // The stored ShortDate is the radio index, here 0.
    EXPECT_EQ(s.Stored("ShortDate"), "0");
}

// A crash part-way through an OK must leave each file old or new, never a mix of both: each file
// the OK changes is replaced once, whatever the OK changes at the same time.
TEST(SettingsApply, OneOkReplacesEachFileItChangesOnce)
{
    Started s(Options("Messages=Custom\nTaal=Dutch\n"));
    // Counts, per file name, how often a file in the folder is replaced; the config counter
    // watches the folder the config file lies in.
    ReplaceCounter data(s.dataFolder);
    ReplaceCounter config(fs::path(ConfigStore().FilePath()).parent_path().string());

    SettingsControls& c = s.Controls();
    // Each change below reaches a different part: the config values, the vocabulary sections
    // through both language choices, and the data file, which the new date format and the new sort
    // order both rewrite.
    c.TimerAan = !c.TimerAan;
    c.DuurEdit = "45";
    c.VoorafEdit = "12";
    c.AchterafEdit = "3";
    c.MailEdit = "someone@natalium.example";
    c.RadioTaal = 1;    // English: the custom words of the other language
    c.RadioMess = 1;    // and then the English message words
    c.RadioDatum = 0;   // the dates are written anew
    c.RadioSorteer = 2; // and sorted anew
    ASSERT_TRUE(s.Ok());

    // Take gives the counts so far: one config replace carries every value.
    EXPECT_EQ(config.Take(), (std::map<std::string, int>{{"Natalium.conf", 1}}));
    const auto written = data.Take();
    EXPECT_EQ(written.at("Natalium.dat"), 1);
    EXPECT_EQ(written.at("Natalium.ini"), 1);
    EXPECT_EQ(s.Stored("Duur"), "45");
    EXPECT_EQ(s.Stored("e-mail"), "someone@natalium.example");
    EXPECT_EQ(s.Stored("Sorteer op"), "2");

    // The dialog's position at its end: both values in one write.
    std::string error;
    // The next Take expects exactly one replace, so it counts only the replaces after the first
    // Take.
    ASSERT_TRUE(s.session->KeepSettingsDialogPlace(300, 400, error)) << error;
    EXPECT_EQ(config.Take(), (std::map<std::string, int>{{"Natalium.conf", 1}}));
    EXPECT_EQ(ConfigStore().ReadInteger("Defaults", "OptionsTop", 0), 300);
    EXPECT_EQ(ConfigStore().ReadInteger("Defaults", "OptionsLeft", 0), 400);
}

TEST(SettingsApply, ANewSortOrderSavesTheSortedList)
{
    Started s("", "03-06-1985 Bert\r\n17-05-1990 Anna\r\n");
    s.Controls().RadioSorteer = 1; // by date: Anna (May) before Bert (June)
    ASSERT_TRUE(s.Ok());
    const std::string saved = s.DataFile();
    // find gives each name's first position; Anna earlier means the file was written in the new
    // order.
    EXPECT_LT(saved.find("Anna"), saved.find("Bert")) << saved;
    EXPECT_EQ(s.Settings().SortOrder, 1);
    EXPECT_EQ(s.Stored("Sorteer op"), "1");
}

TEST(SettingsApply, ANewFolderWithTheCopyBoxGetsNewerDatIniAndUidFiles)
{
    Started s;
    // Files beside the data file: a .uid, another .dat and another .ini are to be copied, the .txt
    // is not.
    WriteAll(s.dataFolder + "Natalium.uid", "uid-anna\tAnna\n");
    WriteAll(s.dataFolder + "Other.dat", "other");
    WriteAll(s.dataFolder + "Extra.ini", "extra");
    WriteAll(s.dataFolder + "Notes.txt", "not ours");
    const std::string target = Slashed(NewFolder("new place"));
    // A newer copy already in the new folder stays as it is.
    WriteAll(target + "Other.dat", "newer there");

    // CopyCheck is on after a start, so only the path changes.
    s.Controls().PathEdit = target;
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.Settings().DataFolder, target);
    EXPECT_EQ(DataFilePath(s.Settings().DataFolder), target + "Natalium.dat");
    EXPECT_EQ(s.session->Words().DataFolder(), target);
    // The new folder holds every copied file and the newer Other.dat, but not Notes.txt.
    EXPECT_EQ(NamesIn(target),
              (std::vector<std::string>{"Extra.ini", "Natalium.dat", "Natalium.ini", "Natalium.uid",
                                        "Other.dat"}));
    // The copy equals the data file in the old folder.
    EXPECT_EQ(ReadAll(target + "Natalium.dat"), s.DataFile());
    EXPECT_EQ(ReadAll(target + "Natalium.uid"), "uid-anna\tAnna\n");
    EXPECT_EQ(ReadAll(target + "Other.dat"), "newer there");
    // NameOfFile stores the new folder with the data file's name appended.
    EXPECT_EQ(s.Stored("NameOfFile"), target + "Natalium.dat");
    EXPECT_TRUE(s.dialogs.Silent());
}

TEST(SettingsApply, TheSameFolderTypedWithoutItsSlashCopiesNothing)
{
    Started s;
    // dataFolder ends in "/", so the first parent_path drops only the empty last part and the
    // second reaches the real parent: for /x/data/ that is /x/.
    const std::string parent = fs::path(s.dataFolder).parent_path().parent_path().string() + "/";
    // The same folder without its trailing "/".
    s.Controls().PathEdit = s.dataFolder.substr(0, s.dataFolder.size() - 1);
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.Settings().DataFolder, s.dataFolder); // not its parent
    // A data file in the parent would mean the text was read as a file inside the parent.
    EXPECT_FALSE(fs::exists(parent + "Natalium.dat"));
    EXPECT_TRUE(s.dialogs.Silent());
}

TEST(SettingsApply, AFolderThatCannotServeIsRefusedAndNothingIsApplied)
{
    Started s;
    const std::string file = s.dataFolder + "Notes.txt";
    WriteAll(file, "a file");
    const std::string missing = Slashed(ScratchRoot() / "work" / "not there" / "deeper");
    const struct {
        std::string typed;
        // An empty answer means no question is expected. The cases: a file named as a folder, a
        // relative path, a missing folder the user declines to create, and a folder that cannot be
        // created under a file.
        std::optional<Answer> answer; // the question about creating a missing folder
    } cases[] = {
        {file + "/", std::nullopt},
        {"relative/folder/", std::nullopt},
        {missing, Answer::No},
        {file + "/below/", Answer::Yes}, // cannot be created under a file
    };
    for (const auto& c : cases) {
        // Fresh dialogs per case, so every count is this case's alone.
        s.dialogs = RecordingDialogs();
        if (c.answer)
            s.dialogs.answers.push_back(*c.answer);
        s.Controls().PathEdit = c.typed;
        // The timer is switched on alongside, to show that none of the other values is applied
        // when the folder is refused.
        s.Controls().TimerAan = true;
        EXPECT_FALSE(s.Ok()) << c.typed;
        EXPECT_EQ(s.dialogs.questions.size(), c.answer ? 1u : 0u) << c.typed;
        // Only the No answer refuses without a message; an empty optional compares unequal to
        // Answer::No, so the cases without a question expect one message.
        EXPECT_EQ(s.dialogs.messages.size(), c.answer == Answer::No ? 0u : 1u) << c.typed;
        EXPECT_EQ(s.Controls().PathEdit, c.typed); // the user's text stays to be mended
        EXPECT_EQ(s.Settings().DataFolder, s.dataFolder) << c.typed;
        EXPECT_FALSE(s.Settings().TimerOn) << c.typed;
        // The refused OK writes nothing to the config file, which started empty.
        EXPECT_EQ(s.Stored("NameOfFile"), "<missing>");
    }
    EXPECT_FALSE(fs::exists(missing));

    // Agreeing to create a missing folder: it is made, private, and used.
    s.dialogs = RecordingDialogs();
    s.dialogs.answers.push_back(Answer::Yes);
    s.Controls().PathEdit = missing;
    ASSERT_TRUE(s.Ok());
    EXPECT_EQ(s.Settings().DataFolder, missing);
    // owner_all alone: read, write and enter for the owner and nothing for anyone else.
    EXPECT_EQ(PermissionsOf(missing), fs::perms::owner_all);
    // The data file is copied into the folder just made.
    EXPECT_TRUE(fs::exists(missing + "Natalium.dat"));
}

TEST(SettingsApply, AFailedCopyIsReportedPerFileAndTheOldFolderStaysInUse)
{
    Started s;
    const std::string target = Slashed(NewFolder("target"));
    // A folder where the vocabulary file should go: that copy cannot succeed, not even as root.
    fs::create_directory(target + "Natalium.ini");
    // Dated two days back, so the folder is not newer than the source and the copy is tried.
    fs::last_write_time(target + "Natalium.ini",
                        fs::file_time_type::clock::now() - std::chrono::hours(48));
    s.Controls().PathEdit = target;
    // OK still succeeds: the failed copy is reported, not refused.
    ASSERT_TRUE(s.Ok());

    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    const std::string& message = s.dialogs.messages[0];
    // The message names the source path with the error, and only the file that failed.
    EXPECT_NE(message.find(s.dataFolder + "Natalium.ini Not copied (error "), std::string::npos)
        << message;
    EXPECT_EQ(message.find("Natalium.dat Not copied"), std::string::npos) << message;
    EXPECT_EQ(s.Settings().DataFolder, s.dataFolder);
    // The path field and the stored NameOfFile go back to the old folder.
    EXPECT_EQ(s.Controls().PathEdit, s.dataFolder);
    EXPECT_EQ(s.Stored("NameOfFile"), s.dataFolder + "Natalium.dat");
    EXPECT_EQ(s.session->Words().DataFolder(), s.dataFolder);
}

TEST(SettingsApply, TheStartupBoxSwitchesTheEntry)
{
    Started s(Options("StartUp Aan=0\n"));
    ASSERT_FALSE(s.Settings().StartupOn);
    s.Controls().CheckStartup = true;
    ASSERT_TRUE(s.Ok());
    // One switch, to on.
    EXPECT_EQ(s.startupSwitches, std::vector<bool>{true});
    EXPECT_EQ(s.Stored("StartUp Aan"), "1");
    // A second OK with the box unchanged asks nothing of the entry.
    ASSERT_TRUE(s.Ok()); // unchanged: not switched again
    EXPECT_EQ(s.startupSwitches.size(), 1u);
}

TEST(SettingsApply, NothingInteractiveBeforeTheFirstPaint)
{
    Started s(Options("Taal=Dutch\nMessages=Dutch\nStartUp Aan=0\n"));
    const std::string ini = ReadAll(s.dataFolder + "Natalium.ini");
    const std::string data = s.DataFile();
    const std::string target = Slashed(NewFolder("target"));
    SettingsControls& c = s.Controls();
    c.PathEdit = target;
    c.CheckStartup = true;
    c.RadioTaal = 1;
    c.RadioMess = 2;
    c.RadioDatum = 0;
    c.RadioSorteer = 2;
    c.TimerAan = true;
    c.VoorafEdit = "7";
    // painted false: the OK comes before the first paint.
    ASSERT_TRUE(s.Ok(false));

    // No copies, no startup entry, no language or message switch, no date rewrite or new sort
    // order in the file, and no dialog.
    EXPECT_TRUE(NamesIn(target).empty());
    EXPECT_TRUE(s.startupSwitches.empty());
    EXPECT_FALSE(s.Settings().StartupOn);
    EXPECT_EQ(s.languageSwitches, 0);
    EXPECT_EQ(s.Settings().LanguageCode, "NLD");
    EXPECT_EQ(s.Settings().VocabularySection, "Trans_nl");
    EXPECT_EQ(ReadAll(s.dataFolder + "Natalium.ini"), ini);
    EXPECT_EQ(s.DataFile(), data);
    // The first row is still in the old date format.
    EXPECT_EQ(s.session->Entries().Cell(kDateColumn, 1), "17-05-1990");
    EXPECT_TRUE(s.dialogs.Silent());
    // The plain values are applied all the same.
    EXPECT_EQ(s.Settings().DataFolder, target);
    EXPECT_TRUE(s.Settings().TimerOn);
    EXPECT_EQ(s.Settings().DaysAhead, 7);
}

TEST(SettingsApply, CancelPutsEveryControlBackAndLeavesTheFilesAlone)
{
    Started s(Options("Timer Aan=1\nDuur=45\nSorteer op=1\nTaal=English\nVooraf=12\n"
                      "Achteraf=4\nMessages=English\nGeluid Aan=0\nUpdatesCheck Aan=0\n"
                      "ShortDate=2\ne-mail=me@example.org\nStartUp Aan=0\n"));
    // A copy of the controls as loaded, to compare after Cancel.
    const SettingsControls stored = s.Controls();
    const std::string data = s.DataFile();
    const std::string config = ReadAll(ConfigStore().FilePath());

    SettingsControls& c = s.Controls();
    c.PathEdit = "/elsewhere/";
    c.CopyCheck = false;
    c.CheckStartup = true;
    c.TimerAan = false;
    c.DuurEdit = "99";
    c.RadioSorteer = 2;
    c.RadioTaal = 2;
    c.UpdateCheck = true;
    c.VoorafEdit = "3";
    c.AchterafEdit = "2";
    c.RadioMess = 2;
    c.GeluidCheckBox = true;
    c.RadioDatum = 0;
    c.MailEdit = "other@example.org";
    c.NotifyAheadCheckBox = true;
    // Stopped by hand, so Running afterwards shows that Cancel started it again from Timer Aan=1.
    s.session->StopCountdown();
    s.Cancel();

    // Compares the fields the dialog edits through std::tie, member by member.
    const auto same = [](const SettingsControls& a, const SettingsControls& b) {
        return std::tie(a.PathEdit, a.CopyCheck, a.CheckStartup, a.TimerAan, a.DuurEdit,
                        a.RadioSorteer, a.RadioTaal, a.UpdateCheck, a.VoorafEdit, a.AchterafEdit,
                        a.RadioMess, a.GeluidCheckBox, a.RadioDatum, a.MailEdit,
                        a.NotifyAheadCheckBox) ==
               std::tie(b.PathEdit, b.CopyCheck, b.CheckStartup, b.TimerAan, b.DuurEdit,
                        b.RadioSorteer, b.RadioTaal, b.UpdateCheck, b.VoorafEdit, b.AchterafEdit,
                        b.RadioMess, b.GeluidCheckBox, b.RadioDatum, b.MailEdit,
                        b.NotifyAheadCheckBox);
    };
    EXPECT_TRUE(same(s.Controls(), stored));
    EXPECT_FALSE(s.Controls().StartupMode);
    EXPECT_EQ(s.DataFile(), data);
    // Byte for byte the same: Cancel writes nothing.
    EXPECT_EQ(ReadAll(ConfigStore().FilePath()), config);
    EXPECT_EQ(s.Settings().LanguageCode, "ENU");
    EXPECT_TRUE(s.session->AutoCloseCountdown().Running()); // the stored timer runs again
}

TEST(SettingsApply, CancelKeepsTheDateFormatTheListIsWrittenIn)
{
    // Stored dd-mm-yyyy, but the file is written year first: the reader took that format.
    Started s(Options("ShortDate=2\n"), "1990-05-17 Anna\r\n");
    // The reader followed the file, not the stored format.
    ASSERT_EQ(s.session->App().shortDateFormat, "yyyy-mm-dd");
    s.Cancel();
    // Cancel reapplies the stored settings yet keeps the format the list is in, and the radio
    // shows it as index 0.
    EXPECT_EQ(s.session->App().shortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(s.Controls().RadioDatum, 0);
    RecordingDialogs dialogs;
    // A refresh in that format reads the list and shows it without a message.
    EXPECT_EQ(s.session->Refresh(dialogs), RefreshOutcome::Shown);
    EXPECT_TRUE(dialogs.Silent());
}

} // namespace
} // namespace natalium::test
