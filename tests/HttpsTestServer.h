#pragma once
// The update tests' own HTTPS server: tests/data/update/https_server.py on a free port of
// 127.0.0.1, with a certificate made by openssl for this test. Started by the constructor,
// stopped by the destructor (and by itself when the test process goes away).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace natalium::test {

class HttpsTestServer {
public:
    // Serves `root`; the certificate (for `hostName`) is made in `certificateFolder` unless one
    // is there. Requests are logged to `logFile` when given.
    HttpsTestServer(const std::string& root, const std::string& certificateFolder,
                    const std::string& hostName = "127.0.0.1", const std::string& logFile = {})
        : certificate_(certificateFolder + "/cert.pem")
    {
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> arguments = {
            "python3", NATALIUM_TEST_DATA "/update/https_server.py",
            root,      certificateFolder,
            "--name",  hostName};
        if (!logFile.empty()) {
            arguments.push_back("--log");
            arguments.push_back(logFile);
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        // The first line says where it listens; making the certificate takes a moment.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ != -1 && line.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd pending{output[0], POLLIN, 0};
            if (poll(&pending, 1, 100) <= 0)
                continue;
            char c;
            if (read(output[0], &c, 1) != 1)
                break;
            line += c;
        }
        close(output[0]);
        if (line.rfind("PORT ", 0) == 0)
            port_ = std::stoi(line.substr(5));
    }

    ~HttpsTestServer()
    {
        if (pid_ != -1) {
            kill(pid_, SIGTERM);
            int status = 0;
            while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
            }
        }
    }

    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>/" + path
    std::string Address(const std::string& path = {}) const
    {
        return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }
    // The certificate the server shows; trust it through SSL_CERT_FILE.
    const std::string& CertificateFile() const { return certificate_; }

private:
    std::string certificate_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace natalium::test
