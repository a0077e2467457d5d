#include "platform/IcsCalendar.h"

#include "platform/ServicesModule.h"

namespace natalium {

bool IcsCalendarText(const std::vector<YearlyEvent>& events, long long stampUtc, std::string& text,
                     std::string& error)
{
    const ServicesTable* services = Services(error);
    if (services == nullptr) {
        error = "the calendar part of the program cannot be loaded (" + error + ")";
        return false;
    }
    text = services->icsCalendarText(events, stampUtc);
    if (text.empty()) {
        error = "the calendar could not be made";
        return false;
    }
    return true;
}

} // namespace natalium
