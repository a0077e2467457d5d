#pragma once
// Reading a file that the user, another program or a restore may have made any size: the file is
// opened without waiting (a FIFO in its place cannot hold the program up), only a regular file is
// read, and one larger than the reader's limit is refused before a byte of it is read. Reading
// stops at the limit as well, should the file grow meanwhile.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace natalium {

inline constexpr std::uint64_t kMebibyte = 1024 * 1024;

// A size limit as the user reads it: "64 MiB", or the exact number of bytes below one MiB.
std::string SizeLimitText(std::uint64_t bytes);

class BoundedFile {
public:
    enum class Status {
        Opened,     // a regular file within the limit, open for reading
        OpenFailed, // open() failed; Error() tells why (ENOENT: nothing there)
        NotRegular, // a folder, FIFO, device or socket; Info() tells which
        TooLarge,   // a regular file larger than the limit; Info() holds its size
        ReadFailed, // a read failed part way; Error() tells why
    };

    BoundedFile(const std::string& path, std::uint64_t sizeLimit);
    // A file read before, whose bytes the caller still holds (and keeps until this one is
    // gone), with what stat() says of it now: read as if opened again, without opening it.
    BoundedFile(std::string_view heldBytes, const struct stat& info, std::uint64_t sizeLimit);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    Status GetStatus() const { return status_; }
    int Error() const { return error_; }
    // The file as fstat() saw it when it was opened (valid unless OpenFailed).
    const struct stat& Info() const { return info_; }
    std::uint64_t SizeLimit() const { return limit_; }

    // The whole file. False (status TooLarge or ReadFailed) when it could not be read within the
    // limit; `bytes` then holds what was read.
    bool ReadAll(std::string& bytes);

    // Calls `line` for every line of the file from its start, split at CR LF, LF or CR as
    // SplitLines does, reading block by block: memory holds one block and the longest line,
    // whatever the file's size. May be called again to read the file once more (also after a
    // failed read). False (status TooLarge or ReadFailed) when reading stopped early; the lines
    // before were delivered.
    bool ForEachLine(const std::function<void(std::string_view)>& line);

    // From now on every read from the start puts the file's bytes in `bytes` as well, so that a
    // caller may read the same file again later without opening it.
    void KeepBytes(std::string* bytes) { keep_ = bytes; }

private:
    bool Rewind();
    // Reads the file from its start block by block, within the limit.
    bool ForEachBlock(const std::function<void(std::string_view)>& block);

    int fd_ = -1;
    Status status_ = Status::OpenFailed;
    int error_ = 0;
    struct stat info_ {};
    std::uint64_t limit_ = 0;
    std::string_view held_;
    bool fromHeld_ = false;
    std::string* keep_ = nullptr;
};

} // namespace natalium
