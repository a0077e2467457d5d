#pragma once
// The DAV tests' own servers, real ones: Radicale (Debian's python3-radicale, started as
// `/usr/bin/python3 -m radicale` with a configuration of its own and a password file made here)
// and Xandikos (Debian's xandikos, without log-in), on a free port of 127.0.0.1, their data in a
// folder of the test. Started by the constructor, stopped by the destructor; Kill() stops one
// at once (as a crash would) and Start() brings it back on the same port with the same data.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace natalium::test {

enum class DavServerKind { Radicale, Xandikos };

inline const char* DavServerName(DavServerKind kind)
{
    return kind == DavServerKind::Radicale ? "Radicale" : "Xandikos";
}

// A port of 127.0.0.1 that nothing listens on now.
inline int FreeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socket);
    return port;
}

inline bool Accepts(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return connected;
}

class DavTestServer {
public:
    // Radicale's users; Xandikos has no log-in and takes any.
    static constexpr const char* kUser = "alice";
    static constexpr const char* kPassword = "wonderland-7";
    static constexpr const char* kOtherUser = "bob";
    static constexpr const char* kOtherPassword = "builder-3";

    DavTestServer(DavServerKind kind, std::string folder) : kind_(kind), folder_(std::move(folder))
    {
        // Another test may take the free port between the look and the server's bind: the
        // server then ends at once, and another port is tried.
        for (int attempt = 0; attempt < 3 && !Running(); ++attempt) {
            port_ = FreeLoopbackPort();
            Start();
        }
    }

    ~DavTestServer() { Stop(SIGTERM); }

    DavTestServer(const DavTestServer&) = delete;
    DavTestServer& operator=(const DavTestServer&) = delete;

    // Starts the server (again) and waits until it accepts connections.
    bool Start()
    {
        if (pid_ != -1)
            return true;
        if (kind_ == DavServerKind::Radicale) {
            std::ofstream(folder_ + "/users") << kUser << ':' << kPassword << '\n'
                                              << kOtherUser << ':' << kOtherPassword << '\n';
            std::ofstream(folder_ + "/radicale.conf")
                << "[server]\nhosts = 127.0.0.1:" << port_ << "\n"
                << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << folder_ << "/users\n"
                << "htpasswd_encryption = plain\ndelay = 0\n"
                << "[storage]\nfilesystem_folder = " << folder_ << "/collections\n"
                << "[rights]\ntype = owner_only\n"
                << "[web]\ntype = none\n"
                << "[logging]\nlevel = warning\n";
        }
        std::vector<std::string> arguments;
        if (kind_ == DavServerKind::Radicale)
            arguments = {"/usr/bin/python3", "-m", "radicale", "--config",
                         folder_ + "/radicale.conf"};
        else
            arguments = {"/usr/bin/xandikos",
                         "--defaults",
                         "-d",
                         folder_ + "/xandikos",
                         "-l",
                         "127.0.0.1",
                         "-p",
                         std::to_string(port_),
                         "--current-user-principal",
                         std::string("/") + kUser + "/"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::string log = folder_ + "/server.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ != -1 && std::chrono::steady_clock::now() < deadline) {
            if (Accepts(port_))
                return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1; // it ended at once: the log says why
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Stop(SIGKILL);
        return false;
    }

    // Ends the server at once, as a crash or a power cut would (SIGKILL), or as a shutdown of
    // the machine does (SIGTERM).
    void Kill(int signal = SIGKILL) { Stop(signal); }

    bool Running() const { return pid_ != -1; }
    int Port() const { return port_; }
    DavServerKind Kind() const { return kind_; }
    // "http://127.0.0.1:<port>/" + path
    std::string Url(const std::string& path = {}) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }
    // Where the user's collections are: Radicale makes them at the top of the user's home,
    // Xandikos in the folders of its defaults.
    std::string AddressBookHome() const
    {
        return kind_ == DavServerKind::Radicale ? Url(std::string(kUser) + "/")
                                                : Url(std::string(kUser) + "/contacts/");
    }
    std::string CalendarHome() const
    {
        return kind_ == DavServerKind::Radicale ? Url(std::string(kUser) + "/")
                                                : Url(std::string(kUser) + "/calendars/");
    }
    std::string Log() const
    {
        std::ifstream in(folder_ + "/server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    void Stop(int signal)
    {
        if (pid_ == -1)
            return;
        kill(pid_, signal);
        int status = 0;
        while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
        }
        pid_ = -1;
    }

    DavServerKind kind_;
    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// A server that takes every connection and never answers, as one that hangs would: a socket of
// 127.0.0.1 that listens and is never read (the system completes the connections on its own).
class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd_, 64) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = {}) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace natalium::test
