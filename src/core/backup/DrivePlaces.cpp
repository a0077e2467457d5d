/*
 * Builds the folder browser's drive list. UserPlaceRoots reduces the mount table to real file
 * systems below the user mount folders and puts "/" and the home folder first. DrivePlaceText
 * labels each root, and PlaceHolding finds the entry a path belongs to. UserDrivePlaces joins
 * these with the platform queries for mounts, drive type and volume label.
 */
#include "core/backup/DrivePlaces.h"

#include "platform/Drives.h"
#include "platform/SystemInfo.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>

namespace natalium {

namespace {

// Types are matched by exact name, so any type not in this list counts as a real file system.
bool IsPseudoFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 22> kPseudo = {
        "proc",       "sysfs",     "devtmpfs", "devpts",   "cgroup",      "cgroup2",
        "securityfs", "debugfs",   "tracefs",  "pstore",   "bpf",         "autofs",
        "mqueue",     "hugetlbfs", "configfs", "fusectl",  "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",      "ramfs",    "selinuxfs"};
    return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

bool IsBelowUserMountFolder(const std::string& mountPoint)
{
    // The mount point must lie strictly below the folder: "/media/usb" counts, while "/mnt" and
    // "/mnt/" do not.
    for (std::string_view folder : {"/media/", "/run/media/", "/mnt/"})
        if (mountPoint.size() > folder.size() && mountPoint.starts_with(folder))
            return true;
    return false;
}

bool Holds(const std::string& root, const std::string& path)
{
    // Both sides end in "/", so "/media/usb2" is not taken as held by "/media/usb/".
    return Slashed(path).starts_with(root);
}

} // namespace

std::vector<std::string> UserPlaceRoots(const std::vector<MountEntry>& mounts,
                                        const std::string& homeFolder)
{
    std::vector<std::string> extra;
    for (const MountEntry& mount : mounts) {
        if (IsPseudoFileSystem(mount.type) || !IsBelowUserMountFolder(mount.mountPoint))
            continue;
        extra.push_back(Slashed(mount.mountPoint));
    }
    // Sorting and removing duplicates lists a point that is mounted twice only once.
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());

    std::vector<std::string> roots{"/"};
    const std::string home = Slashed(homeFolder);
    if (home != "/")
        roots.push_back(home);
    // An extra root equal to "/" or to the home folder is skipped, so each root appears once.
    for (std::string& root : extra)
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(std::move(root));
    return roots;
}

std::string DrivePlaceText(const std::string& root, std::string_view driveType,
                           std::string_view volumeLabel)
{
    // A label query that failed answers "Error ..."; an empty label has nothing to show.
    if (driveType != "DRIVE_REMOVABLE" || volumeLabel.empty() ||
        LowerAscii(volumeLabel).find("error") != std::string::npos)
        return root;
    return root + " [" + LowerAscii(volumeLabel) + "]";
}

std::size_t PlaceHolding(const std::vector<DrivePlace>& places, const std::string& path)
{
    std::size_t best = 0;
    std::size_t bestLength = 0;
    // Only a strictly longer root wins, so among equal roots the first keeps the place. With "/",
    // "/home/user/" and "/media/usb/", the path "/home/user/docs" gives 1.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string& root = places[i].root;
        if (Holds(root, path) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

std::vector<DrivePlace> UserDrivePlaces()
{
    std::vector<DrivePlace> places;
    for (const std::string& root : UserPlaceRoots(ReadMountTable(), HomeFolder()))
        places.push_back({root, DrivePlaceText(root, DriveTypeName(root), VolumeLabel(root))});
    return places;
}

} // namespace natalium
