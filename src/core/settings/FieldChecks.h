#pragma once
// The checks the settings dialog runs when one of its number fields loses the focus: the field
// is reduced to its digits and its value compared with the option's range (SettingsModel.h).
// Out of range only warns (in Dutch, whatever the interface language); at OK each option's
// rule applies: the duration is taken as it is, the two day counts are pulled to the nearest
// limit.
#include "core/settings/SettingsModel.h"

#include <string>
#include <string_view>

namespace natalium {

enum class NumberField {
    Duration,  // DuurEdit, kCountdownSeconds; the value is taken modulo 65536
    DaysBack,  // AchterafEdit, kDaysBack
    DaysAhead, // VoorafEdit, kDaysAhead
};

// The option a field edits.
const NumberSetting& SettingOfField(NumberField field);

struct FieldCheck {
    std::string text; // what the field shows afterwards
    int value = 0;    // the value of the digits (for the duration modulo 65536)
    bool inRange = false;
    std::string firstLine;  // the two lines of the timed message when out of range; empty
    std::string secondLine; // when the value is fine or the field holds no digit
};

// The check of a field that is not empty. A field holding no digit at all ends up empty and
// gets no message: at OK an empty field keeps its previous value.
FieldCheck CheckNumberField(NumberField field, std::string_view text);

// The allowed values of a field.
struct NumberRange {
    int low;
    int high;
};
NumberRange RangeOfField(NumberField field);

// How long the out-of-range message stays, in milliseconds.
inline constexpr int kFieldMessageMilliseconds = 5000;

} // namespace natalium
