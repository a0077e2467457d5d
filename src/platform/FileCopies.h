#pragma once
// Copies of files that keep their modification time, one at a time or a folder's newer ones.
#include "platform/Descriptor.h"

#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace natalium {

// Copies `source` to `target` with the source's modification time (whole seconds) and mode,
// creating the target's folder when missing; a link at the target is replaced. With
// `failIfExists` an existing target is left alone and the copy fails. A WriteFileAtomically of a
// CopySource, so a failed copy never leaves a partial target. On failure returns false with errno
// set to the reason, which is also stored in `errorCode` when given.
bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode = nullptr);

// Copies every "*.<extension>" file of `sourceFolder` (extension compared without regard to
// case) to `targetFolder` when the target copy is missing or more than 10 seconds older. When
// given, `log` gets one line per attempted copy (the source path, followed by
// " Not copied (error N)" when it failed) and `copied` every copied source path.
void CopyNewerFiles(const std::string& sourceFolder, const std::string& targetFolder,
                    std::string_view extension, std::vector<std::string>* copied,
                    std::vector<std::string>* log);

// A file taken from a folder that others may have filled (a backup on a shared or removable
// drive), opened for reading only when its name is a regular file itself: a link there is not
// followed, as it could lead to any file this user may read, and a FIFO, device or socket is
// neither waited for nor read. The folders above the name are the user's choice and are
// followed.
class SourceFile {
public:
    enum class Status {
        Opened,     // a regular file, open for reading
        OpenFailed, // Error() tells why (ENOENT: nothing there)
        Link,       // a symbolic link stands at the name
        NotRegular, // a folder, FIFO, device or socket; Info() tells which
    };

    explicit SourceFile(const std::string& path);

    Status GetStatus() const { return status_; }
    int Error() const { return error_; }
    const struct stat& Info() const { return info_; } // valid when Opened or NotRegular
    int Fd() const { return fd_.get(); }
    // A path that opens this very file again, whatever has been put at its name since: the
    // descriptor's entry in /proc, or the name itself while it still is this file where /proc
    // cannot be read. Empty unless Opened.
    std::string ReopenPath() const;

private:
    std::string path_;
    Descriptor fd_;
    Status status_ = Status::OpenFailed;
    int error_ = 0;
    struct stat info_ {};
};

// Whether the open regular files `first` and `second` hold the same bytes (read from their
// starts, without moving their offsets). A read error counts as different.
bool SameContent(int first, int second);

} // namespace natalium
