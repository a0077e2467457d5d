#pragma once
// The update check: a ping of the update server, the version list fetched in a worker thread,
// the verdict, the installer download into the Downloads folder and the installer start. The
// update window and `natalium --check-update` both drive it; it holds the state the window
// shows (the verdict and the install mode).
#include "core/integration/update/VersionList.h"
#include "platform/HttpsClient.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace natalium {

class ConfigStore;

// The agent name the requests carry.
std::string UpdateAgentName();

// How long the check waits for the server. A server that answers slowly or not at all must not
// hold the check for longer than the list deadline, nor a download that crawls.
struct UpdateLimits {
    int listMilliseconds = 30000;              // the whole fetch of the version list
    long downloadMinimumBytesPerSecond = 1024; // averaged over downloadSlowSeconds
    long downloadSlowSeconds = 30;
};

// Everything the check needs to know about the program and the user.
struct UpdateEnvironment {
    std::string serverBase;      // https://..., ends in "/"
    std::string productName;     // "Natalium"
    std::string versionText;     // "version 2.34a" or "versie 2.34a"
    std::string languageCode;    // "ENU" or "NLD"
    std::string programFolder;   // ends in "/"
    std::string downloadsFolder; // ends in "/"
    std::string namePrefix;      // the maker's two-letter name prefix
    UpdateLimits limits;
};

// The environment of this program: the server from the settings, the version text of
// `languageCode`, the user's Downloads folder, the name prefix from the shipped Maker.ini.
UpdateEnvironment UpdateEnvironmentFor(const ConfigStore& store, const std::string& programFolder,
                                       const std::string& languageCode);

// Pings `host` once (`ping -c 1 -W 5 host`, no shell) and returns the reply time in whole
// milliseconds (> 0), or a value <= 0 when it failed: -1 when ping could not be run or the host
// name is unfit to be passed on, -2 without a reply, 0 when the reply's time cannot be read.
// `idle` is called about every 10 ms while ping runs; ping is given at most
// `limitMilliseconds`.
int PingUpdateServer(const std::string& host, const std::function<void()>& idle = {},
                     int limitMilliseconds = 30000);

// One reading of the version list.
struct ListAttempt {
    std::string text;     // what was received (at most kMaxVersionListBytes + 1 bytes)
    long status = 0;      // the HTTP status; 400 or more is an error page
    bool refused = false; // the address is not an https:// address
    HttpsProblem problem = HttpsProblem::None;
};
inline constexpr std::size_t kMaxVersionListBytes = 1024 * 1024;

// The version list from `attempt`: up to two attempts, the second only when the first received
// nothing without a reason to expect the same again. Returns "1" when nothing was received,
// "2" for an error status, a text of exactly "Default.htm", shorter than 50 characters or
// longer than kMaxVersionListBytes, and for a failed transfer the code of its reason: "6" an
// untrusted certificate, "7" a certificate for another name, "8" an address that is not
// https://, "9" no answer in time. Else the whole text.
std::string FetchVersionList(const std::function<ListAttempt()>& attempt);

// The same, reading `listAddress` over HTTPS, both attempts together within
// `limitMilliseconds`; a transfer ends soon after `stop` becomes true.
std::string FetchVersionList(const std::string& listAddress, int limitMilliseconds = 30000,
                             const std::atomic<bool>* stop = nullptr);

// What the check uses of the outside world; tests replace parts of it.
struct UpdateServices {
    // PingUpdateServer of the server's host; asked in the worker thread, after a fetch that
    // brought nothing, to tell a host that is down from a server that does not answer.
    std::function<int()> ping;
    std::function<std::string()> fetch; // FetchVersionList; runs in a worker thread
    std::function<void()> idle;         // keeps the windows responsive while waiting
    std::function<bool()> keepGoing;    // asked while waiting; false stops the check
    // The check gives up this long after it began, whatever the worker is doing; 0 for never.
    int deadlineMilliseconds = 0;
    // Set when the check stops or gives up, so that the worker's transfer ends as well.
    std::shared_ptr<std::atomic<bool>> stop;
};

enum class DownloadOutcome { Done, Failed, Cancelled };

class UpdateCheck {
public:
    explicit UpdateCheck(UpdateEnvironment environment);

    const UpdateEnvironment& Environment() const { return environment_; }
    std::string ServerHost() const;
    std::string ListAddress() const { return environment_.serverBase + "versions.dat"; }

    // The real ping and fetch for this environment, within its list deadline.
    UpdateServices Services(std::function<void()> idle = {},
                            std::function<bool()> keepGoing = {}) const;

    // Runs a new check: the install mode becomes false, the worker thread fetches the list, and
    // the list is judged. Many networks block ping while HTTPS works, so the ping only tells
    // "5" from "1" when nothing came back. A check the user stopped gives kCheckCancelled; one
    // that outlasts the deadline kNoAnswerInTime. Returns the result code.
    int EvaluateVersionList(const UpdateServices& services);

    int Code() const { return verdict_.code; }
    const VersionListVerdict& Verdict() const { return verdict_; }
    bool InstallMode() const { return installMode_; }

    // The lines the update window shows under its empty first line, and the command line
    // prints, for the current result (none for a check the user stopped).
    std::vector<std::string> ResultLines() const;

    // The download address of the advised installer.
    std::string DownloadAddress() const { return environment_.serverBase + verdict_.downloadName; }
    std::string DownloadPath() const
    {
        return environment_.downloadsFolder + verdict_.downloadName;
    }

    // Downloads the advised installer into the Downloads folder. It is received into a hidden
    // temporary file there and renamed into place only when complete; it is refused when it
    // grows beyond twice the announced size (and 512 MiB in any case) or when its SHA-256
    // differs from the list's, and when less than 2 KiB arrive. `progress` gets the running
    // count (KiB of the blocks received) after every block; `keepGoing` is asked regularly and
    // stops the download when false. A download that arrives more slowly than the limits allow
    // fails. Nothing is left behind when it fails. After success the
    // install mode is on and the older installer (this version's) is removed.
    DownloadOutcome DownloadInstaller(const std::function<void(std::uint64_t count)>& progress,
                                      const std::function<bool()>& keepGoing, std::string& error);

    // The lines shown after a successful download.
    std::vector<std::string> DownloadedLines() const;

    // The installer's name for the messages: the download name up to its first ".", without
    // digits, its first letter upper-cased (after the maker's name prefix when it starts so).
    std::string InstallerDisplayName() const;

    struct InstallerHooks {
        std::function<void(const std::string& line)> addLine;
        // Opens the downloaded file with the desktop's application for its type; false when it
        // cannot be started.
        std::function<bool(const std::string& path)> open;
        std::function<void(int milliseconds)> wait;               // while the windows repaint
        std::function<int(const std::string& path)> endCompanion; // ends the companion program
        std::function<void()> endProgram;
    };
    // Starts the downloaded installer. When it cannot be started, says so and returns false;
    // otherwise ends the companion program and the program itself.
    bool StartInstaller(const InstallerHooks& hooks) const;

    // The path of the companion program whose processes are ended before the installer runs.
    std::string CompanionPath() const;

private:
    UpdateEnvironment environment_;
    VersionListVerdict verdict_;
    bool installMode_ = false;
};

// Opens `path` with the desktop's application for its type (xdg-open, no shell); false when
// that could not be started or reported a failure at once.
bool OpenWithDesktop(const std::string& path, const std::function<void()>& idle = {});

} // namespace natalium
