#include "platform/DisplayProbe.h"

#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace natalium {

bool CanConnectX11(const std::string& display)
{
    if (display.empty())
        return false;
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    // The three calls of the X client library's connection interface, by their C signatures.
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool reachable = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        // Never null: a failed connection is an object that reports its error.
        void* connection = connect(display.c_str(), nullptr);
        reachable = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(library);
    return reachable;
}

bool CanConnectWayland(const std::string& display, const std::string& runtimeFolder)
{
    if (display.empty())
        return false;
    std::string path = display;
    if (path.front() != '/') {
        if (runtimeFolder.empty())
            return false;
        path = runtimeFolder + '/' + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reachable;
}

bool HasPlatformPlugin(const std::vector<std::string>& pluginFolders, const std::string& prefix)
{
    for (const std::string& folder : pluginFolders) {
        if (folder.empty())
            continue;
        DIR* platforms = ::opendir((folder + "/platforms").c_str());
        if (platforms == nullptr)
            continue;
        bool found = false;
        while (const dirent* entry = ::readdir(platforms)) {
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
                found = true;
                break;
            }
        }
        ::closedir(platforms);
        if (found)
            return true;
    }
    return false;
}

} // namespace natalium
