/*
 * Checks the birthday refresh from start to finish. A Fixture fills an entry list with a heading
 * row, one row per person and a closing empty row. RefreshView then writes each dated row's
 * offset, age and day-number cells and rebuilds the view lines from the English word table and
 * word order below. The cases cover which year's birthday is chosen near year ends and leap days,
 * sentence wording and colours, window limits and ties, the 79-character cut, an empty window in
 * both modes, unreadable, future and missing dates, and the sort keys that pick colours. The last
 * two tests drive Countdown by hand, one Tick call at a time.
 */
#include "core/model/ReminderView.h"
#include "core/messages/MessageWords.h"
#include "core/messages/WordOrder.h"
#include "core/model/Countdown.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace natalium::test {
namespace {

// The plain English wording: "#Period #DayOfWeek #Name has birthday" and
// "#Period #DayOfWeek #Name turns #Age year".
MessageWords EnglishWords()
{
    // Each pair sets one word. Year maps to "years", so the "year " slot of the word order prints
    // "years" in every expected sentence.
    MessageWords words;
    const std::pair<Word, const char*> values[] = {
        {Word::In, "in"},
        {Word::TheDayBeforeYesterday, "the day before yesterday"},
        {Word::Yesterday, "yesterday"},
        {Word::Today, "today"},
        {Word::Tomorrow, "tomorrow"},
        {Word::TheDayAfterTomorrow, "the day after tomorrow"},
        {Word::Ago, "ago"},
        {Word::Has, "has"},
        {Word::Had, "had"},
        {Word::Turns, "turns"},
        {Word::Turned, "turned"},
        {Word::Days, "days"},
        {Word::Year, "years"},
        {Word::Birthday, "birthday"},
        {Word::NoBirthDays, "No Birthdays"}};
    for (const auto& [word, text] : values)
        words[word] = text;
    const char* weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};
    // The seven weekdays are written by position from Word::Sunday, so this relies on Sunday to
    // Saturday following each other in Word in that order.
    for (int i = 0; i < 7; ++i)
        words.values[static_cast<std::size_t>(Word::Sunday) + static_cast<std::size_t>(i)] =
            weekdays[i];
    // Counts one to nine are placed the same way from Word::One. The expected sentences use them
    // for small day counts ("In five days", and "Three days ago" capitalised at the start), while
    // 10 and 30 stay digits.
    const char* counts[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (int i = 0; i < 9; ++i)
        words.values[static_cast<std::size_t>(Word::One) + static_cast<std::size_t>(i)] = counts[i];
    return words;
}

WordOrder EnglishOrder()
{
    WordOrder order;
    // The unknown-age order has eight slots and the known-age order nine. "- " fills the unused
    // slots and adds nothing to the sentences. The tests show "has " and "turns " becoming "had"
    // and "turned" for past birthdays, and "#DayOfWeek " printing as "(Friday)".
    order.unknownAge = {"#Period ", "#DayOfWeek ", "#Name ", "has ", "birthday ", "- ", "- ", "- "};
    order.knownAge = {"#Period ", "#DayOfWeek ", "#Name ", "turns ", "#Age ",
                      "year ",    "- ",          "- ",     "- "};
    return order;
}

int Day(int y, int m, int d)
{
    // Converts a civil date to the day number that ReminderInputs::today and the stored day-number
    // column both use.
    return DayNumberFromCivil(y, m, d);
}

struct Fixture {
    EntryList entries;
    ReminderInputs inputs;
    MessageWords words = EnglishWords();
    WordOrder order = EnglishOrder();
    RecordingDialogs dialogs;
    std::vector<ReminderLine> view;

    // Row 0 is the heading, so the first person sits in row 1; that is why the tests read cells at
    // row 1. Each row gets eight cells: name and date, then six empty cells for the refresh to
    // fill. The final AppendRow adds an empty row, so every refresh also meets a row without a
    // date.
    Fixture(int today, std::vector<std::pair<std::string, std::string>> people)
    {
        inputs.today = today;
        inputs.shortDateFormat = "dd-mm-yyyy";
        entries.ResetToHeading({"Name", "Date", "Age"});
        for (auto& [name, date] : people)
            entries.AppendRow({name, date, "", "", "", "", "", ""});
        entries.AppendRow();
    }
    // The view goes in and comes back out. The automatic-mode test shows it left as it was when
    // the refresh ends the program.
    RefreshOutcome Refresh() { return RefreshView(entries, inputs, words, order, dialogs, view); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : view)
            texts.push_back(line.text);
        return texts;
    }
};

TEST(ReminderScan, OffsetsAndAgesAcrossTheYear)
{
    struct Case {
        const char* what;
        int today;
        const char* birth;
        int offset;
        int storedAge;
    };
    // Each case gives the signed day offset to the birthday the refresh picks, and the age stored
    // for today. The year is chosen within 333 days. On 1 Jan 2024, this year's 30 Nov lies 334
    // days ahead, so last year's is used: offset -32, age 2023 - 1990 = 33. On 1 Dec 2026, 31 Jan
    // lies 304 days back and is kept. The stored age is the age reached by today, so a birthday
    // tomorrow still stores one year less. Birth year 3000 stores age 0, and 1700 gives 326 % 256
    // = 70.
    const Case cases[] = {
        {"birthday today", Day(2026, 12, 10), "10-12-1986", 0, 40},
        {"tomorrow, now 39", Day(2026, 12, 10), "11-12-1987", 1, 38},
        {"31 Dec, birthday 1 Jan", Day(2025, 12, 31), "01-01-1980", 1, 45},
        {"2 Jan, birthday 30 Dec", Day(2026, 1, 2), "30-12-1980", -3, 45},
        {"29 Feb in a common year is 1 March", Day(2025, 2, 27), "29-02-2000", 2, 24},
        {"29 Feb in a leap year", Day(2024, 2, 27), "29-02-2000", 2, 23},
        {"more than 333 days ahead is last year's", Day(2026, 1, 5), "20-12-1990", -16, 35},
        {"more than 333 days back is next year's", Day(2026, 12, 20), "03-01-1990", 14, 36},
        {"1 Dec, birthday 31 Jan: this year's, past", Day(2026, 12, 1), "31-01-1990", -304, 36},
        {"31 Dec of a leap year, 1 Feb is next year's", Day(2024, 12, 31), "01-02-1990", 32, 34},
        {"1 Jan of a leap year, 30 Nov is last year's", Day(2024, 1, 1), "30-11-1990", -32, 33},
        {"age unknown", Day(2026, 12, 10), "12-12-3000", 2, 0},
        {"age unknown, 29 Feb, common year", Day(2025, 2, 27), "29-02-3000", 2, 0},
        {"age unknown, 29 Feb, leap year", Day(2024, 2, 29), "29-02-3000", 0, 0},
        {"child before its first birthday", Day(2026, 12, 10), "20-12-2026", 10, 0},
        {"child on its first birthday", Day(2026, 12, 10), "10-12-2025", 0, 1},
        {"age wraps as a byte", Day(2026, 6, 1), "01-06-1700", 0, (2026 - 1700) % 256},
    };
    for (const Case& c : cases) {
        Fixture f(c.today, {{"Peter", c.birth}});
        ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown) << c.what;
        // Offsets are stored padded to five characters and ages to three. The day-number cell must
        // equal what TryParseDate reads from the same text.
        EXPECT_EQ(f.entries.Cell(kOffsetColumn, 1), PadNumber(c.offset, 5)) << c.what;
        EXPECT_EQ(f.entries.Cell(kAgeColumn, 1), PadNumber(c.storedAge, 3)) << c.what;
        int birth = 0;
        ASSERT_TRUE(TryParseDate(c.birth, "dd-mm-yyyy", birth));
        EXPECT_EQ(f.entries.Cell(kDayNumberColumn, 1), std::to_string(birth)) << c.what;
        // None of these dates raises a dialog, not even year 3000 or a birth later in the current
        // year.
        EXPECT_TRUE(f.dialogs.Silent()) << c.what;
    }
}

TEST(ReminderScan, SentencesColoursAndTheAgeToBeReached)
{
    // 10 December 2026 is a Thursday.
    Fixture f(Day(2026, 12, 10), {{"Peter", "11-12-1986"},
                                  {"Anna", "10-12-1990"},
                                  {"Kees", "07-12-3000"},
                                  {"Baby", "20-12-2026"}});
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    // Lines are sorted by offset: Kees -3, Anna 0, Peter 1, Baby 10. Peter's row stores 39, but
    // the sentence says he turns 40, the age reached on the birthday. Kees (year 3000) and Baby
    // (age 0) get the has-birthday wording, in the past tense for Kees.
    const std::vector<std::string> expected = {
        "Three days ago (Monday) Kees had birthday ",
        "Today (Thursday) Anna turns 36 years ",
        "Tomorrow (Friday) Peter turns 40 years ",
        "In 10 days (Sunday) Baby has birthday ",
    };
    EXPECT_EQ(f.Texts(), expected);
    ASSERT_EQ(f.view.size(), 4u);
    // The colour follows the sign of the offset: past, today, coming.
    EXPECT_EQ(f.view[0].colour, kPastText);
    EXPECT_EQ(f.view[1].colour, kTodayText);
    EXPECT_EQ(f.view[2].colour, kComingText);
    EXPECT_EQ(f.view[3].colour, kComingText);
}

TEST(ReminderScan, WindowLimitsAndTiesInAlphabeticalOrder)
{
    const int today = Day(2026, 6, 15);
    Fixture f(today, {{"eleven back", "04-06-1980"},
                      {"ten back", "05-06-1980"},
                      {"thirty ahead", "15-07-1980"},
                      {"thirty-one ahead", "16-07-1980"},
                      {"zoe", "20-06-1980"},
                      {"Adam", "20-06-1981"},
                      {"bert", "20-06-1982"}});
    // This window is 10 days back and 30 ahead, with both ends included. 5 June (10 back) and 15
    // July (30 ahead) show; 4 June and 16 July do not.
    f.inputs.daysBack = 10;
    f.inputs.daysAhead = 30;
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    // Adam, bert and zoe share offset 5 and follow each other by name.
    const std::vector<std::string> expected = {
        "10 days ago (Friday) ten back turned 46 years ",
        "In five days (Saturday) Adam turns 45 years ",
        "In five days (Saturday) bert turns 44 years ",
        "In five days (Saturday) zoe turns 46 years ",
        "In 30 days (Wednesday) thirty ahead turns 46 years ",
    };
    EXPECT_EQ(f.Texts(), expected);
}

// Windows wider than the settings dialog allows come from hand-edited files; they are used
// within its limits, so that no coming birthday shows as past.
TEST(ReminderScan, WindowIsHeldWithinThirtyDaysAheadAndTenBack)
{
    struct Case {
        int daysAhead;
        int daysBack;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> all = {
        "10 days ago (Friday) ten back turned 46 years ",
        "Yesterday (Sunday) one back turned 46 years ",
        "Tomorrow (Tuesday) one ahead turns 46 years ",
        "In 30 days (Wednesday) thirty ahead turns 46 years ",
    };
    // Out-of-range windows are held to 30 ahead and 10 back, so 200/50 and 31/11 give the same
    // four lines. Zero and negative values still show yesterday and tomorrow. The birthdays 100
    // days ahead and 40 days back never show.
    const Case cases[] = {
        {200, 50, all},
        {31, 11, all},
        {0, 0, {all[1], all[2]}},
        {-5, -5, {all[1], all[2]}},
    };
    for (const Case& c : cases) {
        Fixture f(Day(2026, 6, 15), {{"hundred ahead", "23-09-1980"},
                                     {"thirty ahead", "15-07-1980"},
                                     {"one ahead", "16-06-1980"},
                                     {"one back", "14-06-1980"},
                                     {"ten back", "05-06-1980"},
                                     {"forty back", "06-05-1980"}});
        f.inputs.daysAhead = c.daysAhead;
        f.inputs.daysBack = c.daysBack;
        ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
        EXPECT_EQ(f.Texts(), c.expected) << c.daysAhead << " " << c.daysBack;
        ASSERT_FALSE(f.view.empty());
        // In every case the first line is a past birthday and the last a coming one.
        EXPECT_EQ(f.view.front().colour, kPastText);
        EXPECT_EQ(f.view.back().colour, kComingText);
    }
}

TEST(ReminderScan, LongSentenceIsCutTo79Characters)
{
    const std::string name(100, 'x');
    Fixture f(Day(2026, 6, 15), {{name, "15-06-1980"}});
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    // A 100-character name makes the sentence 130 characters long; only its first 79 are kept.
    const std::string full = "Today (Monday) " + name + " turns 46 years ";
    ASSERT_EQ(f.view.size(), 1u);
    EXPECT_EQ(f.view[0].text, full.substr(0, 79));

    // A cut never splits a character.
    const std::string accented = std::string(62, 'x') + "\xC3\xA9\xC3\xA9";
    Fixture g(Day(2026, 6, 15), {{accented, "15-06-3000"}});
    // Slots 0 and 1 are overwritten just below, leaving "#Period #Name" and six empty slots, so no
    // weekday appears.
    g.order.unknownAge = {"#Name ", "- ", "- ", "- ", "- ", "- ", "- ", "- "};
    // Today becomes 14 letters. The expected text shows the period capitalised: "T" and then 13
    // "t". The space from "#Name " would be the 80th character and is cut.
    g.words[Word::Today] = std::string(14, 't');
    g.order.unknownAge[0] = "#Period ";
    g.order.unknownAge[1] = "#Name ";
    ASSERT_EQ(g.Refresh(), RefreshOutcome::Shown);
    // 15 "t..t " + 62 x + two é = 79 characters: nothing is cut in the middle of é.
    EXPECT_EQ(g.view[0].text, "T" + std::string(13, 't') + " " + accented);
}

TEST(ReminderScan, EmptyWindowAndAutomaticMode)
{
    Fixture f(Day(2026, 6, 15), {{"Far away", "01-01-1980"}});
    // A previous line is put in the view to see whether the refresh replaces it.
    f.view = {{"previous", kTodayText}};
    f.inputs.autoMode = true;
    // 1 January lies outside the default window on 15 June. With autoMode on and nothing to show,
    // the refresh asks to end the program and leaves both the view and the dialogs untouched.
    EXPECT_EQ(f.Refresh(), RefreshOutcome::EndProgram);
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"previous"});
    EXPECT_TRUE(f.dialogs.Silent());

    f.inputs.autoMode = false;
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    ASSERT_EQ(f.view.size(), 1u);
    // Outside automatic mode, the empty window gives the NoBirthDays word as a single line with no
    // colour.
    EXPECT_EQ(f.view[0].text, "No Birthdays");
    EXPECT_FALSE(f.view[0].colour.has_value());
}

TEST(ReminderScan, BadDatesAndFutureDates)
{
    // A date that cannot be read is left out; every other entry is reminded. The reader has
    // named it already, so the refresh says nothing.
    Fixture f(Day(2026, 6, 15),
              {{"Good", "15-06-1980"}, {"Bad", "31-02-1980"}, {"Also", "16-06-1980"}});
    // The previous line must be replaced even though one row fails.
    f.view = {{"previous", std::nullopt}};
    EXPECT_EQ(f.Refresh(), RefreshOutcome::Shown);
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Today (Monday) Good turns 46 years ",
                                                   "Tomorrow (Tuesday) Also turns 46 years "}));
    EXPECT_TRUE(f.dialogs.Silent());
    // Row 2 holds the unreadable date, so its computed cells stay empty.
    for (const EntryColumn column : {kAgeColumn, kOffsetColumn, kDayNumberColumn})
        EXPECT_EQ(f.entries.Cell(column, 2), "") << column;

    // A date in a later year: the Dutch message, age 0, otherwise reminded as usual.
    Fixture g(Day(2026, 6, 15), {{"Later", "16-06-2030"}});
    ASSERT_EQ(g.Refresh(), RefreshOutcome::Shown);
    // Exactly one dialog, timed for 5000 ms, names the row and its date. The age is stored as 0,
    // and the birthday is still placed tomorrow with the has-birthday wording.
    ASSERT_EQ(g.dialogs.Count(), 1u);
    ASSERT_EQ(g.dialogs.timed.size(), 1u);
    EXPECT_EQ(g.dialogs.timed[0].milliseconds, 5000);
    EXPECT_EQ(g.dialogs.timed[0].firstLine, "De datum (Later - 16-06-2030) mag");
    EXPECT_EQ(g.dialogs.timed[0].secondLine, "niet in de toekomst liggen.");
    EXPECT_EQ(g.entries.Cell(kAgeColumn, 1), "  0");
    EXPECT_EQ(g.Texts(), std::vector<std::string>{"Tomorrow (Tuesday) Later has birthday "});
}

TEST(ReminderScan, RowsWithoutADateArePassedOverWhereverTheyStand)
{
    // An empty line inserted in the editor, or a date cleared to be typed later, on top, in the
    // middle and twice in a row: every dated entry is still reminded.
    const std::vector<std::string> expected = {"Today (Monday) First turns 46 years ",
                                               "Tomorrow (Tuesday) Below turns 45 years "};
    // Blank names, empty dates and a date of only spaces are all passed over. These lists put them
    // first, in between, and twice in a row.
    const std::vector<std::vector<std::pair<std::string, std::string>>> lists = {
        {{"", ""}, {"First", "15-06-1980"}, {"Below", "16-06-1981"}},
        {{"First", "15-06-1980"}, {"No date", ""}, {"Below", "16-06-1981"}},
        {{"First", "15-06-1980"}, {"", "  "}, {"Later", ""}, {"Below", "16-06-1981"}},
    };
    for (const auto& people : lists) {
        Fixture f(Day(2026, 6, 15), people);
        ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
        EXPECT_EQ(f.Texts(), expected) << people.front().first << "|" << people[1].first;
        EXPECT_TRUE(f.dialogs.Silent());
    }

    // A date cleared after a refresh: what was computed for it goes with it, and the rows
    // below keep theirs.
    Fixture f(Day(2026, 6, 15), {{"Cleared", "15-06-1980"}, {"Below", "16-06-1981"}});
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    // Clearing row 1's date after a refresh must also clear its computed cells, while row 2 keeps
    // offset 1.
    f.entries.SetCell(kDateColumn, 1, "");
    ASSERT_EQ(f.Refresh(), RefreshOutcome::Shown);
    EXPECT_EQ(f.Texts(), std::vector<std::string>{"Tomorrow (Tuesday) Below turns 45 years "});
    for (const EntryColumn column : {kAgeColumn, kOffsetColumn, kDayNumberColumn})
        EXPECT_EQ(f.entries.Cell(column, 1), "") << column;
    EXPECT_EQ(f.entries.Cell(kOffsetColumn, 2), PadNumber(1, 5));
}

TEST(ReminderScan, SortKeysAndColours)
{
    // The expected keys match offset + 20 kept to two characters: -10 gives 10, 0 gives 20, 30
    // gives 50, -15 gives 5 written as " 5", and 100 gives 120 cut to "12".
    EXPECT_EQ(SortKey(-10), "10");
    EXPECT_EQ(SortKey(0), "20");
    EXPECT_EQ(SortKey(30), "50");
    EXPECT_EQ(SortKey(-15), " 5");
    EXPECT_EQ(SortKey(100), "12");
    // Only keys 10 to 50, the span of the widest window (10 back, 30 ahead), get a colour: below
    // 20 is past, 20 is today and above it is coming. "51", " 9" and blanks get none.
    EXPECT_EQ(ColourOfKey("19"), kPastText);
    EXPECT_EQ(ColourOfKey("20"), kTodayText);
    EXPECT_EQ(ColourOfKey("50"), kComingText);
    EXPECT_FALSE(ColourOfKey("51").has_value());
    EXPECT_FALSE(ColourOfKey(" 9").has_value());
    EXPECT_FALSE(ColourOfKey("  ").has_value());
}

TEST(Countdown, ClosesAtTick541ForSixtySeconds)
{
    Countdown countdown;
    countdown.SetSeconds(60);
    countdown.StartFromSettings("ENU");
    int tick = 0;
    bool close = false;
    // The loop counts every Tick call, including the one that returns true. The 1000 cap stops a
    // countdown that never closes from looping forever. For 60 seconds the close comes on call 541
    // and leaves the countdown stopped.
    while (!close && tick < 1000) {
        close = countdown.Tick();
        ++tick;
    }
    EXPECT_EQ(tick, 541);
    EXPECT_FALSE(countdown.Running());
}

TEST(Countdown, PauseAfterEditAndContinue)
{
    Countdown countdown;
    countdown.SetSeconds(60);
    countdown.StartFromSettings("NLD");
    countdown.Tick();
    // The editor stops the timer but leaves the caption showing the running word.
    countdown.SetRunning(false);
    EXPECT_EQ(countdown.PauseCaption(), "Pauze");
    // With the timer stopped from outside, the first click only changes the caption to the
    // continue word; the second click starts the timer again.
    countdown.PauseClick("NLD");
    EXPECT_EQ(countdown.PauseCaption(), "Ga door");
    EXPECT_FALSE(countdown.Running());
    countdown.PauseClick("NLD");
    EXPECT_EQ(countdown.PauseCaption(), "Pauze");
    EXPECT_TRUE(countdown.Running());
    countdown.Tick();
    EXPECT_EQ(countdown.Ticks(), 2); // continues, never restarts
}

} // namespace
} // namespace natalium::test
