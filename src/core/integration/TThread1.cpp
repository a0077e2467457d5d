/*
 * Runs `fetch` on a thread of its own and hands its text back through a promise: WaitFor tells
 * whether the text has arrived within a time, and TakeResult gives it.
 */
#include "core/integration/TThread1.h"

#include <chrono>

namespace natalium {

TThread1::TThread1(std::function<std::string()> fetch) : result_(handOver_.get_future())
{
    thread_ = std::thread([this, fetch = std::move(fetch)] {
        std::string text;
        try {
            // No fetch, or a fetch that throws, still sets the value "1", so the future always
            // becomes ready.
            text = fetch ? fetch() : std::string("1");
        } catch (...) {
            text = "1";
        }
        handOver_.set_value(std::move(text));
    });
}

TThread1::~TThread1()
{
    if (thread_.joinable())
        thread_.join();
}

bool TThread1::WaitFor(int milliseconds)
{
    return result_.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

std::string TThread1::TakeResult()
{
    return result_.get();
}

} // namespace natalium
