// The exported calendar read back the way calendar programs read it: libical parses the file
// and its recurrence iterator expands every event over ten years. Day for day, the birthdays
// fall where the reminder view counts them, and the reminders where the view first shows them;
// 29 February and unknown years included, and whatever days ahead the settings file holds. The
// calendar is written by the program's own path (the services module, loaded as the program loads
// it); libical is linked here only to read.
#include "core/app/ProgramSession.h"
#include "core/integration/calendar/CalendarCommand.h"
#include "core/integration/calendar/CalendarExport.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/support/DateHelpers.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace natalium::test {
namespace {

constexpr int kFirstYear = 2027;
constexpr int kLastYear = 2036; // ten years, three of them leap years
constexpr int kDaysAhead = 7;

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
struct IteratorDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

EntryList People()
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    for (const auto& [name, date] : std::vector<std::pair<std::string, std::string>>{
             {"Peter", "14-12-1986"},
             {"Leap Known", "29-02-1996"},
             {"Leap Unknown", "29-02-3000"},
             {"New Year", "01-01-1950"},
             {"Old Year", "31-12-1949"},
             {"Unknown Age", "17-05-3000"},
             {"Last Of February", "28-02-2004"},
             {"First Of March", "01-03-2000"},
         })
        list.AppendRow({name, date});
    list.AppendRow();
    return list;
}

// The day number of a date libical gives.
int DayOf(const icaltimetype& date)
{
    return DayNumberFromCivil(date.year, date.month, date.day);
}

// Per event (in the order written) the days on which it falls within the ten years, and its
// reminder in days before each of them.
struct Expanded {
    std::vector<std::set<int>> days;
    std::vector<int> reminderDaysAhead;
};

Expanded ReadBack(const std::string& text, const std::vector<YearlyEvent>& written)
{
    Expanded expanded;
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(
        icalparser_parse_string(text.c_str()));
    EXPECT_NE(calendar, nullptr);
    if (calendar == nullptr)
        return expanded;
    std::map<std::string, std::size_t> indexOf;
    for (std::size_t i = 0; i < written.size(); ++i)
        indexOf[written[i].uid] = i;
    expanded.days.resize(written.size());
    expanded.reminderDaysAhead.assign(written.size(), -1);
    const int first = DayNumberFromCivil(kFirstYear, 1, 1);
    const int last = DayNumberFromCivil(kLastYear, 12, 31);
    for (icalcomponent* event =
             icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const auto found = indexOf.find(icalcomponent_get_uid(event));
        EXPECT_NE(found, indexOf.end()) << icalcomponent_get_uid(event);
        if (found == indexOf.end())
            continue;
        const std::size_t index = found->second;
        const icaltimetype start = icalcomponent_get_dtstart(event);
        EXPECT_TRUE(start.is_date) << written[index].summary;
        icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        EXPECT_NE(rule, nullptr) << written[index].summary;
        if (rule == nullptr)
            continue;
        std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(
            icalrecur_iterator_new(icalproperty_get_rrule(rule), start));
        for (icaltimetype next = icalrecur_iterator_next(iterator.get());
             !icaltime_is_null_time(next) && DayOf(next) <= last;
             next = icalrecur_iterator_next(iterator.get()))
            if (DayOf(next) >= first)
                expanded.days[index].insert(DayOf(next));

        icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
        EXPECT_NE(alarm, nullptr) << written[index].summary;
        if (alarm == nullptr)
            continue;
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        EXPECT_NE(action, nullptr);
        EXPECT_TRUE(action != nullptr && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY);
        EXPECT_NE(icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY), nullptr);
        EXPECT_NE(trigger, nullptr);
        if (trigger == nullptr)
            continue;
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        EXPECT_TRUE(related == nullptr || icalparameter_get_related(related) == ICAL_RELATED_START);
        const int seconds = icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration);
        EXPECT_EQ(seconds % 86400, 0) << written[index].summary;
        expanded.reminderDaysAhead[index] = -seconds / 86400;
    }
    return expanded;
}

TEST(CalendarRoundTrip, TenYearsDayForDayAsTheReminderViewCounts)
{
    EntryList list = People();
    const CalendarExport calendar = BirthdayEvents(list, "dd-mm-yyyy", "ENU", kDaysAhead);
    ASSERT_TRUE(calendar.unreadable.empty());
    ASSERT_EQ(calendar.events.size(), list.RowCount() - 2);

    const std::string file = Slashed(NewFolder("ics")) + "birthdays.ics";
    std::string error;
    ASSERT_TRUE(WriteCalendarFile(file, calendar, 1'800'000'000, "ENU", {}, error)) << error;
    const Expanded expanded = ReadBack(ReadAll(file), calendar.events);
    ASSERT_EQ(expanded.days.size(), calendar.events.size());
    for (std::size_t i = 0; i < calendar.events.size(); ++i)
        EXPECT_EQ(expanded.reminderDaysAhead[i], kDaysAhead) << calendar.events[i].summary;

    // Each day of the ten years: whose birthday the view counts today, and whose it first
    // shows (kDaysAhead ahead), against the calendar's occurrences and reminders.
    RecordingDialogs dialogs;
    ReminderInputs inputs;
    inputs.shortDateFormat = "dd-mm-yyyy";
    std::map<std::size_t, int> birthdaysSeen;
    for (int day = DayNumberFromCivil(kFirstYear, 1, 1);
         day <= DayNumberFromCivil(kLastYear, 12, 31); ++day) {
        inputs.today = day;
        ComputeDayOffsets(list, inputs, dialogs);
        for (std::size_t row = 1; row + 1 < list.RowCount(); ++row) {
            const std::size_t event = row - 1;
            const int offset = std::stoi(list.Cell(kOffsetColumn, row));
            const std::string where =
                list.Cell(kNameColumn, row) + " on " + FormatDate(day, "yyyy-mm-dd");
            EXPECT_EQ(expanded.days[event].count(day) == 1, offset == 0) << where;
            // The calendar reminds on the day the view first shows the birthday.
            if (day + kDaysAhead <= DayNumberFromCivil(kLastYear, 12, 31)) {
                EXPECT_EQ(expanded.days[event].count(day + kDaysAhead) == 1, offset == kDaysAhead)
                    << where;
            }
            if (offset == 0)
                ++birthdaysSeen[event];
        }
    }
    // Once a year each: the comparison above met every birthday.
    for (std::size_t event = 0; event < calendar.events.size(); ++event)
        EXPECT_EQ(birthdaysSeen[event], kLastYear - kFirstYear + 1)
            << calendar.events[event].summary;
    EXPECT_EQ(expanded.days[1].count(DayNumberFromCivil(2027, 3, 1)), 1U);  // 29 February ...
    EXPECT_EQ(expanded.days[2].count(DayNumberFromCivil(2028, 2, 29)), 1U); // ... and its year
}

// Whatever the settings file holds for the days ahead (written by hand or by an older version),
// the program started on it reminds in the calendar on the day its view first shows the
// birthday, and its settings dialog shows that same count.
TEST(CalendarRoundTrip, TheReminderFallsWhereTheViewFirstShowsForEveryStoredDaysAhead)
{
    const std::string stored[] = {"0", "1", "30", "31", "90", "-5", "soon"};
    const int birthday = DayNumberFromCivil(2027, 12, 14);
    for (const std::string& value : stored) {
        const std::string folder = Slashed(NewFolder("data"));
        WriteAll(folder + "Natalium.dat", "14-12-1986 Peter\r\n29-02-1996 Leap Known\r\n");
        WriteAll(ConfigStore().FilePath(), "[Options]\nTaal=English\nVooraf=" + value + "\n");
        RecordingDialogs dialogs;
        ProgramSession session(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
        SettingsEnvironment environment;
        environment.systemLanguage = "ENU";
        environment.defaultDataFolder = folder;
        session.Create(false, "dd-mm-yyyy", folder);
        session.SetToday(birthday - 60);
        session.ApplyStartupSettings(environment);
        ASSERT_EQ(session.RunStartupWork(dialogs), StartupOutcome::Shown) << value;

        const CalendarExport calendar = SessionCalendar(session);
        ASSERT_EQ(calendar.events.size(), 2U) << value;
        const std::string file = folder + "birthdays.ics";
        std::string error;
        ASSERT_TRUE(WriteCalendarFile(file, calendar, 1'800'000'000, "ENU", {}, error)) << error;
        const Expanded expanded = ReadBack(ReadAll(file), calendar.events);
        ASSERT_EQ(expanded.reminderDaysAhead.size(), 2U) << value;
        EXPECT_EQ(expanded.reminderDaysAhead[0], expanded.reminderDaysAhead[1]) << value;

        // The view, day by day towards the birthday: the first day it names Peter.
        int firstShown = -1;
        for (int day = birthday - 45; day <= birthday && firstShown < 0; ++day) {
            session.SetToday(day);
            ASSERT_EQ(session.Refresh(dialogs), RefreshOutcome::Shown) << value;
            for (const ReminderLine& line : session.View())
                if (line.text.find("Peter") != std::string::npos)
                    firstShown = day;
        }
        ASSERT_GE(firstShown, 0) << value;
        EXPECT_EQ(expanded.reminderDaysAhead[0], birthday - firstShown)
            << "Vooraf=" << value << ": the view first shows Peter "
            << FormatDate(firstShown, "yyyy-mm-dd");
        EXPECT_EQ(session.Controls().VoorafEdit, std::to_string(birthday - firstShown)) << value;
        EXPECT_TRUE(dialogs.messages.empty()) << value;
    }
}

} // namespace
} // namespace natalium::test
