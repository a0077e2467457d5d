#include "core/settings/FieldChecks.h"

#include "platform/TextHelpers.h"

namespace natalium {

namespace {

constexpr int kValueCap = 1000000;

const char* UnitLineOf(NumberField field)
{
    switch (field) {
    case NumberField::Duration:
        return "bereik van 1..255 seconden";
    case NumberField::DaysBack:
        return "bereik van 1..10 dagen";
    case NumberField::DaysAhead:
        break;
    }
    return "bereik van 1..30 dagen";
}

} // namespace

NumberRange RangeOfField(NumberField field)
{
    switch (field) {
    case NumberField::Duration:
        return {1, 255};
    case NumberField::DaysBack:
        return {1, 10};
    case NumberField::DaysAhead:
        break;
    }
    return {1, 30};
}

FieldCheck CheckNumberField(NumberField field, std::string_view text)
{
    FieldCheck check;
    check.text = DigitsOnly(text);
    if (check.text.empty())
        return check;

    // The duration was a 16-bit number: larger values wrap. The day counts are held at a
    // million, far beyond any range, so that long digit strings cannot overflow.
    const bool wraps = field == NumberField::Duration;
    int value = 0;
    for (char c : check.text) {
        value = value * 10 + (c - '0');
        if (wraps)
            value %= 65536;
        else if (value >= kValueCap)
            value = kValueCap;
    }
    check.value = value;

    const NumberRange range = RangeOfField(field);
    check.inRange = value >= range.low && value <= range.high;
    if (!check.inRange) {
        check.firstLine = check.text + " is buiten het toegestane ";
        check.secondLine = UnitLineOf(field);
    } else if (wraps) {
        check.text = std::to_string(value); // without leading zeros, and 65537 shows as 1
    }
    return check;
}

} // namespace natalium
