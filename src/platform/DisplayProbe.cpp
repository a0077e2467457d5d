#include "platform/DisplayProbe.h"

#include "platform/Descriptor.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace natalium {
namespace {

using Clock = std::chrono::steady_clock;

// Waits until `fd` is readable or `deadline` has passed; false on the latter.
bool ReadableBefore(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The X client library's connection interface, by the C signatures of its calls.
struct XcbCalls {
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    using GetSetup = const void* (*)(void*);
    using RootsLength = int (*)(const void*);
    Connect connect = nullptr;
    HasError hasError = nullptr;
    Disconnect disconnect = nullptr;
    GetSetup getSetup = nullptr;
    RootsLength rootsLength = nullptr;
};

// Connects and checks the screen; may wait for good on a server that never answers, so it
// runs in a child process of its own.
bool ReachesScreen(const XcbCalls& xcb, const std::string& display)
{
    int screen = 0;
    // Never null: a failed connection is an object that reports its error.
    void* connection = xcb.connect(display.c_str(), &screen);
    bool reachable = xcb.hasError(connection) == 0;
    // A screen the server does not have ends Qt's start-up as surely as no server.
    if (reachable) {
        const void* setup = xcb.getSetup(connection);
        reachable = setup != nullptr && screen >= 0 && screen < xcb.rootsLength(setup);
    }
    xcb.disconnect(connection);
    return reachable;
}

} // namespace

bool CanConnectX11(const std::string& display, int limitMs)
{
    if (display.empty())
        return false;
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    XcbCalls xcb;
    xcb.connect = reinterpret_cast<XcbCalls::Connect>(dlsym(library, "xcb_connect"));
    xcb.hasError = reinterpret_cast<XcbCalls::HasError>(dlsym(library, "xcb_connection_has_error"));
    xcb.disconnect = reinterpret_cast<XcbCalls::Disconnect>(dlsym(library, "xcb_disconnect"));
    xcb.getSetup = reinterpret_cast<XcbCalls::GetSetup>(dlsym(library, "xcb_get_setup"));
    xcb.rootsLength =
        reinterpret_cast<XcbCalls::RootsLength>(dlsym(library, "xcb_setup_roots_length"));
    bool reachable = false;
    int answer[2];
    if (xcb.connect != nullptr && xcb.hasError != nullptr && xcb.disconnect != nullptr &&
        xcb.getSetup != nullptr && xcb.rootsLength != nullptr && ::pipe2(answer, O_CLOEXEC) == 0) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        Descriptor reading(answer[0]);
        Descriptor writing(answer[1]);
        // The library has no time limit of its own for a server that takes the connection but
        // never sends its greeting: a child asks, and is given up on after the limit.
        const pid_t child = ::fork();
        if (child == 0) {
            reading.reset(-1);
            const char result = ReachesScreen(xcb, display) ? '1' : '0';
            const ssize_t written = ::write(writing.get(), &result, 1);
            ::_exit(written == 1 ? 0 : 1);
        }
        writing.reset(-1);
        if (child > 0) {
            char result = '0';
            if (ReadableBefore(reading.get(), deadline) && ::read(reading.get(), &result, 1) == 1)
                reachable = result == '1';
            ::kill(child, SIGKILL);
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
            }
        } else {
            // No process to spare: asked here, without the bound, rather than not at all.
            reachable = ReachesScreen(xcb, display);
        }
    }
    dlclose(library);
    return reachable;
}

bool CanConnectWayland(const std::string& display, const std::string& runtimeFolder, int limitMs)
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
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    // A listener whose queue is full refuses at once (EAGAIN) instead of making us wait.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    // A listener is not yet a compositor: one round trip of the protocol tells. The request is
    // wl_display.sync (object 1, request 0) with the new callback object 2; the compositor
    // answers with wl_callback.done (object 2, event 0). Each message starts with the object
    // and a word holding its size (upper half) and opcode (lower half), in the host's order.
    constexpr std::uint32_t kDisplayObject = 1;
    constexpr std::uint32_t kCallbackObject = 2;
    const std::uint32_t sync[3] = {kDisplayObject, 12U << 16, kCallbackObject};
    if (::send(socket.get(), sync, sizeof(sync), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(sizeof(sync)))
        return false;
    std::string received;
    for (;;) {
        // Whole messages first: the display's own events may come before the answer.
        while (received.size() >= 8) {
            std::uint32_t header[2];
            std::memcpy(header, received.data(), sizeof(header));
            const std::size_t size = header[1] >> 16;
            if (size < 8)
                return false; // not the protocol
            if (received.size() < size)
                break;
            const std::uint32_t opcode = header[1] & 0xffffU;
            if (header[0] == kCallbackObject && opcode == 0)
                return true;
            if (header[0] == kDisplayObject && opcode == 0)
                return false; // wl_display.error
            received.erase(0, size);
        }
        if (!ReadableBefore(socket.get(), deadline))
            return false;
        char buffer[512];
        const ssize_t count = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        if (count == 0)
            return false;
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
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
