#include "platform/IcsCalendar.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <libical/ical.h>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace natalium::services {
namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

icaltimetype DateOf(int year, int month, int day)
{
    icaltimetype date = icaltime_null_date();
    date.year = year;
    date.month = month;
    date.day = day;
    date.is_date = 1;
    return date;
}

// Appends the text of one component; false when libical cannot write it.
bool AppendTextOf(icalcomponent* component, std::string& text)
{
    char* written = icalcomponent_as_ical_string_r(component);
    if (written == nullptr)
        return false;
    text += written;
    std::free(written);
    return true;
}

struct PropertyDeleter {
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
using Property = std::unique_ptr<icalproperty, PropertyDeleter>;

// Appends the text of one property; false when libical cannot write it.
bool AppendTextOf(icalproperty* property, std::string& text)
{
    char* written = icalproperty_as_ical_string_r(property);
    if (written == nullptr)
        return false;
    text += written;
    std::free(written);
    return true;
}

// libical writes a component as its BEGIN line, its properties and its components in order,
// and its END line. So an event is written a line at a time here: the lines that are the same
// for every event are made once, the others each from a property kept from one event to the
// next and given the event's value. No event becomes a tree of its own to be made, written and
// freed, which was most of the time a long calendar took.
struct CalendarWriter {
    std::string eventBegin; // BEGIN:VEVENT
    std::string eventEnd;   // END:VEVENT
    std::string stampLine;  // DTSTAMP, the same in every event
    std::string everyYear;  // RRULE:FREQ=YEARLY
    std::string dayOfYear60;
    std::string eventClosing; // CATEGORIES and TRANSP
    // BEGIN:VALARM with its action and its trigger, for the days before of `alarmDays`.
    std::string alarmOpening;
    std::string alarmEnd;
    int alarmDays = -1;
    // The description of each year of birth, kept once made: many events share each. Past
    // kMostKeptLines the others are made each time, so memory stays bounded.
    std::unordered_map<std::string, std::string> descriptionLines;
    // The DTSTART line of each date met, made once: a long list has hundreds of people born on
    // each day. Kept in a slot for each day of the years of kFirstKeptYear on (the others are
    // made each time); the table is taken zeroed from the system, so only the pages of the days
    // met take memory.
    struct KeptLine {
        unsigned char size; // 0: not made yet
        char text[31];
    };
    struct FreeDeleter {
        void operator()(KeptLine* lines) const { std::free(lines); }
    };
    std::unique_ptr<KeptLine[], FreeDeleter> startOf;
    Property uid{icalproperty_new_uid("")};
    Property start{icalproperty_new_dtstart(icaltime_null_date())};
    Property summary{icalproperty_new_summary("")};
    Property description{icalproperty_new_description("")};
};

constexpr std::size_t kMostKeptLines = 4000;
constexpr int kFirstKeptYear = 1850;
constexpr int kKeptYears = 300;

// Appends the DTSTART line of `event`'s first day, from those already made when it is there.
bool AppendStartLine(CalendarWriter& writer, const YearlyEvent& event, std::string& text)
{
    const int years = event.year - kFirstKeptYear;
    const bool keepable = years >= 0 && years < kKeptYears && event.month >= 1 &&
                          event.month <= 12 && event.day >= 1 && event.day <= 31;
    const auto day =
        keepable ? static_cast<std::size_t>((years * 12 + event.month - 1) * 31 + event.day - 1)
                 : std::size_t{0};
    if (keepable && writer.startOf != nullptr && writer.startOf[day].size != 0) {
        text.append(writer.startOf[day].text, writer.startOf[day].size);
        return true;
    }
    icalvalue_set_date(icalproperty_get_value(writer.start.get()),
                       DateOf(event.year, event.month, event.day));
    const std::size_t lineStart = text.size();
    if (!AppendTextOf(writer.start.get(), text))
        return false;
    if (keepable && writer.startOf == nullptr)
        writer.startOf.reset(static_cast<CalendarWriter::KeptLine*>(std::calloc(
            static_cast<std::size_t>(kKeptYears) * 12 * 31, sizeof(CalendarWriter::KeptLine))));
    const std::size_t size = text.size() - lineStart;
    if (keepable && writer.startOf != nullptr && size <= sizeof(CalendarWriter::KeptLine::text)) {
        CalendarWriter::KeptLine& kept = writer.startOf[day];
        text.copy(kept.text, size, lineStart);
        kept.size = static_cast<unsigned char>(size);
    }
    return true;
}

// Appends the DESCRIPTION line `property` makes of `value`, keeping it in `kept` to be taken
// from there next time.
bool AppendKeptLine(std::unordered_map<std::string, std::string>& kept, const std::string& value,
                    icalproperty* property, std::string& text)
{
    if (const auto found = kept.find(value); found != kept.end()) {
        text += found->second;
        return true;
    }
    icalvalue_set_text(icalproperty_get_value(property), value.c_str());
    std::string line;
    if (!AppendTextOf(property, line))
        return false;
    text += line;
    if (kept.size() < kMostKeptLines)
        kept.emplace(value, std::move(line));
    return true;
}

constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// The BEGIN and END lines of an empty component of `kind`, as libical writes them.
bool BeginAndEnd(icalcomponent_kind kind, std::string& begin, std::string& end)
{
    std::unique_ptr<icalcomponent, ComponentDeleter> empty(icalcomponent_new(kind));
    std::string text;
    if (!AppendTextOf(empty.get(), text))
        return false;
    const std::size_t firstLineEnd = text.find(kLineEnd);
    if (firstLineEnd == std::string::npos)
        return false;
    begin = text.substr(0, firstLineEnd + kLineEnd.size());
    end = text.substr(begin.size());
    return !end.empty();
}

// The text of `property`, which is freed.
bool TextOf(icalproperty* property, std::string& text)
{
    const Property owned(property);
    return owned != nullptr && AppendTextOf(owned.get(), text);
}

// The lines of an alarm up to its description, for a reminder `days` before.
bool MakeAlarmOpening(CalendarWriter& writer, int days)
{
    std::string begin;
    writer.alarmOpening.clear();
    if (!BeginAndEnd(ICAL_VALARM_COMPONENT, begin, writer.alarmEnd))
        return false;
    writer.alarmOpening = begin;
    // A reminder `days` before the start of each occurrence: the start of an all-day event is
    // its midnight in the reader's own time, so the reminder comes at the beginning of that day.
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = days > 0 ? 1 : 0;
    trigger.duration.days = static_cast<unsigned>(days);
    icalproperty* triggerProperty = icalproperty_new_trigger(trigger);
    icalproperty_add_parameter(triggerProperty, icalparameter_new_related(ICAL_RELATED_START));
    if (!TextOf(icalproperty_new_action(ICAL_ACTION_DISPLAY), writer.alarmOpening) ||
        !TextOf(triggerProperty, writer.alarmOpening))
        return false;
    writer.alarmDays = days;
    return true;
}

void* IcalCalendarBegin(long long stampUtc, std::string& text)
{
    // The calendar's own lines first; each event is then written in turn, so a long list never
    // stands in memory as one tree of events.
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(
        icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Natalium//Natalium 2.34a//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    std::string opening;
    if (!AppendTextOf(calendar.get(), opening) || !opening.ends_with(kCalendarEnd))
        return nullptr;
    opening.resize(opening.size() - kCalendarEnd.size());

    auto writer = std::make_unique<CalendarWriter>();
    const icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(stampUtc), 0,
                                                             icaltimezone_get_utc_timezone());
    if (!writer->uid || !writer->start || !writer->summary || !writer->description ||
        !BeginAndEnd(ICAL_VEVENT_COMPONENT, writer->eventBegin, writer->eventEnd) ||
        !TextOf(icalproperty_new_dtstamp(stamp), writer->stampLine) ||
        !TextOf(icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY")),
                writer->everyYear) ||
        !TextOf(icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY;BYYEARDAY=60")),
                writer->dayOfYear60) ||
        !TextOf(icalproperty_new_categories("BIRTHDAY"), writer->eventClosing) ||
        !TextOf(icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT), writer->eventClosing))
        return nullptr;
    text += opening;
    return writer.release();
}

bool IcalCalendarAdd(void* state, const YearlyEvent& event, std::string& text)
{
    auto& writer = *static_cast<CalendarWriter*>(state);
    if (event.alarmDaysAhead >= 0 && event.alarmDaysAhead != writer.alarmDays &&
        !MakeAlarmOpening(writer, event.alarmDaysAhead))
        return false;
    text += writer.eventBegin;
    icalvalue_set_text(icalproperty_get_value(writer.uid.get()), event.uid.c_str());
    if (!AppendTextOf(writer.uid.get(), text))
        return false;
    text += writer.stampLine;
    if (!AppendStartLine(writer, event, text))
        return false;
    text += event.leapDay ? writer.dayOfYear60 : writer.everyYear;
    icalvalue_set_text(icalproperty_get_value(writer.summary.get()), event.summary.c_str());
    if (!AppendTextOf(writer.summary.get(), text))
        return false;
    if (!event.description.empty() &&
        !AppendKeptLine(writer.descriptionLines, event.description, writer.description.get(), text))
        return false;
    text += writer.eventClosing;
    if (event.alarmDaysAhead >= 0) {
        text += writer.alarmOpening;
        icalvalue_set_text(icalproperty_get_value(writer.description.get()),
                           (event.alarmText.empty() ? event.summary : event.alarmText).c_str());
        if (!AppendTextOf(writer.description.get(), text))
            return false;
        text += writer.alarmEnd;
    }
    text += writer.eventEnd;
    return true;
}

bool IcalCalendarEnd(void* state, std::string* text)
{
    delete static_cast<CalendarWriter*>(state);
    if (text != nullptr)
        *text += kCalendarEnd;
    return true;
}

} // namespace
} // namespace natalium::services

namespace {

const natalium::CalendarTable kTable = [] {
    using namespace natalium::services;
    natalium::CalendarTable table;
    table.begin = &IcalCalendarBegin;
    table.add = &IcalCalendarAdd;
    table.end = &IcalCalendarEnd;
    return table;
}();

} // namespace

// Entry of the calendar module: the one exported symbol, giving the program its functions.
extern "C" __attribute__((visibility("default"))) const natalium::CalendarTable* NataliumCalendar()
{
    return &kTable;
}
