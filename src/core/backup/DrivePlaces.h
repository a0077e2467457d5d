#pragma once
// The "drives" of the folder browser: the places a user keeps files. The root file system, the
// home folder and every real file system mounted under /media, /run/media or /mnt; a removable
// one carries its label, as a drive letter carried its volume label.
#include "platform/MountTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

struct DrivePlace {
    std::string root; // the folder the browser's tree starts at, ending in "/"
    std::string text; // the drive list's entry
};

// The roots of the places among `mounts`: "/" first, then the home folder, then the mounted file
// systems of removable and extra disks in name order. Pseudo file systems are left out.
std::vector<std::string> UserPlaceRoots(const std::vector<MountEntry>& mounts,
                                        const std::string& homeFolder);

// The drive list's entry of a place: its root, followed by " [label]" (label in lower case)
// when the place is removable and its label could be read.
std::string DrivePlaceText(const std::string& root, std::string_view driveType,
                           std::string_view volumeLabel);

// The place whose root holds `path` and is the longest such root; 0 (the root file system)
// when none does.
std::size_t PlaceHolding(const std::vector<DrivePlace>& places, const std::string& path);

// The places of this system, with their labels read.
std::vector<DrivePlace> UserDrivePlaces();

} // namespace natalium
