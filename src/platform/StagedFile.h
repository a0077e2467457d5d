#pragma once
// A file received piece by piece that appears under its own name only when it is complete:
// the pieces go into a hidden temporary file beside the target, which is flushed to disk and
// renamed over the target on Commit. Until then the target is untouched, and a staged file
// that is dropped (or destroyed uncommitted) leaves nothing behind.
#include <string>
#include <string_view>

namespace natalium {

class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file in the target's folder (which must exist). The finished file
    // gets `mode`. False with the reason in `error` when it cannot be created.
    bool Open(const std::string& targetPath, std::string& error, unsigned mode = 0644);
    bool Write(std::string_view block, std::string& error);
    // Flushes, closes and renames the temporary file over the target.
    bool Commit(std::string& error);
    // Removes the temporary file; the target stays as it was.
    void Drop();

    const std::string& TemporaryPath() const { return temporaryPath_; }

private:
    std::string targetPath_;
    std::string temporaryPath_;
    int fd_ = -1;
    unsigned mode_ = 0644;
};

} // namespace natalium
