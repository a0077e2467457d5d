#pragma once
// The state the main window keeps for every other window: program identity, which data file is
// loaded, whether it was changed, and the process-wide short date format.
#include "core/model/PersonUids.h"
#include "platform/FileStamp.h"

#include <array>
#include <cstddef>
#include <string>

namespace natalium {

inline constexpr const char* kProductName = "Natalium";
inline constexpr const char* kVersionNumber = "2.34a";

struct AppState {
    std::string productName = kProductName;
    std::string programFolder; // ends in "/"

    // The data file is always DataFilePath(settings.DataFolder) (core/app/DataFile.h); Open
    // reads another file by its own path and only notes that it did.
    bool foreignFileLoaded = false;
    bool newFileCreated = false;
    bool autoMode = false;

    bool firstPaintDone = false;
    bool dataLoaded = false;
    // The edit flags. ProgramSession's commands (Open, Edit, Save, the close request) are the
    // only ones that change them; the main window shows them on its Edit and Save buttons.
    bool dataChanged = false;
    bool saveEnabled = false; // Save can be chosen
    bool editEnabled = false; // Edit can be chosen: a list was read or started

    // The default data file as this run last read or wrote it, so that a save can tell whether
    // another program (or another Natalium) changed it since. `path` is empty while nothing is
    // known of it.
    struct KnownDataFile {
        std::string path;
        FileStamp stamp;
        // It was there but not read (too large, not a regular file, no permission): no save may
        // replace it while it is still that file.
        bool leftAlone = false;
    } knownDataFile;

    std::array<std::string, 3> columnTitles;
    // The count of the status bar: set when a list is read or started and when the interface
    // language changes, not by edits.
    std::size_t namesRead = 0;
    std::string helpFilePath;

    // The current short date format ("yyyy-mm-dd", "mm-dd-yyyy" or "dd-mm-yyyy"): the one
    // place it is kept. Its number (ShortDateFormatIndex), the pattern shown to the user
    // (DateFormatPattern) and the settings dialog's date option are derived from it. Set by
    // reading a data file and by applying the settings.
    std::string shortDateFormat = "dd-mm-yyyy";
    // The one in effect at start-up, put back when the program closes.
    std::string savedDateFormat;

    // The address-book UIDs of the people in the list, read with the default data file and
    // written with each save of it.
    PersonUids personUids;

    // The countdown and its tick count live in Countdown (core/app/Countdown.h).
};

} // namespace natalium
