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
        icalcomponent_add_component(calendar.get(), vevent);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}

} // namespace natalium::services
