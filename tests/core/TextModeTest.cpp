// The text mode reads only the entries its reminders need; what it shows and says must be what
// the main window shows and says for the same list on the same day.
#include "core/app/TextMode.h"
#include "core/app/ProgramSession.h"
#include "core/support/DateHelpers.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

const std::string kProgramFolder = std::string(NATALIUM_PROGRAM_DIR) + "/";

struct Start {
    StartupOutcome outcome = StartupOutcome::Failed;
    std::vector<ReminderLine> view;
    std::vector<std::string> messages; // plain and timed messages, in order per kind
    ReadOutcome read;
    std::string shortDateFormat;
    std::size_t namesRead = 0;
    std::size_t rowsKept =
        0; // entries kept in the list or, by a run for the reminders only, beside it
};

Start RunStart(int today, bool autoMode, bool remindersOnly)
{
    SettingsEnvironment environment;
    environment.defaultDataFolder = DataFolderFor("Natalium");
    ProgramSession session(kProgramFolder, ConfigStore());
    session.Create(autoMode, "dd-mm-yyyy", environment.defaultDataFolder);
    session.SetToday(today);
    session.ApplyStartupSettings(environment);
    if (remindersOnly)
        session.ShowRemindersOnly();
    RecordingDialogs dialogs;
    Start start;
    start.outcome = session.RunStartupWork(dialogs);
    start.view = session.View();
    start.messages = dialogs.messages;
    for (const RecordedTimedMessage& timed : dialogs.timed)
        start.messages.push_back(timed.firstLine + " / " + timed.secondLine);
    start.read = session.StartupRead();
    start.shortDateFormat = session.App().shortDateFormat;
    start.namesRead = session.App().namesRead;
    start.rowsKept = session.Entries().EntryCount() + session.KeptReminderEntries().size();
    if (remindersOnly) {
        EXPECT_EQ(session.Entries().EntryCount(), 0u); // no rows of the editor's grid
    }
    return start;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

struct Case {
    const char* what;
    int today;
    std::vector<std::string> lines; // the data file
    bool autoMode = false;
};

TEST(TextMode, ShowsAndSaysWhatTheWindowDoesForTheSameList)
{
    const std::vector<Case> cases = {
        {"in and out of the window, unreadable and unknown years, a future year, other lines",
         DayNumberFromCivil(2024, 6, 15),
         {"; a remark", "14-06-1980 Yesterday Person", "15-06-1990 Today Person",
          "16-06-3000 Tomorrow Unknown", "01-01-3000 Far Unknown", "31-02-1980 Bad Date",
          "15-07-1985 Month Away", "05-06-1970 Ten Back", "04-06-1970 Eleven Back",
          "15-01-2030 Future Person", "16-06-2031 Future Tomorrow", "xx-06-1980 Not A Number",
          "20-06-1975 Ren\xE9 Windows", "20-06-1976;Semi;colon", "16-06-1990 Tomorrow Twin", "",
          "17-06-1960   Spaced   Name   "}},
        {"29 February in a common year",
         DayNumberFromCivil(2025, 2, 27),
         {"29-02-2000 Leap Person", "28-02-1999 Day Before", "01-03-3000 Leap Unknown",
          "29-02-1980 Leap Twin"}},
        {"29 February in a leap year",
         DayNumberFromCivil(2024, 2, 28),
         {"29-02-2000 Leap Person", "01-03-2001 After Leap", "29-02-3000 Leap Unknown"}},
        {"across the turn of the year",
         DayNumberFromCivil(2024, 12, 30),
         {"02-01-1990 New Year", "25-12-1980 Christmas", "30-01-2000 Late January",
          "20-12-3000 Unknown December"}},
        {"month first, with an unreadable date",
         DayNumberFromCivil(2024, 12, 25),
         {"12-31-1990 Month First", "12-24-1980 Eve", "02-30-1970 Bad Day", "01-13-1960 Soon"}},
        {"year first",
         DayNumberFromCivil(2024, 6, 15),
         {"1990-06-16 Year First", "1980-02-30 Bad Day", "1970-06-10 Past"}},
        {"nothing due",
         DayNumberFromCivil(2024, 6, 15),
         {"01-01-1980 Far One", "01-12-1981 Far Two", "30-02-1982 Bad"}},
        {"nothing due in automatic mode",
         DayNumberFromCivil(2024, 6, 15),
         {"01-01-1980 Far One", "01-12-1981 Far Two"},
         true},
        {"no entries", DayNumberFromCivil(2024, 6, 15), {"no date here"}},
    };
    const std::string dataFile = DataFolderFor("Natalium") + "Natalium.dat";
    // The first start puts the vocabulary in place; the starts compared find it there.
    WriteAll(dataFile, "");
    RunStart(DayNumberFromCivil(2024, 6, 15), false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(dataFile, Lines(c.lines));
        const Start window = RunStart(c.today, c.autoMode, false);
        const Start text = RunStart(c.today, c.autoMode, true);
        EXPECT_EQ(text.outcome, window.outcome);
        EXPECT_EQ(text.view, window.view);
        EXPECT_EQ(text.messages, window.messages);
        EXPECT_EQ(text.read.found, window.read.found);
        EXPECT_EQ(text.read.entryCount, window.read.entryCount);
        EXPECT_EQ(text.read.unreadableDates, window.read.unreadableDates);
        EXPECT_EQ(text.read.dateFormat, window.read.dateFormat);
        EXPECT_EQ(text.shortDateFormat, window.shortDateFormat);
        EXPECT_EQ(text.namesRead, window.namesRead);
        EXPECT_LE(text.rowsKept, window.rowsKept);
    }
}

TEST(TextMode, KeepsOnlyTheEntriesItsRemindersNeed)
{
    // A long list with two birthdays near today: the rest is read, counted and checked, but
    // not kept.
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back("01-01-19" + std::to_string(10 + i % 80) + " Person " + std::to_string(i));
    lines.push_back("16-06-1990 Tomorrow Person");
    lines.push_back("31-02-1980 Bad Date");
    lines.push_back("14-06-1980 Yesterday Person");
    lines.push_back("01-01-2030 Future Person");
    WriteAll(DataFolderFor("Natalium") + "Natalium.dat", Lines(lines));
    const int today = DayNumberFromCivil(2024, 6, 15);
    RunStart(today, false, false); // the vocabulary in place
    const Start text = RunStart(today, false, true);
    EXPECT_EQ(text.outcome, StartupOutcome::Shown);
    EXPECT_EQ(text.read.entryCount, 504u);
    EXPECT_EQ(text.namesRead, 504u);
    EXPECT_EQ(text.read.unreadableDates, 1u);
    EXPECT_EQ(text.view.size(), 2u);
    EXPECT_EQ(text.rowsKept, 3u); // the two due, and the future year the window reports
}

TEST(TextMode, LogOnCheckKeepsOnlyTheEntriesThatMatter)
{
    // The check before any window exists reads the whole list, but keeps no more of it than the
    // text mode does: a long list with nothing due costs the room of its reminders, none.
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back("01-01-19" + std::to_string(10 + i % 80) + " Person " + std::to_string(i));
    const std::string dataFile = DataFolderFor("Natalium") + "Natalium.dat";
    const int today = DayNumberFromCivil(2024, 6, 15);
    WriteAll(dataFile, Lines(lines));
    RunStart(today, false, false); // the vocabulary in place
    const auto check = [&](bool& nothingDue) {
        SettingsEnvironment environment;
        environment.defaultDataFolder = DataFolderFor("Natalium");
        ProgramSession session(kProgramFolder, ConfigStore());
        session.Create(true, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(today);
        nothingDue = session.NothingDueQuietly(environment, dataFile); // any file as the help
        return session.Entries().EntryCount() + session.KeptReminderEntries().size();
    };
    bool nothingDue = false;
    EXPECT_EQ(check(nothingDue), 0u);
    EXPECT_TRUE(nothingDue);

    lines.push_back("16-06-1990 Tomorrow Person");
    WriteAll(dataFile, Lines(lines));
    EXPECT_EQ(check(nothingDue), 1u);
    EXPECT_FALSE(nothingDue);
}

TEST(TextMode, LogOnCheckThatGoesOnHandsTheWindowTheWholeList)
{
    // A check that finds a birthday due is taken over by the window, whose start-up work makes
    // the whole list (the editor needs it) of what the check read, and shows the same reminders
    // the check made; a list changed in between is read as it is then.
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i)
        lines.push_back("01-01-19" + std::to_string(10 + i % 80) + " Person " + std::to_string(i));
    lines.push_back("16-06-1990 Tomorrow Person");
    const std::string dataFile = DataFolderFor("Natalium") + "Natalium.dat";
    const int today = DayNumberFromCivil(2024, 6, 15);
    WriteAll(dataFile, Lines(lines));
    RunStart(today, false, false); // the vocabulary in place
    const auto shown = [](const std::vector<ReminderLine>& view, const std::string& name) {
        return std::any_of(view.begin(), view.end(), [&](const ReminderLine& line) {
            return line.text.find(name) != std::string::npos;
        });
    };
    for (const bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "list changed after the check"
                                      : "list as the check read it");
        WriteAll(dataFile, Lines(lines));
        SettingsEnvironment environment;
        environment.defaultDataFolder = DataFolderFor("Natalium");
        ProgramSession session(kProgramFolder, ConfigStore());
        session.Create(true, "dd-mm-yyyy", environment.defaultDataFolder);
        session.SetToday(today);
        ASSERT_FALSE(session.NothingDueQuietly(environment, dataFile)); // any file as the help
        ASSERT_EQ(session.Entries().EntryCount(), 0u);
        if (changedMeanwhile) {
            std::vector<std::string> changed = lines;
            changed.push_back("17-06-1991 Added Person");
            WriteAll(dataFile, Lines(changed));
        }
        session.ContinueWithWholeList();
        const std::vector<ReminderLine> checked = session.View();
        EXPECT_TRUE(shown(checked, "Tomorrow Person"));
        RecordingDialogs dialogs;
        ASSERT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown);
        EXPECT_EQ(session.Entries().EntryCount(), changedMeanwhile ? 502u : 501u);
        EXPECT_TRUE(session.EditFlags().EditEnabled());
        EXPECT_EQ(shown(session.View(), "Added Person"), changedMeanwhile);
        if (!changedMeanwhile) {
            EXPECT_EQ(session.View(), checked);
        }
    }
}

} // namespace
} // namespace natalium::test
