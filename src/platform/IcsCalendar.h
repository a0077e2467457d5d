#pragma once
// Yearly all-day events in iCalendar form (RFC 5545), written with libical, the library the
// calendar programs themselves use.
#include <string>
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

// The calendar text with one VEVENT per event in `text`; `stampUtc` (seconds since 1970) is the
// DTSTAMP. False, with the reason in `error`, when the calendar library cannot be loaded.
bool IcsCalendarText(const std::vector<YearlyEvent>& events, long long stampUtc, std::string& text,
                     std::string& error);

} // namespace natalium
