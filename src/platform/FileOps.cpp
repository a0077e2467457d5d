#include "platform/FileOps.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

// Creates the missing folders of `folder`, owner only; an existing one is left as it is.
// Returns the reason the last folder that could not be made failed (0 when none failed).
int CreateFolders(const std::string& folder)
{
    int failure = 0;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            failure = errno;
        if (slash == std::string::npos)
            return failure;
    }
}

} // namespace

bool ForceFolder(const std::string& path)
{
    CreateFolders(path);
    if (::chdir(path.c_str()) != 0)
        return false;
    // The folder entered must be the one asked for, also when the path runs through links.
    struct stat here {
    }, wanted{};
    return ::stat(".", &here) == 0 && ::stat(path.c_str(), &wanted) == 0 &&
           here.st_dev == wanted.st_dev && here.st_ino == wanted.st_ino;
}

bool CreatePrivateFolders(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const int failure = CreateFolders(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    errno = failure != 0 ? failure : ENOTDIR;
    return false;
}

std::uint64_t FileSizeOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

void DeleteFileAt(const std::string& path)
{
    ::unlink(path.c_str());
}

} // namespace natalium
