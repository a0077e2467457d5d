#pragma once
// A file on its way to its place. Where the file system allows it, the file has no name at all
// (O_TMPFILE) until the last moment, so a writer killed before then leaves nothing behind; the
// name it then gets for the final rename, or the name it has from the start where unnamed files
// are not supported (vfat, exFAT, NFS), is a temporary one: "." + the target's name + "." + six
// letters or digits, in the target's folder.
//
// The writer holds an exclusive flock on the file for as long as it works with it. The kernel
// drops that lock when the writer ends, however it ends, so a temporary file that nobody holds
// is a leftover of a writer that is gone, whatever its age (RemoveStaleTemporaries).
#include <string>

namespace natalium {

// The folder of `path` without a trailing slash ("." for a bare name, "/" at the top), and the
// name after its last slash.
std::string PathFolder(const std::string& path);
std::string PathName(const std::string& path);

// A fresh temporary name for `target`: "." + its name + "." + six letters or digits, in its
// folder.
std::string TemporaryNameFor(const std::string& target);

class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile(); // Discard

    // A new, empty file (mode 0600) for `target`, in its folder, open for reading and writing.
    // False with errno set when it cannot be made.
    bool Create(const std::string& target);

    // A second, temporary name for the existing file `source`, beside `target`, held like a new
    // file. False with errno set when the file cannot be held (another writer holds it, or the
    // file system has no locks) or linked there; the caller then copies instead.
    bool Share(const std::string& source, const std::string& target);

    int Descriptor() const { return fd_; }
    // The temporary name; empty while the file has none.
    const std::string& Path() const { return path_; }

    // Gives an unnamed file its temporary name (nothing to do for a named one). False with errno
    // set on failure.
    bool Name();

    // Puts the file at `destination`: renamed over whatever file stands there, or, with
    // `failIfExists`, only when nothing at all stands there (then an unnamed file goes straight
    // to its place and never has a temporary name). Afterwards the scratch file is done: closed,
    // with nothing left to remove. False with errno set on failure; the file is then still held.
    bool MoveTo(const std::string& destination, bool failIfExists);

    // Removes the temporary name, if any, and lets the file go.
    void Discard();

private:
    int fd_ = -1;
    std::string path_;   // the temporary name, when there is one
    std::string target_; // whose temporary name it is
    void Close();
};

// Whether a writer still holds the file open at `fd` (see above): Held, Free, or Unknown where
// the file system offers no locks. Free leaves the lock taken by the caller until `fd` is
// closed, so no writer can take it up meanwhile.
enum class ScratchHold { Held, Free, Unknown };
ScratchHold ProbeScratchHold(int fd);

} // namespace natalium
