#pragma once
// Whether two paths name the same file as far as writing goes. Names alone cannot tell: a link,
// a hard link, "..", a second mount of the same folder all reach one file under another name.
// So symbolic links are followed to the end and the file is known by its device and inode; a
// file that is not there yet (a link to a name that does not exist) is known by the device and
// inode of the folder it would be made in and its name there.
#include <string>
#include <sys/types.h>

namespace natalium {

// Where a write to a path lands once every symbolic link on the way is followed.
struct FileLanding {
    bool exists = false; // a file (of any kind) is there; `device` and `inode` are its own
    dev_t device = 0;
    ino_t inode = 0;
    std::string folder;        // the folder it is in, or would be made in
    bool folderExists = false; // that folder is there
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::string name; // its name in that folder, after the links
};

FileLanding LandingOf(const std::string& path);

// True when writes to `a` and `b` reach the same file: the same device and inode when it
// exists, else the same folder and the same name.
bool SameLanding(const FileLanding& a, const FileLanding& b);
bool SameFile(const std::string& a, const std::string& b);

// True when `landing` lies directly in `folder` (folders compared by device and inode).
bool LandsIn(const FileLanding& landing, const std::string& folder);

// True when a regular file directly in `folder` (links not followed) has the device and inode
// of `landing`: one is a hard link of the other.
bool SharesInodeWithFileIn(const FileLanding& landing, const std::string& folder);

} // namespace natalium
