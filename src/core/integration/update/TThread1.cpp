#include "core/integration/update/TThread1.h"

#include <chrono>

namespace natalium {

TThread1::TThread1(std::function<std::string()> fetch)
    : handOver_(std::make_shared<std::promise<std::string>>()), result_(handOver_->get_future())
{
    // The thread keeps its own share of the promise, so it may outlive this object.
    thread_ = std::thread([handOver = handOver_, fetch = std::move(fetch)] {
        std::string text;
        try {
            text = fetch ? fetch() : std::string("1");
        } catch (...) {
            text = "1";
        }
        handOver->set_value(std::move(text));
    });
}

TThread1::~TThread1()
{
    if (!thread_.joinable())
        return;
    // A stopped transfer notices within a second; only a thread still busy after that (a ping
    // that takes its time) is left to end by itself.
    if (taken_ || WaitFor(1000))
        thread_.join();
    else
        thread_.detach();
}

bool TThread1::WaitFor(int milliseconds)
{
    return result_.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

std::string TThread1::TakeResult()
{
    taken_ = true;
    return result_.get();
}

} // namespace natalium
