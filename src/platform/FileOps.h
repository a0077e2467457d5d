#pragma once
// File and folder operations the program leans on: folder creation, file sizes, the kind and
// label of the file system a path lies on, and copies that keep the modification time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// Creates the folder with all missing parents and makes it the current directory. True when the
// current directory is now that folder.
bool ForceFolder(const std::string& path);

// Size in bytes; 0 when the file does not exist.
std::uint64_t FileSizeOf(const std::string& path);

// Kind of the mounted file system holding `path`: "DRIVE_REMOVABLE", "DRIVE_FIXED",
// "DRIVE_REMOTE", "DRIVE_CDROM", "DRIVE_RAMDISK", or "" when the path does not exist.
std::string DriveTypeName(const std::string& path);

// Label of the file system holding `path`; "" when it has none; "Error " + code + " " + the
// system's message when the path cannot be examined.
std::string VolumeLabel(const std::string& path);

// Copies `source` to `target` with the source's modification time (whole seconds), creating the
// target's folder when missing. With `failIfExists` an existing target is left alone and the
// copy fails. The copy goes to a temporary file that is renamed into place, so a failed copy
// never leaves a partial target. On failure returns false with errno set to the reason, which is
// also stored in `errorCode` when given.
bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode = nullptr);

// Copies every "*.<extension>" file of `sourceFolder` (extension compared without regard to
// case) to `targetFolder` when the target copy is missing or more than 10 seconds older. When
// given, `log` gets one line per attempted copy (the source path, followed by
// " Not copied (error N)" when it failed) and `copied` every copied source path.
void CopyNewerFiles(const std::string& sourceFolder, const std::string& targetFolder,
                    std::string_view extension, std::vector<std::string>* copied,
                    std::vector<std::string>* log);

// Deletes the file; a missing file or a failure passes silently.
void DeleteFileAt(const std::string& path);

} // namespace natalium
