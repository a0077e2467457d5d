/*
 * Resolves a path by following symbolic links one hop at a time, then records the device and inode
 * of the final file and of the folder it lies in. Those records are compared with each other,
 * checked against a folder, or searched for among a folder's regular files; a landing that does
 * not exist is known by its folder and name.
 */
#include "platform/SameFile.h"

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace natalium {

namespace {

// The kernel gives up after 40 links in a row; so do we.
constexpr int kMaxLinks = 40;

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a" the folder is "/", for "a" it is ".", and for "x/y/z" it is "x/y".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool LinkTarget(const std::string& path, std::string& target)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0)
        return false;
    target.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

} // namespace

FileLanding LandingOf(const std::string& path)
{
    std::string current = path;
    // Trailing slashes name the same thing as the name before them.
    while (current.size() > 1 && current.back() == '/')
        current.pop_back();
    struct stat info {};
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::string target;
        // The loop stops at the first name that is not a link, at a link that is dangling or
        // cannot be read, or after kMaxLinks hops.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) ||
            !LinkTarget(current, target) || target.empty())
            break;
        // A relative target is read against the link's own folder: link "/a/b" pointing to "../c"
        // becomes "/a/../c", left for stat to resolve.
        current = target.front() == '/' ? target : FolderPart(current) + "/" + target;
    }
    FileLanding landing;
    if (::stat(current.c_str(), &info) == 0) {
        landing.exists = true;
        landing.device = info.st_dev;
        landing.inode = info.st_ino;
    }
    landing.folder = FolderPart(current);
    landing.name = NamePart(current);
    // The folder is read with stat, so links of its own are followed, and it must be a directory.
    if (::stat(landing.folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        landing.folderExists = true;
        landing.folderDevice = info.st_dev;
        landing.folderInode = info.st_ino;
    }
    return landing;
}

bool SameLanding(const FileLanding& a, const FileLanding& b)
{
    // Once either side exists, both must exist with equal device and inode; a missing file never
    // equals an existing one.
    if (a.exists || b.exists)
        return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
    return a.folderExists && b.folderExists && a.folderDevice == b.folderDevice &&
           a.folderInode == b.folderInode && a.name == b.name;
}

bool SameFile(const std::string& a, const std::string& b)
{
    return SameLanding(LandingOf(a), LandingOf(b));
}

bool LandsIn(const FileLanding& landing, const std::string& folder)
{
    struct stat wanted {};
    return landing.folderExists && !folder.empty() && ::stat(folder.c_str(), &wanted) == 0 &&
           wanted.st_dev == landing.folderDevice && wanted.st_ino == landing.folderInode;
}

bool SharesInodeWithFileIn(const FileLanding& landing, const std::string& folder)
{
    if (!landing.exists || folder.empty())
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that cannot be listed or a failed step ends the search with false rather than an
    // exception, since every call takes error.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_dev == landing.device && info.st_ino == landing.inode)
            return true;
    }
    return false;
}

} // namespace natalium
