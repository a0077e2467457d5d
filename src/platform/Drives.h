#pragma once
// The drive a path lies on, as the backup windows present drives: its kind and its label.
#include <optional>
#include <string>

namespace natalium {

// Kind of the mounted file system holding `path`: "DRIVE_REMOVABLE", "DRIVE_FIXED",
// "DRIVE_REMOTE", "DRIVE_CDROM", "DRIVE_RAMDISK", or "" when the path does not exist.
std::string DriveTypeName(const std::string& path);

// Label of the file system holding `path`; "" when it has none; "Error " + code + " " + the
// system's message when the path cannot be examined.
std::string VolumeLabel(const std::string& path);

// Label of the file system on `device`, a block device or an image file, read from its own
// superblock; "" when it has none; nothing when the device cannot be read (for an ordinary
// user, the rule on internal and USB disks alike: VolumeLabel then asks udev).
std::optional<std::string> FileSystemLabel(const std::string& device);

} // namespace natalium
