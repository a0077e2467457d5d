#pragma once
// The per-user lock that makes one Natalium the writer of the birthday list. The window holds it
// for as long as it runs; a command-line import holds it while it reads, merges and saves, so
// neither overwrites what the other saved. It is a kernel lock (flock) on a file: it ends with
// its holder however that ends, so a killed process leaves nothing that blocks the next start.
#include <string>

namespace natalium {

// The per-user folder for the lock (and the window's socket): $XDG_RUNTIME_DIR when that is an
// existing folder, else a folder of our own in the temporary folder ($TMPDIR or /tmp), made
// readable by this user alone. No "/" at the end.
std::string InstanceFolder();

// "<folder>/<name>.lock".
std::string InstanceLockPath(const std::string& folder, const std::string& name = "natalium");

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
    // Writes this process's id into the lock file, for whoever looks; nothing depends on it.
    void WriteProcessId() const;
    void Release();

private:
    int fd_ = -1;
};

} // namespace natalium
