#pragma once
// How much an import may bring in: the list it leaves must still be a data file that Natalium
// reads (DataFileLimit.h), and its source is read only up to a bound that follows from that.
#include "core/model/DataFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace natalium {

class EntryList;
struct ImportPlan;

// The most bytes of an import source (one file, or all the .vcf files of a folder together). A
// vCard carries more than a line of the list (addresses, photos), so the bound is a few times
// the data file's limit; a larger source could only bring more birthdays than the list may hold,
// after it had filled the memory.
inline constexpr std::uint64_t kImportSourceLimit = 4 * kDataFileSizeLimit;

// Empty when `entries` with `plan` carried out still make a data file within `sizeLimit`, as a
// save would write it; otherwise a sentence in the interface language saying which limit the
// list would pass.
std::string ImportLimitProblem(const EntryList& entries, const ImportPlan& plan,
                               std::string_view languageCode,
                               std::uint64_t sizeLimit = kDataFileSizeLimit);

} // namespace natalium
