#pragma once
#include <string>
#include <vector>

namespace natalium {

struct CommandLine {
    bool autoMode = false;        // "a" in one of the first three positions, lower case only
    bool reminders = false;       // --reminders: print the reminder view and end
    bool version = false;         // --version
    bool help = false;            // --help
    std::string yearCalendarFile; // --year-calendar FILE: write the year calendar as RTF
    std::string nameListFile;     // --name-list FILE: write the list of all names as RTF
    bool checkUpdate = false;     // --check-update: print the update check's result and end
    std::string importFile;       // --import FILE: add the birthdays of FILE to the list
    std::string exportIcsFile;    // --export-ics FILE: write the list as a calendar
    bool sync = false;            // --sync: the server account's books in, the calendar out
    bool removeDeleted = false;   // --remove-deleted: an import or sync removes deleted contacts
    std::string unknown;          // first option we do not know, for the error message
    std::string missingFile;      // first option whose FILE is missing or empty
};

// Arguments without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string CommandLineHelp();

} // namespace natalium
