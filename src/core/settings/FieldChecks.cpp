#include "core/settings/FieldChecks.h"

#include "platform/TextHelpers.h"

namespace natalium {

namespace {

constexpr int kValueCap = 1000000;

struct Range {
    int low;
    int high;
    const char* unitLine;
};

Range RangeOf(NumberField field)
{
    switch (field) {
    case NumberField::Duration:
        return {1, 255, "bereik van 1..255 seconden"};
    case NumberField::DaysBack:
        return {1, 10, "bereik van 1..10 dagen"};
    case NumberField::DaysAhead:
        break;
    }
    return {1, 30, "bereik van 1..30 dagen"};
}

} // namespace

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

    const Range range = RangeOf(field);
    check.inRange = value >= range.low && value <= range.high;
    if (!check.inRange) {
        check.firstLine = check.text + " is buiten het toegestane ";
        check.secondLine = range.unitLine;
    } else if (wraps) {
        check.text = std::to_string(value); // without leading zeros, and 65537 shows as 1
    }
    return check;
}

} // namespace natalium
