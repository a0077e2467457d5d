#include "platform/IcsCalendar.h"

#include "platform/ServicesModule.h"

#include <utility>

namespace natalium {

namespace {

// Written out once the text held reaches this size: large enough that the writes cost little,
// small enough not to count in memory.
constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace

IcsCalendarWriter::IcsCalendarWriter(Output output) : output_(std::move(output)) {}

IcsCalendarWriter::~IcsCalendarWriter()
{
    if (writer_ != nullptr)
        services_->icsEnd(writer_, nullptr);
}

bool IcsCalendarWriter::Fail(std::string reason)
{
    if (error_.empty())
        error_ = std::move(reason);
    return false;
}

bool IcsCalendarWriter::Flush()
{
    if (!pending_.empty() && !output_(pending_))
        return Fail("the calendar could not be written");
    pending_.clear();
    return true;
}

bool IcsCalendarWriter::Begin(long long stampUtc, std::string_view heading)
{
    std::string error;
    if (writer_ != nullptr || !error_.empty())
        return false;
    services_ = Services(error);
    if (services_ == nullptr)
        return Fail("the calendar part of the program cannot be loaded (" + error + ")");
    pending_.reserve(kBlockSize + 4096);
    writer_ = services_->icsBegin(stampUtc, pending_);
    if (writer_ == nullptr)
        return Fail("the calendar could not be made");
    if (!heading.empty()) {
        const std::size_t firstLineEnd = pending_.find("\r\n");
        pending_.insert(firstLineEnd == std::string::npos ? 0 : firstLineEnd + 2, heading);
    }
    return true;
}

bool IcsCalendarWriter::Add(const YearlyEvent& event)
{
    if (writer_ == nullptr || !error_.empty())
        return false;
    if (!services_->icsAdd(writer_, event, pending_))
        return Fail("the calendar could not be made");
    return pending_.size() < kBlockSize || Flush();
}

bool IcsCalendarWriter::Finish()
{
    if (writer_ == nullptr || !error_.empty())
        return false;
    services_->icsEnd(std::exchange(writer_, nullptr), &pending_);
    return Flush();
}

bool IcsCalendarText(const std::vector<YearlyEvent>& events, long long stampUtc, std::string& text,
                     std::string& error)
{
    std::string written;
    IcsCalendarWriter writer([&written](std::string_view block) {
        written += block;
        return true;
    });
    bool made = writer.Begin(stampUtc);
    for (const YearlyEvent& event : events)
        made = made && writer.Add(event);
    if (!made || !writer.Finish()) {
        error = writer.Error();
        return false;
    }
    text = std::move(written);
    return true;
}

} // namespace natalium
