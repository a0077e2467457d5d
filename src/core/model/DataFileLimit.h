#pragma once
// What the data file may hold: the reader refuses a file larger than its size limit or with more
// entries than a file of that size holds (DataFile.h), so a save, an import or a restore that
// would pass those limits writes nothing; every later start would otherwise refuse the list.
#include "core/model/DataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace natalium {

// Empty when a data file of `bytes` bytes with `entries` entries is one ReadDataFile reads with
// `sizeLimit`; otherwise a sentence saying which limit the list would pass, in the interface
// language.
std::string DataFileLimitProblem(std::string_view languageCode, std::uint64_t bytes,
                                 std::size_t entries, std::uint64_t sizeLimit);

// Right before a save writes `text` (DataFileText of the list): true when the reader takes it.
// Otherwise the user is told that nothing was written and why, and false is returned; the list
// stays in memory with its state unchanged.
bool SaveFitsDataFile(DataFileContext& context, std::string_view text);

} // namespace natalium
