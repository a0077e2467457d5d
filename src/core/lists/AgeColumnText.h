#pragma once
#include <string>

namespace natalium {

// The age column of the lists: "wordt " and the age reached in the year of `today` (calendar
// years only), the number padded so that one-, two- and three-digit ages line up in a
// proportional font; "onbekend" when the year of birth is 3000 (age unknown). Both arguments
// are day numbers.
std::string AgeColumnText(int dateOfBirth, int today);

} // namespace natalium
