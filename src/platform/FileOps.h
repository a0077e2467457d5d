#pragma once
// Folders and files at their simplest: creating folders, a file's size, deleting a file. Writing
// files is platform/AtomicWrite.h, copying them platform/FileCopies.h, the drives they lie on
// platform/Drives.h.
#include <cstdint>
#include <string>

namespace natalium {

// Creates the folder with all missing parents (owner only) and makes it the current directory.
// True when the current directory is now that folder.
bool ForceFolder(const std::string& path);

// Creates the missing folders on the way to `folder`, including itself, each with mode 0700:
// what Natalium makes holds personal data or leads to it. Existing folders are left as they
// are. True when `folder` is a folder afterwards; otherwise false with errno set.
bool CreatePrivateFolders(const std::string& folder);

// Size in bytes; 0 when the file does not exist.
std::uint64_t FileSizeOf(const std::string& path);

// Deletes the file; a missing file or a failure passes silently.
void DeleteFileAt(const std::string& path);

} // namespace natalium
