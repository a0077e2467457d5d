#pragma once
// The state the main window keeps for every other window: program identity, which data file is
// loaded, whether it was changed, and the process-wide short date format.
#include <array>
#include <string>

namespace natalium {

inline constexpr const char* kProductName = "Natalium";
inline constexpr const char* kVersionNumber = "2.34a";

struct AppState {
    std::string productName = kProductName;
    std::string programFolder; // ends in "/"

    // Data file that is read: DataFileBase + "." + DataFileExt in the data folder.
    std::string dataFileBase = kProductName;
    std::string dataFileExt = "dat";
    bool foreignFileLoaded = false;
    bool newFileCreated = false;
    bool autoMode = false;

    bool firstPaintDone = false;
    bool dataLoaded = false;
    bool dataChanged = false;
    bool saveEnabled = false; // mirrors SpeedSave's enabled state
    bool editEnabled = false; // mirrors SpeedEdit's enabled state: a list was read or started

    std::array<std::string, 3> columnTitles;
    std::string helpFilePath;

    // The current short date format ("yyyy-mm-dd", "mm-dd-yyyy" or "dd-mm-yyyy") and the one in
    // effect at start-up, put back when the program closes.
    std::string shortDateFormat = "dd-mm-yyyy";
    std::string savedDateFormat;
    // The date format found in the data file as the user sees it ("dd-mm-jjjj" and the like),
    // shown by the editor's date-format label.
    std::string dateFormatPattern = "dd-mm-jjjj";

    // The countdown and its tick count live in Countdown (core/app/Countdown.h).
};

} // namespace natalium
