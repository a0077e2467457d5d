#include "services/Services.h"

#include <cstdlib>
#include <ctime>
#include <libical/ical.h>
#include <memory>
#include <string_view>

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

// A reminder `days` before the start of each occurrence: the start of an all-day event is its
// midnight in the reader's own time, so the reminder comes at the beginning of that day.
icalcomponent* AlarmBefore(int days, const std::string& text)
{
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = days > 0 ? 1 : 0;
    trigger.duration.days = static_cast<unsigned>(days);
    icalproperty* triggerProperty = icalproperty_new_trigger(trigger);
    icalproperty_add_parameter(triggerProperty, icalparameter_new_related(ICAL_RELATED_START));
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, triggerProperty);
    icalcomponent_add_property(alarm, icalproperty_new_description(text.c_str()));
    return alarm;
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

// What a calendar being written keeps from one event to the next.
struct CalendarWriter {
    icaltimetype stamp{};
    // The two recurrence rules are made once and lent to each event while it is written: a
    // rule holds a recurrence of nearly 3 KB, and one for every event is what made a long
    // calendar slow and large.
    std::unique_ptr<icalcomponent, ComponentDeleter> ruleOwner;
    icalproperty* everyYear = nullptr;
    icalproperty* dayOfYear60 = nullptr;
};

constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

} // namespace

void* IcalCalendarBegin(long long stampUtc, std::string& text)
{
    // The calendar's own lines first; each event is then made, written and freed in turn, so a
    // long list never stands in memory as one tree of events. libical writes a component as
    // its BEGIN line, its properties, its components and its END line, so the text is the same.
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
    writer->stamp = icaltime_from_timet_with_zone(static_cast<time_t>(stampUtc), 0,
                                                  icaltimezone_get_utc_timezone());
    writer->ruleOwner.reset(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    writer->everyYear = icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY"));
    writer->dayOfYear60 =
        icalproperty_new_rrule(icalrecurrencetype_from_string("FREQ=YEARLY;BYYEARDAY=60"));
    icalcomponent_add_property(writer->ruleOwner.get(), writer->everyYear);
    icalcomponent_add_property(writer->ruleOwner.get(), writer->dayOfYear60);
    text += opening;
    return writer.release();
}

bool IcalCalendarAdd(void* state, const YearlyEvent& event, std::string& text)
{
    auto& writer = *static_cast<CalendarWriter*>(state);
    std::unique_ptr<icalcomponent, ComponentDeleter> vevent(
        icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent_add_property(vevent.get(), icalproperty_new_uid(event.uid.c_str()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_dtstamp(writer.stamp));
    icalcomponent_add_property(
        vevent.get(), icalproperty_new_dtstart(DateOf(event.year, event.month, event.day)));
    icalproperty* const rule = event.leapDay ? writer.dayOfYear60 : writer.everyYear;
    icalcomponent_remove_property(writer.ruleOwner.get(), rule);
    icalcomponent_add_property(vevent.get(), rule);
    icalcomponent_add_property(vevent.get(), icalproperty_new_summary(event.summary.c_str()));
    if (!event.description.empty())
        icalcomponent_add_property(vevent.get(),
                                   icalproperty_new_description(event.description.c_str()));
    icalcomponent_add_property(vevent.get(), icalproperty_new_categories("BIRTHDAY"));
    icalcomponent_add_property(vevent.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    if (event.alarmDaysAhead >= 0)
        icalcomponent_add_component(
            vevent.get(), AlarmBefore(event.alarmDaysAhead,
                                      event.alarmText.empty() ? event.summary : event.alarmText));
    const bool written = AppendTextOf(vevent.get(), text);
    // The rule goes back to its owner before the event is freed.
    icalcomponent_remove_property(vevent.get(), rule);
    icalcomponent_add_property(writer.ruleOwner.get(), rule);
    return written;
}

bool IcalCalendarEnd(void* state, std::string* text)
{
    delete static_cast<CalendarWriter*>(state);
    if (text != nullptr)
        *text += kCalendarEnd;
    return true;
}

} // namespace natalium::services
