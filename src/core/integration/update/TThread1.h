#pragma once
// The update check's worker thread: it fetches the version list on a thread of its own, while
// the windows keep working, and hands the complete text over in one step. Nothing is shared
// before that hand-over.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace natalium {

class TThread1 {
public:
    // Starts `fetch` (FetchVersionList) on the thread. A fetch that throws hands over "1".
    explicit TThread1(std::function<std::string()> fetch);
    // Waits for the thread to end. A thread whose result is no longer wanted (the check was
    // stopped or gave up) and that does not end within a second is left to end by itself: it
    // frees what it holds when done, so the windows need not wait for a slow server.
    ~TThread1();
    TThread1(const TThread1&) = delete;
    TThread1& operator=(const TThread1&) = delete;

    // True once the result has been handed over; waits at most `milliseconds` for it.
    bool WaitFor(int milliseconds);
    // The handed-over text; only after WaitFor returned true, and only once.
    std::string TakeResult();

private:
    std::shared_ptr<std::promise<std::string>> handOver_;
    std::future<std::string> result_;
    std::thread thread_;
    bool taken_ = false;
};

} // namespace natalium
