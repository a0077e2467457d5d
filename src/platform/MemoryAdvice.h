#pragma once
#include <cstddef>

namespace natalium {

// Tells the system that a large block about to be filled is best backed by huge pages, so that
// filling it costs a handful of page faults instead of thousands. Only advice: blocks too small
// to hold a huge page, and systems without them, are left as they are.
void AdviseLargeBlock(void* start, std::size_t bytes);

} // namespace natalium
