#pragma once
// The applied options: the one record the view, the calendar file, the notifications, the lists
// and every window read. The settings dialog's controls are the working copy (SettingsControls);
// start-up and the dialog's OK carry them in here by the rules of the table in SettingsModel.h,
// whose defaults these are.
#include "core/settings/SettingsModel.h"

#include <string>

namespace natalium {

struct TSettings {
    // Data folder, always ending in "/"; every data and vocabulary file name is formed as
    // DataFolder + file name (the data file: DataFilePath(DataFolder), core/model/DataFile.h).
    std::string DataFolder;

    // The countdown setting. The main window shows the countdown bar exactly while it is on;
    // whether the countdown runs at this moment is Countdown::Running().
    bool TimerOn = kTimerOn.defaultValue;
    bool SoundOn = kSoundOn.defaultValue;
    bool NotifyOn = kNotifyOn.defaultValue; // today's birthdays also as a desktop notification
    // A calendar file written anew after every save of the list; empty: none is kept.
    std::string CalendarFile;
    bool NotifyAhead =
        kNotifyAhead.defaultValue; // notify, once a day, the coming birthdays too (with NotifyOn)
    bool UpdateCheckOn = kUpdateCheckOn.defaultValue;
    bool StartupOn = kStartupOn.defaultValue;

    // Seconds of the main window's auto-close countdown, as applied from the duration field.
    int CountdownSeconds = kCountdownSeconds.defaultValue;

    // 0 by name, 1 by date (month and day), 2 by age; -1 when no sort option is selected, and
    // then no sorting takes place.
    int SortOrder = kSortOrder.defaultValue;
    // The date format is AppState::shortDateFormat; the settings dialog's RadioDatum is the
    // option as the user edits it.

    // The reminder view shows a birthday whose day offset d satisfies
    // -DaysBack <= d <= DaysAhead. The calendar file's alarms ring DaysAhead days before.
    int DaysAhead = kDaysAhead.defaultValue;
    int DaysBack = kDaysBack.defaultValue;

    // 0 system, 1 English, 2 Dutch; -1 when the stored choice is unknown (the code then stays
    // what it was, the system language at start).
    int LanguageChoice = 0;
    std::string LanguageCode = "ENU"; // "ENU" or "NLD"

    // 0 Dutch, 1 English, 2 custom; -1 when the stored choice is unknown.
    int MessageChoice = 0;
    // Sections of the vocabulary file: "Trans_nl", "Trans_us", "Trans_cu_nl", "Trans_cu_us" and
    // "Order_" + the text after the first "_" of VocabularySection. An unknown message choice
    // keeps the sections in effect, the Dutch ones at start, so sentences never lose their words.
    std::string VocabularySection = "Trans_nl";
    std::string WordOrderSection = "Order_nl";

    std::string MailAddress;
};

} // namespace natalium
