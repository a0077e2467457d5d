#pragma once
// Counts how often files are put in place in a folder while it watches: every atomic replace
// (and every new file moved or linked in) is one rename or link into the folder, which inotify
// reports as IN_MOVED_TO or IN_CREATE. Lets a test see that one action writes each file once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace natalium::test {

class ReplaceCounter {
public:
    explicit ReplaceCounter(const std::string& folder)
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CREATE), 0) << folder;
    }
    ReplaceCounter(const ReplaceCounter&) = delete;
    ReplaceCounter& operator=(const ReplaceCounter&) = delete;
    ~ReplaceCounter() { ::close(fd_); }

    // How often each name was put in place since the last call. Hidden (temporary) names are
    // not counted.
    std::map<std::string, int> Take()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? event->name : "";
                if (!name.empty() && name.front() != '.' && (event->mask & IN_ISDIR) == 0)
                    ++counts_[name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        std::map<std::string, int> taken;
        taken.swap(counts_);
        return taken;
    }

private:
    int fd_ = -1;
    std::map<std::string, int> counts_;
};

} // namespace natalium::test
