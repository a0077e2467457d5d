#pragma once
// The settings dialog's controls as data: the working copy of every option, as the user edits it.
// LoadSettings fills it from the settings file, the session's settings command (start-up, OK)
// carries it into TSettings, StoreSettings writes it back; its defaults are those of the table in
// SettingsModel.h. The dialog shows and edits it; besides the dialog only the session changes it:
// the editor's and the lists window's sort set RadioSorteer, and each opening of the dialog
// takes RadioDatum from the date format in effect and TimerAan from the countdown setting.
#include "core/settings/SettingsModel.h"

#include <string>

namespace natalium {

struct SettingsControls {
    std::string PathEdit; // a data file path or folder; only its folder part is used
    bool CopyCheck =
        kCopyFiles.defaultValue; // copy the data files when the folder changes; never stored
    bool CheckStartup = kStartupOn.defaultValue;
    bool TimerAan = kTimerOn.defaultValue;
    std::string DuurEdit = std::to_string(kCountdownSeconds.defaultValue); // seconds, as text
    int RadioSorteer = kSortOrder.defaultValue;                            // -1: no option selected
    int RadioTaal = 0; // 0 system, 1 English, 2 Dutch; -1 none
    bool UpdateCheck = kUpdateCheckOn.defaultValue;
    std::string VoorafEdit = std::to_string(kDaysAhead.defaultValue);  // days ahead, as text
    std::string AchterafEdit = std::to_string(kDaysBack.defaultValue); // days back, as text
    int RadioMess = 0; // 0 Dutch, 1 English, 2 custom; -1 none
    bool GeluidCheckBox = kSoundOn.defaultValue;
    bool NotifyCheckBox = kNotifyOn.defaultValue; // a desktop notification of today's birthdays
    std::string CalendarFile; // the calendar file kept up to date; empty: none (box off)
    bool NotifyAheadCheckBox =
        kNotifyAhead.defaultValue; // also a notification of the coming birthdays, once a day
    int RadioDatum =
        kShortDate.defaultValue; // 0 "yyyy-mm-dd", 1 "mm-dd-yyyy", 2 "dd-mm-yyyy"; -1 none
    std::string MailEdit;

    // The dialog's own position, kept between runs.
    int OptionsTop = kOptionsTop.defaultValue;
    int OptionsLeft = kOptionsLeft.defaultValue;

    // Set by LoadSettings, cleared by every apply: the working copy holds the stored values as
    // loaded and not yet applied.
    bool StartupMode = false;
};

} // namespace natalium
