#include "core/lists/AgeColumnText.h"

#include "core/support/DateHelpers.h"

namespace natalium {

std::string AgeColumnText(int dateOfBirth, int today)
{
    const int birthYear = CivilFromDayNumber(dateOfBirth).year;
    if (birthYear == 3000)
        return "onbekend";
    const std::string age = std::to_string(CivilFromDayNumber(today).year - birthYear);
    // A digit is about as wide as two spaces in the lists' font.
    const std::string padding = age.size() == 1 ? "    " : age.size() == 2 ? "  " : "";
    return "wordt " + padding + age;
}

} // namespace natalium
