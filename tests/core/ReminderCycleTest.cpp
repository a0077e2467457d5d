// The reminder view walked through every day of a whole Gregorian cycle of 400 years (1901 to
// 2300: the leap century 2000 and the common centuries 2100, 2200 and 2300 included), for
// people born on the days that calendars get wrong. The expectations come from a calendar
// walked here day by day with its own leap rule, not from the date functions under test.
#include "core/messages/MessageComposer.h"
#include "core/messages/MessageWords.h"
#include "core/messages/WordOrder.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2300;

// A calendar of its own: the civil date and the weekday (1 = Sunday) of one day, stepped on.
struct WalkedDay {
    int year = 1900;
    int month = 1;
    int day = 1;
    int weekday = 2; // 1 January 1900 was a Monday

    static bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
    int MonthLength() const
    {
        static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && Leap(year) ? 29 : kLengths[month - 1];
    }
    void Next()
    {
        weekday = weekday % 7 + 1;
        if (++day > MonthLength()) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
};

struct Person {
    std::string name;
    int month;
    int day;
    int year; // 3000: unknown
    bool Unknown() const { return year == kUnknownAgeYear; }
    // The birthday in the walked year: 29 February falls on 1 March in a common year.
    bool HasBirthdayOn(const WalkedDay& w) const
    {
        if (month == 2 && day == 29 && !WalkedDay::Leap(w.year))
            return w.month == 3 && w.day == 1;
        return w.month == month && w.day == day;
    }
};

const std::vector<Person>& People()
{
    static const std::vector<Person> people = {
        {"Leapling", 2, 29, 1896},   {"Eve", 2, 28, 1897},    {"March", 3, 1, 1899},
        {"Sylvester", 12, 31, 1899}, {"January", 1, 1, 1900}, {"Late", 1, 31, 1890},
        {"February", 2, 1, 1890},    {"Quiet", 2, 29, 3000},  {"QuietSylvester", 12, 31, 3000},
    };
    return people;
}

// "#Name (#DayOfWeek) #Period has birthday" and "... turns #Age year": every part of a line
// can be told apart.
MessageWords Words()
{
    MessageWords words;
    const std::pair<Word, const char*> values[] = {{Word::In, "in"},
                                                   {Word::TheDayBeforeYesterday, "ereyesterday"},
                                                   {Word::Yesterday, "yesterday"},
                                                   {Word::Today, "today"},
                                                   {Word::Tomorrow, "tomorrow"},
                                                   {Word::TheDayAfterTomorrow, "overmorrow"},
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
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (std::size_t i = 0; i < 7; ++i)
        words.values[static_cast<std::size_t>(Word::Sunday) + i] = weekdays[i];
    for (std::size_t i = 0; i < 9; ++i)
        words.values[static_cast<std::size_t>(Word::One) + i] = std::to_string(i + 1);
    return words;
}

WordOrder Order()
{
    WordOrder order;
    order.unknownAge = {"#Name ", "#DayOfWeek ", "#Period ", "has ", "birthday ", "- ", "- ", "- "};
    order.knownAge = {"#Name ", "#DayOfWeek ", "#Period ", "turns ", "#Age ",
                      "year ",  "- ",          "- ",       "- "};
    return order;
}

// Every birthday of every person from the walked calendar: its day number and its year.
struct Birthday {
    int dayNumber;
    int year;
};

TEST(ReminderCycle, EveryBirthdayOncePerYearForFourHundredYears)
{
    const std::vector<Person>& people = People();
    const MessageWords words = Words();
    const WordOrder order = Order();

    // First the calendar alone, a year wider on each side, so that the view on 1 January can
    // look back and on 31 December ahead. The day numbers of the core must follow it.
    std::vector<std::vector<Birthday>> birthdays(people.size());
    WalkedDay w;
    const int firstDayNumber = 2; // 1 January 1900: 30 December 1899 is day 0
    ASSERT_EQ(DayNumberFromCivil(1900, 1, 1), firstDayNumber);
    int walkStart = 0;
    int walkEnd = 0;
    for (int t = firstDayNumber; w.year <= kLastYear + 1; ++t, w.Next()) {
        const CivilDate civil = CivilFromDayNumber(t);
        ASSERT_EQ(civil, (CivilDate{w.year, w.month, w.day})) << "day " << t;
        ASSERT_EQ(WeekdaySundayFirst(t), w.weekday) << "day " << t;
        if (w.year == kFirstYear && w.month == 1 && w.day == 1)
            walkStart = t;
        if (w.year == kLastYear && w.month == 12 && w.day == 31)
            walkEnd = t;
        for (std::size_t p = 0; p < people.size(); ++p)
            if (people[p].HasBirthdayOn(w))
                birthdays[p].push_back({t, w.year});
    }
    ASSERT_EQ(walkEnd - walkStart + 1, 146097); // a whole cycle of the Gregorian calendar

    EntryList entries;
    entries.ResetToHeading({"Name", "Date", "Age"});
    for (const Person& person : people)
        entries.AppendRow({person.name,
                           TwoDigitNumber(person.day) + "-" + TwoDigitNumber(person.month) + "-" +
                               std::to_string(person.year),
                           "", "", "", "", "", ""});
    entries.AppendRow();
    ReminderInputs inputs;
    inputs.shortDateFormat = "dd-mm-yyyy";
    inputs.daysAhead = kMaxDaysAhead;
    inputs.daysBack = kMaxDaysBack;
    RecordingDialogs dialogs;
    std::vector<ReminderLine> view;

    // Per person and year: on how many days the view held the red line of the day itself.
    std::vector<std::map<int, int>> daysShownAsToday(people.size());
    int leaplingOnFirstMarch = 0;
    int leaplingOnTwentyNinth = 0;
    std::vector<std::size_t> next(people.size(), 0); // the first birthday not yet past the window
    std::vector<std::size_t> thisYears(people.size(), 0);
    std::vector<int> lastCompleted(people.size(), -1);
    std::vector<std::string> completedText(people.size());
    int failures = 0;

    w = WalkedDay{kFirstYear, 1, 1, 3}; // 1 January 1901 was a Tuesday
    for (int today = walkStart; today <= walkEnd && failures < 10; ++today, w.Next()) {
        inputs.today = today;
        ASSERT_EQ(RefreshView(entries, inputs, words, order, dialogs, view), RefreshOutcome::Shown);

        const MessageComposer composer(words, order, w.weekday);
        std::vector<std::string> expected;
        for (std::size_t p = 0; p < people.size(); ++p) {
            const Person& person = people[p];
            const std::vector<Birthday>& days = birthdays[p];
            while (days[next[p]].dayNumber + kMaxDaysBack < today)
                ++next[p];
            while (days[thisYears[p]].year < w.year)
                ++thisYears[p];

            // The age kept for the list: the years completed today, in the byte it is kept in.
            const bool reachedThisYear = days[thisYears[p]].dayNumber <= today;
            const int completed = person.Unknown() ? 0 : w.year - person.year - !reachedThisYear;
            if (completed != lastCompleted[p]) {
                lastCompleted[p] = completed;
                completedText[p] = PadNumber(completed & 0xFF, 3);
            }
            if (entries.Cell(kAgeColumn, p + 1) != completedText[p]) {
                ADD_FAILURE() << person.name << " on " << w.day << "-" << w.month << "-" << w.year
                              << ": age column '" << entries.Cell(kAgeColumn, p + 1)
                              << "', completed years " << completed;
                ++failures;
            }

            const Birthday& birthday = days[next[p]];
            const int offset = birthday.dayNumber - today;
            if (offset > kMaxDaysAhead)
                continue;
            // The age reached on that birthday; 0 words the sentence without an age. As the
            // byte wraps, a coming birthday whose completed years read 0 has no age either (the
            // first birthday, and its like 256 years on).
            const int reached = birthday.year - person.year;
            int age = person.Unknown() ? 0 : reached & 0xFF;
            if (offset > 0 && age == 1)
                age = 0;
            expected.push_back(composer.ComposeSentence(offset, person.name, age));
        }

        std::vector<std::string> actual;
        for (const ReminderLine& line : view) {
            actual.push_back(line.text);
            if (line.colour != kTodayText)
                continue;
            const std::string name = line.text.substr(0, line.text.find(' '));
            const auto p = static_cast<std::size_t>(
                std::find_if(people.begin(), people.end(),
                             [&](const Person& person) { return person.name == name; }) -
                people.begin());
            ASSERT_LT(p, people.size()) << line.text;
            ++daysShownAsToday[p][w.year];
            if (p == 0) {
                leaplingOnFirstMarch += w.month == 3 && w.day == 1;
                leaplingOnTwentyNinth += w.month == 2 && w.day == 29;
            }
            if (people[p].Unknown() && line.text.find(" turn") != std::string::npos) {
                ADD_FAILURE() << "an age for an unknown year: " << line.text;
                ++failures;
            }
        }
        if (expected.empty())
            expected.push_back("No Birthdays");
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        if (actual != expected) {
            std::string text;
            for (const std::string& line : actual)
                text += "\n  " + line;
            text += "\nexpected:";
            for (const std::string& line : expected)
                text += "\n  " + line;
            ADD_FAILURE() << "view on " << w.day << "-" << w.month << "-" << w.year << ":" << text;
            ++failures;
        }
    }
    ASSERT_EQ(failures, 0);

    for (std::size_t p = 0; p < people.size(); ++p) {
        EXPECT_EQ(daysShownAsToday[p].size(), 400u) << people[p].name;
        for (const auto& [year, count] : daysShownAsToday[p])
            EXPECT_EQ(count, 1) << people[p].name << " in " << year;
    }
    // 97 leap years in the cycle; the other 303 have the 29 February birthday on 1 March.
    EXPECT_EQ(leaplingOnTwentyNinth, 97);
    EXPECT_EQ(leaplingOnFirstMarch, 303);
    EXPECT_TRUE(dialogs.Silent());
}

} // namespace
} // namespace natalium::test
