#pragma once
// The kernel locks (flock on a file) that keep Natalium's runs apart. A lock ends with its holder
// however that ends, so a killed process leaves nothing that blocks the next start.
//
// Two locks use this class. The instance lock in the per-user runtime folder makes one window
// per user; a command-line import holds it too, so that a window started meanwhile waits for
// the import instead of reading a list about to change. The list's lock ("Natalium.lock" in the
// data folder) makes one writer of the list whatever the environment: runs with different
// runtime folders (a cron job and the desktop session) share only the data folder, so only a
// lock that lives there keeps them apart. Every save holds it from the check that the file did
// not change to the end of the write, and an import from its read to its save.
#include <string>
#include <string_view>

namespace natalium {

// The per-user folder for the lock (and the window's socket): $XDG_RUNTIME_DIR when that is an
// existing folder, else a folder of our own in the temporary folder ($TMPDIR or /tmp), made
// readable by this user alone. No "/" at the end.
std::string InstanceFolder();

// "<folder>/<name>.lock".
std::string InstanceLockPath(const std::string& folder, const std::string& name = "natalium");
// "<folder>/<name>.socket": where a window listens for later starts.
std::string InstanceSocketPath(const std::string& folder, const std::string& name = "natalium");
// Whether a program listens on the local socket at `path`: a window that is open, as against an
// import that holds the lock and listens nowhere. Connects and hangs up at once, which the window
// takes for no request.
bool SocketListens(const std::string& path);

class InstanceLock {
public:
    enum class Result {
        Taken,         // this process holds the lock until Release or its end
        HeldElsewhere, // another process holds it
        Unavailable,   // no lock can be had here (a folder we may not write, no flock); whoever
                       // asked goes on alone, as nothing can tell whether another runs
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Never waits.
    Result TryTake(const std::string& lockPath);
    // Waits up to `waitMilliseconds` for a holder to let go (an import or a save ends by
    // itself), then gives up with HeldElsewhere.
    Result Take(const std::string& lockPath, int waitMilliseconds);
    // Writes this process's id (the first line) and `role` (the second line: "window",
    // "import") into the lock file, so that a run that finds the lock taken knows what it waits
    // for. The file is never replaced, only rewritten in place.
    void WriteHolder(std::string_view role) const;
    void Release();
    bool Held() const { return fd_ >= 0; }

    // The role the holder of the lock at `lockPath` wrote; empty when none is written (a holder
    // that has only just taken it, or one of an older version, which wrote its id alone).
    static std::string HolderRole(const std::string& lockPath);

private:
    int fd_ = -1;
};

} // namespace natalium
