/*
 * Gives the kind and the label of the drive a path lies on. DriveTypeName resolves the path, takes
 * the mount from the mount table with the longest mount point above it, and sorts that mount by
 * its file system type name; failing those lists, by the "removable" flag sysfs shows for its
 * block device. VolumeLabel maps the path's device number to a device node with libblkid and reads
 * the label from the superblock. Only when the node cannot be opened does it look for a
 * /dev/disk/by-label link to the same device and decode the link's name.
 */
#include "platform/Drives.h"

#include "platform/MountTable.h"
#include "platform/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include <blkid/blkid.h>
#include <sys/stat.h>

namespace natalium {

namespace fs = std::filesystem;

namespace {

// A copy of the mount table fields the callers use: the device's major and minor numbers, where it
// is mounted, and its file system type.
struct Mount {
    unsigned major = 0;
    unsigned minor = 0;
    std::string mountPoint;
    std::string type;
};

bool IsBelow(const std::string& path, const std::string& mountPoint)
{
    // The root needs its own case: for "/home" the general test would need a '/' after the first
    // character and would fail.
    if (mountPoint == "/")
        return true;
    // A prefix alone is not enough: "/home" holds "/home" and "/home/a" but not "/homes".
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The mount holding the (existing, absolute, resolved) path: the longest mount point above it;
// of mounts stacked on the same point, the last one is the visible one.
std::optional<Mount> MountOf(const std::string& resolvedPath)
{
    std::optional<Mount> best;
    for (const MountEntry& entry : ReadMountTable()) {
        if (!IsBelow(resolvedPath, entry.mountPoint))
            continue;
        // The ">=" lets a later entry of the same length replace an earlier one, so the table's
        // order decides which stacked mount is kept.
        if (!best || entry.mountPoint.size() >= best->mountPoint.size())
            best = Mount{entry.major, entry.minor, entry.mountPoint, entry.type};
    }
    return best;
}

// True only when the file's first byte is '1'; a file that is missing, unreadable or empty gives
// false.
bool ReadsOne(const fs::path& file)
{
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

// A partition has no "removable" flag of its own; its disk, one folder up in sysfs, has.
bool IsRemovableBlockDevice(unsigned major, unsigned minor)
{
    std::error_code ec;
    // The link resolves to the device's folder. For 8:1 that is a partition, whose parent folder
    // is its disk.
    const fs::path device =
        fs::canonical("/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor), ec);
    if (ec)
        return false;
    // A whole disk carries the flag in its own folder; only a partition sends the reading one
    // folder up.
    if (fs::exists(device / "removable", ec))
        return ReadsOne(device / "removable");
    return ReadsOne(device.parent_path() / "removable");
}

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), type) != names.end();
}

// The label udev read (with libblkid, as root) when the device appeared, kept as the name of a
// link in /dev/disk/by-label, with blanks and other unsafe bytes written as \xHH.
std::string UdevLabel(dev_t device)
{
    std::error_code ec;
    // A missing or unreadable folder, or an error while listing it, ends the loop quietly and
    // gives "".
    for (fs::directory_iterator it("/dev/disk/by-label", ec), end; !ec && it != end;
         it.increment(ec)) {
        struct stat link {};
        // stat follows the link to the device node, whose st_rdev must be the device asked about.
        if (::stat(it->path().c_str(), &link) != 0 || !S_ISBLK(link.st_mode) ||
            link.st_rdev != device)
            continue;
        const std::string name = it->path().filename().string();
        std::string label;
        for (std::size_t i = 0; i < name.size(); ++i) {
            // "My\x20Disk" becomes "My Disk". A backslash without 'x' and two hex digits after it
            // is kept as it stands.
            const bool escape = name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
                                HexDigitValue(name[i + 2]) >= 0 && HexDigitValue(name[i + 3]) >= 0;
            if (escape) {
                label +=
                    static_cast<char>(HexDigitValue(name[i + 2]) * 16 + HexDigitValue(name[i + 3]));
                i += 3;
            } else {
                label += name[i];
            }
        }
        // The first link leading to the device gives the label.
        return label;
    }
    return "";
}

} // namespace

std::string DriveTypeName(const std::string& path)
{
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    // A path that does not exist or cannot be resolved gives "".
    if (ec)
        return "";
    const auto mount = MountOf(resolved.string());
    if (!mount)
        return "";
    const std::string& type = mount->type;
    // Network types are tested first, then optical and RAM types. Anything left is removable or
    // fixed, and it is fixed also when sysfs cannot tell.
    if (IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs", "ceph",
                       "fuse.rclone", "davfs", "fuse.davfs2", "fuse.glusterfs"}))
        return "DRIVE_REMOTE";
    if (IsOneOf(type, {"iso9660", "udf"}))
        return "DRIVE_CDROM";
    if (IsOneOf(type, {"tmpfs", "ramfs"}))
        return "DRIVE_RAMDISK";
    if (IsRemovableBlockDevice(mount->major, mount->minor))
        return "DRIVE_REMOVABLE";
    return "DRIVE_FIXED";
}

std::optional<std::string> FileSystemLabel(const std::string& device)
{
    // The probe is freed on every return. A null probe, when the device cannot be opened, gives
    // nothing rather than "".
    const std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(device.c_str()), &blkid_free_probe);
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    // Any nonzero result, such as no file system found or an ambiguous one, counts as a device
    // with no label.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::string();
    const char* label = nullptr;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, nullptr) != 0 || label == nullptr)
        return std::string();
    return std::string(label);
}

std::string VolumeLabel(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // errno is kept before the message is built, e.g. "Error 2 No such file or directory".
        const int code = errno;
        return "Error " + std::to_string(code) + " " + std::generic_category().message(code);
    }
    // libblkid hands back a malloc'd name, so it is released with free.
    const std::unique_ptr<char, decltype(&std::free)> device(blkid_devno_to_devname(info.st_dev),
                                                             &std::free);
    if (!device)
        return ""; // no block device below it: tmpfs, a network share, a FUSE file system
    // Only a device that could not be read at all goes on to the udev label; an empty label found
    // in the superblock is returned as "".
    if (const auto label = FileSystemLabel(device.get()))
        return *label;
    return UdevLabel(info.st_dev);
}

} // namespace natalium
