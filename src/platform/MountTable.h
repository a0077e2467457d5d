#pragma once
// The mounted file systems as the kernel lists them in /proc/self/mountinfo.
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct MountEntry {
    std::string mountPoint; // absolute, without a final "/" (except the root itself)
    std::string type;       // file system type, for example "ext4" or "vfat"
    unsigned major = 0;     // the device, as "major:minor" in the table
    unsigned minor = 0;
};

// The entries of a mountinfo text, in the kernel's order; lines that cannot be read are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The current process's mount table; empty when it cannot be read.
std::vector<MountEntry> ReadMountTable();

} // namespace natalium
