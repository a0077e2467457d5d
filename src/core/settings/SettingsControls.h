#pragma once
// The settings dialog's controls as data: the working copy of every option. LoadSettings fills
// it from the store, ApplySettings carries it into TSettings, StoreSettings writes it back. The
// dialog only shows and edits it; other windows set RadioSorteer (the editor, the lists window)
// and RadioDatum (the data file reader) directly.
#include <string>

namespace natalium {

struct SettingsControls {
    std::string PathEdit;  // a data file path or folder; only its folder part is used
    bool CopyCheck = true; // copy the data files when the folder changes; never stored
    bool CheckStartup = true;
    bool TimerAan = false;
    std::string DuurEdit = "60"; // seconds, as text
    int RadioSorteer = 0;        // -1: no option selected
    int RadioTaal = 0;           // 0 system, 1 English, 2 Dutch; -1 none
    bool UpdateCheck = true;
    std::string VoorafEdit = " 20";  // days ahead, as text (replaced at load)
    std::string AchterafEdit = "10"; // days back, as text
    int RadioMess = 0;               // 0 Dutch, 1 English, 2 custom; -1 none
    bool GeluidCheckBox = true;
    bool NotifyCheckBox = true; // a desktop notification of today's birthdays
    std::string CalendarFile;   // the calendar file kept up to date; empty: none (box off)
    int RadioDatum = 2;         // 0 "yyyy-mm-dd", 1 "mm-dd-yyyy", 2 "dd-mm-yyyy"; -1 none
    std::string MailEdit;

    // The dialog's own position, kept between runs.
    int OptionsTop = 100;
    int OptionsLeft = 100;

    // Set by LoadSettings, cleared by every apply: the next apply only carries the stored values
    // into memory and touches no files, shortcuts or vocabularies.
    bool StartupMode = false;
};

} // namespace natalium
