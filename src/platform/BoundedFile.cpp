/*
 * Reads a file, or bytes already held in memory, in blocks while never passing more than a size
 * limit. The constructor records a status (OpenFailed, NotRegular, TooLarge or Opened) that every
 * later read checks through Rewind. ReadAll and ForEachLine build on ForEachBlock, which also
 * fills the string at keep_ when that is set. After a failed read the same object can be read
 * again from the start.
 */
#include "platform/BoundedFile.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace natalium {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

} // namespace

// An exact multiple of kMebibyte, of at least one, is given in MiB; anything else, zero included,
// is given in bytes.
std::string SizeLimitText(std::uint64_t bytes)
{
    if (bytes >= kMebibyte && bytes % kMebibyte == 0)
        return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

BoundedFile::BoundedFile(const std::string& path, std::uint64_t sizeLimit) : limit_(sizeLimit)
{
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO; such a file is then turned
    // away as NotRegular.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        status_ = Status::OpenFailed;
        return;
    }
    if (::fstat(fd_, &info_) != 0) {
        error_ = errno;
        status_ = Status::OpenFailed;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The size is checked here against what fstat reports; a file that grows later is caught by
    // the running total in ForEachBlock.
    if (!S_ISREG(info_.st_mode))
        status_ = Status::NotRegular;
    else if (static_cast<std::uint64_t>(info_.st_size) > limit_)
        status_ = Status::TooLarge;
    else
        status_ = Status::Opened;
}

BoundedFile::BoundedFile(std::string_view heldBytes, const struct stat& info,
                         std::uint64_t sizeLimit)
    : info_(info), limit_(sizeLimit), held_(heldBytes), fromHeld_(true)
{
    if (!S_ISREG(info_.st_mode))
        status_ = Status::NotRegular;
    else if (static_cast<std::uint64_t>(info_.st_size) > limit_ || held_.size() > limit_)
        status_ = Status::TooLarge;
    else
        status_ = Status::Opened;
}

BoundedFile::~BoundedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool BoundedFile::Rewind()
{
    // After a failed read the file may be tried once more from its start.
    if (status_ != Status::Opened && status_ != Status::ReadFailed)
        return false;
    if (fromHeld_) {
        status_ = Status::Opened;
        return true;
    }
    // lseek returns the new offset, so anything other than 0 is a failure.
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = errno;
        status_ = Status::ReadFailed;
        return false;
    }
    status_ = Status::Opened;
    return true;
}

bool BoundedFile::ForEachBlock(const std::function<void(std::string_view)>& block)
{
    if (!Rewind())
        return false;
    if (keep_ != nullptr) {
        keep_->clear();
        keep_->reserve(static_cast<std::size_t>(info_.st_size));
    }
    if (fromHeld_) {
        if (keep_ != nullptr)
            keep_->assign(held_);
        if (!held_.empty())
            block(held_);
        return true;
    }
    std::vector<char> buffer(kBlockSize);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count == 0)
            return true;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            status_ = Status::ReadFailed;
            return false;
        }
        total += static_cast<std::uint64_t>(count);
        // The total is checked before the block is passed on. With a limit of 100000, the first
        // 65536 bytes are delivered, the next 65536 bring the total to 131072, and those are
        // dropped. error_ is left unchanged in this case.
        if (total > limit_) {
            status_ = Status::TooLarge; // it grew since it was opened
            return false;
        }
        if (keep_ != nullptr)
            keep_->append(buffer.data(), static_cast<std::size_t>(count));
        block(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
}

bool BoundedFile::ReadAll(std::string& bytes)
{
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info_.st_size));
    return ForEachBlock([&](std::string_view block) { bytes.append(block); });
}

bool BoundedFile::ForEachLine(const std::function<void(std::string_view)>& line)
{
    std::string pending;       // the start of a line that a block boundary cut
    // A CR, a LF or a CR LF pair each end one line. This flag carries a CR at the end of one block
    // over to a LF that opens the next block.
    bool skipLineFeed = false; // the last break was a CR: a LF right after it belongs to it
    const bool complete = ForEachBlock([&](std::string_view block) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < block.size(); ++i) {
            const char c = block[i];
            if (skipLineFeed) {
                skipLineFeed = false;
                if (c == '\n') {
                    start = i + 1;
                    continue;
                }
            }
            if (c != '\n' && c != '\r')
                continue;
            if (pending.empty()) {
                line(block.substr(start, i - start));
            } else {
                pending.append(block.substr(start, i - start));
                line(pending);
                pending.clear();
            }
            skipLineFeed = c == '\r';
            start = i + 1;
        }
        // The rest of the block after the last break waits for the next block. After the whole
        // file is read it becomes the final line, but only when it is not empty.
        pending.append(block.substr(start));
    });
    if (!complete)
        return false;
    if (!pending.empty())
        line(pending);
    return true;
}

} // namespace natalium
