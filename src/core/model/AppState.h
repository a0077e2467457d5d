#pragma once
// What one run knows besides the list's edit state (EditState.h): the program's identity and
// folder, the default data file as last read or written, the column titles, the count of names
// read, the help file and the process-wide short date format.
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

    bool autoMode = false;
    bool firstPaintDone = false;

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

    // The countdown and its tick count live in Countdown (core/model/Countdown.h).
};

} // namespace natalium
