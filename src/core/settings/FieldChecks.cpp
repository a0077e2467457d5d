#include "core/settings/FieldChecks.h"

#include "platform/TextHelpers.h"

namespace natalium {

namespace {

constexpr int kValueCap = 1000000;

std::string UnitLineOf(NumberField field)
{
    const NumberSetting& setting = SettingOfField(field);
    return "bereik van " + std::to_string(setting.low) + ".." + std::to_string(setting.high) +
           (field == NumberField::Duration ? " seconden" : " dagen");
}

} // namespace

const NumberSetting& SettingOfField(NumberField field)
{
    switch (field) {
    case NumberField::Duration:
        return kCountdownSeconds;
    case NumberField::DaysBack:
        return kDaysBack;
    case NumberField::DaysAhead:
        break;
    }
    return kDaysAhead;
}

NumberRange RangeOfField(NumberField field)
{
    const NumberSetting& setting = SettingOfField(field);
    return {setting.low, setting.high};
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
