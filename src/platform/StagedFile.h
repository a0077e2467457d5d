#pragma once
// A file received piece by piece that appears under its own name only when it is complete: the
// pieces go into a new file in the target's folder (a ScratchFile: unnamed where the file system
// allows it), which is flushed to disk and renamed over the target on Commit. Until then the
// target is untouched, and a staged file that is dropped (or destroyed uncommitted), or whose
// process is killed, leaves nothing behind that the next Open does not remove.
#include "platform/ScratchFile.h"

#include <string>
#include <string_view>

namespace natalium {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Removes the leftovers of earlier staged files for the same target, then creates the new
    // file in the target's folder (which must exist). The finished file gets `mode`. False with
    // the reason in `error` when it cannot be created.
    bool Open(const std::string& targetPath, std::string& error, unsigned mode = 0644);
    bool Write(std::string_view block, std::string& error);
    // Flushes the file and renames it over the target.
    bool Commit(std::string& error);
    // Removes the file; the target stays as it was.
    void Drop();

private:
    std::string targetPath_;
    ScratchFile file_;
    unsigned mode_ = 0644;
};

} // namespace natalium
