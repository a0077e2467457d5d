#include "services/Services.h"

#include <cstdlib>
#include <ctime>
#include <libical/ical.h>
#include <memory>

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

} // namespace

std::string IcalCalendarText(const std::vector<YearlyEvent>& events, long long stampUtc)
{
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(
        icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Natalium//Natalium 2.34a//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(stampUtc), 0,
                                                             icaltimezone_get_utc_timezone());
    const icalrecurrencetype everyYear = icalrecurrencetype_from_string("FREQ=YEARLY");
    const icalrecurrencetype dayOfYear60 =
        icalrecurrencetype_from_string("FREQ=YEARLY;BYYEARDAY=60");

    for (const YearlyEvent& event : events) {
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid.c_str()));
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(
            vevent, icalproperty_new_dtstart(DateOf(event.year, event.month, event.day)));
        icalcomponent_add_property(vevent,
                                   icalproperty_new_rrule(event.leapDay ? dayOfYear60 : everyYear));
        icalcomponent_add_property(vevent, icalproperty_new_summary(event.summary.c_str()));
        if (!event.description.empty())
            icalcomponent_add_property(vevent,
                                       icalproperty_new_description(event.description.c_str()));
        icalcomponent_add_property(vevent, icalproperty_new_categories("BIRTHDAY"));
        icalcomponent_add_property(vevent, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (event.alarmDaysAhead >= 0)
            icalcomponent_add_component(
                vevent, AlarmBefore(event.alarmDaysAhead,
                                    event.alarmText.empty() ? event.summary : event.alarmText));
        icalcomponent_add_component(calendar.get(), vevent);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

} // namespace natalium::services
