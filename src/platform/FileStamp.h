#pragma once
// What a reader remembers of a file in order to tell, before writing over it, whether anybody
// changed it meanwhile: the device and inode (a file put in its place), the size and the
// modification time to the nanosecond (a file written in place).
#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace natalium {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what fstat() or stat() reported.
FileStamp StampOf(const struct stat& info);
// The stamp of the file at `path` now, following links; `exists` is false when nothing can be
// reached there.
FileStamp StampOf(const std::string& path);

} // namespace natalium
