#pragma once
// The table of the options: for each one its key in the "Options" section of the settings file,
// its default, its range and the rule by which a value is taken. The settings file is read
// through it (LoadSettings), the applied record (TSettings) and the dialog's working copy
// (SettingsControls) start from its defaults, and start-up and the dialog's OK take the values
// by its rules (SettingsOf), so no value has a second default or a second rule elsewhere.
#include "core/model/ReminderView.h"

#include <array>
#include <string_view>

namespace natalium {

// A whole number, kept as digits in the dialog's field and in the file.
struct NumberSetting {
    std::string_view key;
    int defaultValue;
    int low;
    int high;
    // A value beyond the range is taken, shown and stored as the nearest limit. Without it the
    // value is taken as it is, and only the dialog's field warns when it loses the focus.
    bool heldInRange;
};

// On or off, stored as "1" or "0".
struct FlagSetting {
    std::string_view key;
    bool defaultValue;
};

// One of three options, stored as its index; an index above 2 selects the last, below 0 none.
struct IndexSetting {
    std::string_view key;
    int defaultValue;
};

// One of three options, stored by name; a name that is none of them selects none.
struct NamedSetting {
    std::string_view key;
    std::array<std::string_view, 3> names;
    std::string_view defaultName;
};

// Text, stored as it is.
struct TextSetting {
    std::string_view key;
    std::string_view defaultValue;
};

// The path of the data file; only its folder is used. Its default, the data file in the
// per-user data folder, depends on the system and so is not in the table.
inline constexpr std::string_view kDataFileKey = "NameOfFile";
// Whether the data files go along when the folder changes; a check box of the dialog only.
inline constexpr FlagSetting kCopyFiles{"CopyFiles", true};
inline constexpr FlagSetting kStartupOn{"StartUp Aan", true};
inline constexpr FlagSetting kTimerOn{"Timer Aan", false};
// Seconds of the main window's countdown. The field warns beyond 1..255; a value is taken as it is.
inline constexpr NumberSetting kCountdownSeconds{"Duur", 60, 1, 255, false};
inline constexpr IndexSetting kSortOrder{"Sorteer op", 0};
inline constexpr NamedSetting kLanguageChoice{"Taal", {"System", "English", "Dutch"}, "System"};
inline constexpr FlagSetting kUpdateCheckOn{"UpdatesCheck Aan", true};
// Days ahead and back the reminder view shows; the calendar file's alarms ring days ahead too.
inline constexpr NumberSetting kDaysAhead{"Vooraf", 30, 1, kMaxDaysAhead, true};
inline constexpr NumberSetting kDaysBack{"Achteraf", 10, 1, kMaxDaysBack, true};
// The message language. Its default follows the interface language: English sentences for an
// English interface, Dutch otherwise (a system-language interface starts with Dutch sentences
// whatever the system speaks).
inline constexpr NamedSetting kMessageChoice{"Messages", {"Dutch", "English", "Custom"}, "Dutch"};
inline constexpr FlagSetting kSoundOn{"Geluid Aan", true};
inline constexpr FlagSetting kNotifyOn{"Notify", true};
inline constexpr TextSetting kCalendarFile{"CalendarFile", ""};
inline constexpr FlagSetting kNotifyAhead{"NotifyAhead", false};
// 0 "yyyy-mm-dd", 1 "mm-dd-yyyy", 2 "dd-mm-yyyy".
inline constexpr IndexSetting kShortDate{"ShortDate", 2};
inline constexpr TextSetting kMailAddress{"e-mail", ""};

// A screen coordinate of a window's place, in "Defaults".
struct PlaceSetting {
    std::string_view key;
    int defaultValue;
};
// The place of the settings dialog; a negative coordinate is stored as the default.
inline constexpr PlaceSetting kOptionsTop{"OptionsTop", 100};
inline constexpr PlaceSetting kOptionsLeft{"OptionsLeft", 100};

} // namespace natalium
