#include "core/integration/calendar/CalendarExport.h"
#include "core/app/ImportExportCommands.h"
#include "core/app/ProgramSession.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/support/DateHelpers.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include "../RecordingDialogs.h"
#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace natalium::test {
namespace {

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
             {"Peter", "14-12-1986"}, // twice in the list: two events, two UIDs
         })
        list.AppendRow({name, date});
    list.AppendRow();
    return list;
}

std::string OutputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

// The calendar as a calendar program reads it (Python's icalendar, recurrences expanded by
// dateutil) puts every birthday on the day the reminder view counts it, across a leap year and
// two common years; 29 February falls on 1 March in the common ones.
TEST(CalendarExport, CalendarReadersAgreeWithTheReminderView)
{
    EntryList list = People();
    const CalendarExport calendar = BirthdayEvents(list, "dd-mm-yyyy", "ENU", 30);
    ASSERT_TRUE(calendar.unreadable.empty());
    ASSERT_EQ(calendar.events.size(), 7U);
    EXPECT_NE(calendar.events[0].uid, calendar.events[6].uid);

    const fs::path file = NewFolder("ics") / "birthdays.ics";
    std::string error;
    ASSERT_TRUE(WriteCalendarFile(file.string(), calendar, 1'800'000'000, "ENU", {}, error))
        << error;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    const std::string script = std::string(NATALIUM_TEST_DATA) + "/../tools/ics_occurrences.py";
    std::istringstream lines(
        OutputOf("/usr/bin/python3 '" + script + "' '" + file.string() + "' 2027 2028 2029"));
    using Key = std::pair<std::string, int>;
    std::map<Key, std::string> reader; // (uid, year) -> dates
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string uid, dates, date;
        int year = 0;
        fields >> uid >> year;
        while (fields >> date)
            dates += (dates.empty() ? "" : " ") + date;
        reader[Key(uid, year)] = dates;
    }
    ASSERT_EQ(reader.size(), 21U) << "the reader found other events than were written";

    RecordingDialogs dialogs;
    for (int year : {2027, 2028, 2029}) {
        // Midsummer: the view's nearest birthday of everyone then lies in the same year.
        ReminderInputs inputs;
        inputs.today = DayNumberFromCivil(year, 7, 1);
        inputs.shortDateFormat = "dd-mm-yyyy";
        ComputeDayOffsets(list, inputs, dialogs);
        for (std::size_t row = 1; row + 1 < list.RowCount(); ++row) {
            const int offset = std::stoi(list.Cell(kOffsetColumn, row));
            const std::string viewDate = FormatDate(inputs.today + offset, "yyyy-mm-dd");
            EXPECT_EQ(reader[Key(calendar.events[row - 1].uid, year)], viewDate)
                << list.Cell(kNameColumn, row) << " in " << year;
        }
    }
    EXPECT_EQ(reader[Key(calendar.events[1].uid, 2027)], "2027-03-01");
    EXPECT_EQ(reader[Key(calendar.events[2].uid, 2028)], "2028-02-29");
}

TEST(CalendarExport, EventsCarryNameYearAndAStableUid)
{
    const EntryList list = People();
    const CalendarExport first = BirthdayEvents(list, "dd-mm-yyyy", "NLD", 30);
    EXPECT_EQ(first.events[0].summary, "Peter");
    EXPECT_EQ(first.events[0].description, "Geboren in 1986");
    EXPECT_EQ(first.events[5].description, ""); // the year is not known
    EXPECT_EQ(first.events[5].year, 2000);
    EXPECT_TRUE(first.events[1].leapDay);
    EXPECT_FALSE(first.events[0].leapDay);

    // The UID depends on the person alone: another order, the same UIDs.
    EntryList reordered = People();
    reordered.SwapRows(1, 4);
    const CalendarExport second = BirthdayEvents(reordered, "dd-mm-yyyy", "ENU", 30);
    EXPECT_EQ(second.events[3].uid, first.events[0].uid);
    EXPECT_EQ(second.events[0].uid, first.events[3].uid);

    std::string text;
    std::string error;
    ASSERT_TRUE(IcsCalendarText(first.events, 0, text, error)) << error;
    EXPECT_NE(text.find("RRULE:FREQ=YEARLY;BYYEARDAY=60\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:19960229\r\n"), std::string::npos);
}

// Occurrences of `needle` in `text`.
std::size_t CountOf(const std::string& text, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// Every event carries one reminder, at the start of the day the reminder view first shows the
// birthday; without a days-ahead value there is none.
TEST(CalendarExport, EachEventRemindsAtTheDaysAheadSetting)
{
    struct Case {
        int daysAhead;
        const char* trigger; // the TRIGGER line, "" for no reminder
        const char* peter;   // what the reminder of Peter says (English)
    };
    const Case cases[] = {
        {0, "TRIGGER;RELATED=START:PT0S\r\n", "Birthday of Peter today"},
        {1, "TRIGGER;RELATED=START:-P1D\r\n", "Birthday of Peter tomorrow"},
        {7, "TRIGGER;RELATED=START:-P7D\r\n", "Birthday of Peter in 7 days"},
        {30, "TRIGGER;RELATED=START:-P30D\r\n", "Birthday of Peter in 30 days"},
        {-1, "", ""},
    };
    const EntryList list = People();
    for (const Case& c : cases) {
        const CalendarExport calendar = BirthdayEvents(list, "dd-mm-yyyy", "ENU", c.daysAhead);
        std::string text;
        std::string error;
        ASSERT_TRUE(IcsCalendarText(calendar.events, 0, text, error)) << error;
        // One reminder inside each event.
        const std::size_t perEvent = c.trigger[0] == '\0' ? 0 : 1;
        const std::size_t reminders = perEvent * calendar.events.size();
        std::size_t from = 0;
        for (std::size_t event = 0; event < calendar.events.size(); ++event) {
            const std::size_t begin = text.find("BEGIN:VEVENT\r\n", from);
            const std::size_t end = text.find("END:VEVENT\r\n", begin);
            ASSERT_NE(end, std::string::npos) << c.daysAhead;
            const std::string body = text.substr(begin, end - begin);
            EXPECT_EQ(CountOf(body, "BEGIN:VALARM\r\n"), perEvent) << c.daysAhead;
            from = end;
        }
        EXPECT_EQ(CountOf(text, "END:VALARM\r\n"), reminders) << c.daysAhead;
        EXPECT_EQ(CountOf(text, "ACTION:DISPLAY\r\n"), reminders) << c.daysAhead;
        if (reminders == 0)
            continue;
        EXPECT_EQ(CountOf(text, c.trigger), reminders) << text;
        EXPECT_EQ(CountOf(text, std::string("DESCRIPTION:") + c.peter + "\r\n"), 2U) << text;
    }

    // The reminder speaks the interface language.
    const CalendarExport dutch = BirthdayEvents(list, "dd-mm-yyyy", "NLD", 3);
    EXPECT_EQ(dutch.events[0].alarmText, "Over 3 dagen is Peter jarig");
    EXPECT_EQ(BirthdayEvents(list, "dd-mm-yyyy", "NLD", 1).events[0].alarmText,
              "Morgen is Peter jarig");
}

TEST(CalendarExport, UnreadableDatesAndUnwritableFiles)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    list.AppendRow({"Bad", "31-02-1980"});
    list.AppendRow({"Good", "01-02-1980"});
    list.AppendRow();
    const CalendarExport calendar = BirthdayEvents(list, "dd-mm-yyyy", "ENU", 30);
    EXPECT_EQ(calendar.events.size(), 1U);
    EXPECT_EQ(calendar.unreadable, std::vector<std::string>{"'31-02-1980' is not a valid date"});

    const fs::path folder = NewFolder("ics-bad");
    std::string error;
    EXPECT_FALSE(
        WriteCalendarFile((folder / "missing" / "x.ics").string(), calendar, 0, "ENU", {}, error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos);
    EXPECT_FALSE(WriteCalendarFile(folder.string(), calendar, 0, "NLD", {}, error));
    EXPECT_NE(error.find("geen gewoon bestand"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder));
}

// A long list goes out in blocks while it is made, none of them growing with the list, and the
// blocks together are the calendar made whole; a failed block stops the making and leaves the
// file that was there as it was.
TEST(CalendarExport, ALongListIsWrittenWhileItIsMade)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    for (int i = 0; i < 3000; ++i)
        list.AppendRow({"Person " + std::to_string(i), "14-12-1986"});
    list.AppendRow({"Person 7", "14-12-1986"}); // the same person twice keeps two UIDs
    list.AppendRow();
    const BirthdayList source{list, "dd-mm-yyyy", "ENU", 30};
    std::size_t made = 0;
    const EventFeed feed = [&](const EventTaker& take) {
        return ForEachBirthdayEvent(source, [&](const YearlyEvent& event) {
            ++made;
            return take(event);
        });
    };

    std::vector<std::size_t> madeAtBlock;
    std::string streamed;
    std::size_t largest = 0;
    std::string error;
    ASSERT_TRUE(WriteCalendarText(
        feed, "", 0,
        [&](std::string_view block) {
            madeAtBlock.push_back(made);
            largest = std::max(largest, block.size());
            streamed += block;
            return true;
        },
        error))
        << error;
    ASSERT_GT(madeAtBlock.size(), 3U);
    EXPECT_LT(madeAtBlock.front(), 3001U); // the first block left before the last event was made
    EXPECT_LT(largest, streamed.size() / 3);

    const CalendarExport whole = BirthdayEvents(list, "dd-mm-yyyy", "ENU", 30);
    std::string text;
    ASSERT_TRUE(IcsCalendarText(whole.events, 0, text, error)) << error;
    EXPECT_EQ(streamed, text);
    EXPECT_NE(text.find("-2-birthday@natalium"), std::string::npos);

    const fs::path file = NewFolder("ics-stream") / "kept.ics";
    ASSERT_TRUE(WriteCalendarFile(file.string(), whole, 0, "ENU", {}, error)) << error;
    std::size_t blocks = 0;
    const EventFeed failing = [&](const EventTaker& take) {
        return ForEachBirthdayEvent(
            source, [&](const YearlyEvent& event) { return ++blocks < 2000 && take(event); });
    };
    EXPECT_FALSE(WriteCalendarFile(file.string(), failing, "", 0, "ENU", {}, error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos);
    EXPECT_EQ(ReadAll(file.string()), text);
}

// The command line's export never holds the list: it goes through the data file once to note
// who is met more than once and again to write. Its calendar and its messages are those of the
// whole list read into memory: the same person three times, a namesake born on another day,
// dates that cannot be read, 29 February with and without a year, an unknown year, and lines
// that are read the long way (Windows-1252, a tab) among those read where they stand.
TEST(CalendarExport, TheCommandLineExportIsTheCalendarOfTheWholeList)
{
    std::string data = "Birthday list\r\n\r\n";
    const char* lines[] = {
        "14-12-1986 Peter",   "29-02-1996 Leap Known", "29-02-3000 Leap Unknown",
        "31-02-1980 Bad Day", "17-05-3000 No Year",    "14-12-1986 Peter",
        "15-12-1986 Peter",   "01-01-1950 New Year",   "12-06-1970 Ren\xe9 (Windows-1252)",
        "13-07-1971 Tab\tIn", "99-99-1999 Nonsense",   "14-12-1986  Peter  ",
    };
    for (int round = 0; round < 2; ++round) { // the second round after the format is known
        for (const char* line : lines)
            data += std::string(line) + "\r\n";
        for (int i = 0; i < 30; ++i)
            data += std::to_string(13 + i % 15) + "-0" + std::to_string(1 + i % 9) + "-19" +
                    std::to_string(40 + i) + " Person " + std::to_string(round * 100 + i) + "\r\n";
    }
    SettingsEnvironment environment;
    environment.defaultDataFolder = DataFolderFor("Natalium");
    fs::create_directories(environment.defaultDataFolder);
    WriteAll(environment.defaultDataFolder + "Natalium.dat", data);
    constexpr long long kStamp = 1'800'000'000;

    ProgramSession session(std::string(NATALIUM_PROGRAM_DIR) + "/", ConfigStore());
    session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
    std::ostringstream out, errors;
    EXPECT_EQ(RunExportIcsCommand(session, environment, "-", kStamp, out, errors), 1)
        << "rows were left out";

    AppState state;
    EditState edits;
    EntryList whole;
    RecordingDialogs dialogs;
    DataFileContext context{state, edits, whole, dialogs};
    context.dataFolder = environment.defaultDataFolder;
    ASSERT_TRUE(ReadDataFile(context, environment.defaultDataFolder + "Natalium.dat").found);
    ASSERT_EQ(whole.RowCount(), 2U + 2 * (std::size(lines) + 30));
    const CalendarExport calendar =
        BirthdayEvents(whole, state.shortDateFormat, "ENU", session.Settings().DaysAhead);
    std::string text, error;
    ASSERT_TRUE(IcsCalendarText(calendar.events, kStamp, text, error)) << error;
    EXPECT_EQ(out.str(), text);
    // Peter of 14 December, three times a round, has six events of their own.
    EXPECT_EQ(CountOf(text, "-6-birthday@natalium"), 1U);
    EXPECT_EQ(CountOf(text, "-7-birthday@natalium"), 0U);
    EXPECT_EQ(CountOf(text, "BYYEARDAY=60"), 4U);

    // The rows left out are named after what reading the list says, as the whole list names them.
    ASSERT_EQ(calendar.unreadable.size(), 4U);
    std::string named;
    for (const std::string& message : calendar.unreadable)
        named += "natalium: " + message + "\n";
    ASSERT_GT(errors.str().size(), named.size());
    EXPECT_EQ(errors.str().substr(errors.str().size() - named.size()), named) << errors.str();
}

} // namespace
} // namespace natalium::test
