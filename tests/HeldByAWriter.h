#pragma once
// A temporary file as its writer holds it while it works: open, with the writer's lock
// (platform/ScratchFile.h). Cleaners must leave such a file alone.
#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace natalium::test {

class HeldByAWriter {
public:
    explicit HeldByAWriter(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC))
    {
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0) << file;
    }
    HeldByAWriter(const HeldByAWriter&) = delete;
    HeldByAWriter& operator=(const HeldByAWriter&) = delete;
    ~HeldByAWriter() { ::close(fd_); }

private:
    int fd_;
};

} // namespace natalium::test
