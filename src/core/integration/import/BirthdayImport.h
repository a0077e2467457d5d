#pragma once
// Bringing birthdays from other programs into the list: a vCard file or a birthday(1) file is
// read, what is new goes into the list as edits, and the user gets a report.
#include "core/integration/import/ImportReading.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

class EntryList;

struct ImportReport {
    std::size_t added = 0;
    std::size_t present = 0; // the same name (as a save keeps it) with the same date
    std::size_t withoutBirthday = 0;
    std::size_t unreadable = 0;
    std::vector<std::string> reasons; // the first few, readers' reasons first
};

// Reads the file and tells its kind by its content (vCard, else birthday(1) file). A birthday
// whose year lies after the year of `today` (a day number) is counted unreadable, as the rest of
// the program refuses it too. False with a message in the interface language when the file
// cannot be read as a whole, is neither kind of file (binary bytes), or holds nothing readable
// at all: no birthday and no contact without one.
bool ReadImportFile(const std::string& path, std::string_view languageCode, int today,
                    ImportReading& reading, std::string& error);

// Adds the birthdays that are not in the list yet before its empty last row, with their dates
// written in `shortDateFormat`. The same name and date already in the list (or earlier in the
// same file) counts as present; the same name with another date is added and named in the
// reasons. The caller sorts the list and marks it changed when something was added.
ImportReport MergeImport(EntryList& entries, const ImportReading& reading,
                         std::string_view shortDateFormat, std::string_view languageCode);

// "3 added, 1 already present, 2 without a birthday, 0 unreadable" and the reasons, one a line,
// each cut to ImportReading::kMaxReasonLength characters and free of control characters.
std::string ImportReportText(const ImportReport& report, std::string_view languageCode);

} // namespace natalium
