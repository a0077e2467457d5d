#pragma once
// Yearly all-day events in iCalendar form (RFC 5545), written with libical, the library the
// calendar programs themselves use.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct YearlyEvent {
    std::string uid;
    std::string summary;
    std::string description; // may be empty
    int year = 2000;         // of the first occurrence
    int month = 1;
    int day = 1;
    // 29 February: the event is the 60th day of every year, which is 29 February in leap years
    // and 1 March in the others.
    bool leapDay = false;
    // A reminder this many days before each occurrence (0: on the day itself), shown with
    // `alarmText`; none when negative.
    int alarmDaysAhead = -1;
    std::string alarmText;
};

// The calendar module beside the program: libical and nothing else, so that writing a calendar
// loads none of the larger libraries of the services module (platform/ServicesModule.h).
// begin appends the calendar's opening lines to `text` and gives a writer (nullptr when libical
// fails), add appends one event, and end appends the closing line (unless `text` is nullptr)
// and frees the writer. False when libical cannot write. `size` is sizeof(CalendarTable) as the
// module was built, so that a module left from another build is refused.
inline constexpr const char* kCalendarModuleName = "libnatalium_calendar.so";
inline constexpr const char* kCalendarEntryName = "NataliumCalendar";
struct CalendarTable {
    std::size_t size = sizeof(CalendarTable);
    void* (*begin)(long long stampUtc, std::string& text) = nullptr;
    bool (*add)(void* writer, const YearlyEvent& event, std::string& text) = nullptr;
    bool (*end)(void* writer, std::string* text) = nullptr;
};
using CalendarEntry = const CalendarTable* (*)();

// A calendar written while it is made: the text of each event goes to `output` (in blocks of
// some tens of kilobytes) as soon as it is made, so memory holds one event and one block
// whatever the number of events. Begin, Add for each event, then Finish; once a step fails the
// others do nothing, and Error() tells why.
class IcsCalendarWriter {
public:
    using Output = std::function<bool(std::string_view block)>;
    explicit IcsCalendarWriter(Output output);
    ~IcsCalendarWriter();
    IcsCalendarWriter(const IcsCalendarWriter&) = delete;
    IcsCalendarWriter& operator=(const IcsCalendarWriter&) = delete;

    // `stampUtc` (seconds since 1970) is every event's DTSTAMP; `heading` (whole lines, CR LF
    // ended) stands right after the calendar's first line.
    bool Begin(long long stampUtc, std::string_view heading = {});
    bool Add(const YearlyEvent& event);
    // Writes the closing line and what is still held.
    bool Finish();
    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string reason);
    bool Flush();

    Output output_;
    const CalendarTable* calendar_ = nullptr;
    void* writer_ = nullptr;
    std::string pending_;
    std::string error_;
};

// The calendar text with one VEVENT per event in `text`; `stampUtc` (seconds since 1970) is the
// DTSTAMP. False, with the reason in `error`, when the calendar library cannot be loaded.
bool IcsCalendarText(const std::vector<YearlyEvent>& events, long long stampUtc, std::string& text,
                     std::string& error);

} // namespace natalium
