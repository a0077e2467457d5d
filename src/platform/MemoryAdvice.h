#pragma once
#include <cstddef>

namespace natalium {

// Tells the system that a large block about to be filled is best backed by huge pages, so that
// filling it costs a handful of page faults instead of thousands. Only advice: blocks too small
// to hold a huge page, and systems without them, are left as they are.
void AdviseLargeBlock(void* start, std::size_t bytes);

// For a process that makes and frees millions of small blocks and asks for a block of a
// kilobyte or more between them (libical, writing a calendar a line at a time): glibc keeps
// small freed blocks apart ("fast bins") and gathers them all up at each such larger request,
// which was a seventh of the time of `natalium --export-ics`. Without those bins the small blocks
// are merged as they are freed. Process-wide, so only for a command that is a process of its own.
void PreferMergedFreeBlocks();

} // namespace natalium
