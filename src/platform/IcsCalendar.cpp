/*
 * Writes a calendar of yearly events through a table of functions fetched once from a separately
 * loaded module. Begin loads the table, opens a writer and can add a heading. Add appends each
 * event's text to a pending buffer. Finish closes the writer and writes out what is left, and the
 * buffer goes to the caller's output whenever it reaches the block size. The first failure is kept
 * as the error and stops every later step.
 */
#include "platform/IcsCalendar.h"

#include "platform/ServicesModule.h"

#include <utility>

namespace natalium {

namespace {

// Written out once the text held reaches this size: large enough that the writes cost little,
// small enough not to count in memory.
constexpr std::size_t kBlockSize = 64 * 1024;

// The calendar module's table, loaded at the first call (the outcome is kept); nullptr when it
// cannot be loaded, with the reason in `error`.
const CalendarTable* CalendarModule(std::string& error)
{
    static std::string loadError;
    // A function-local static is initialised once, so a failed load is never retried and later
    // calls reuse loadError.
    static const CalendarTable* const table = []() -> const CalendarTable* {
        auto entry = reinterpret_cast<CalendarEntry>(
            ModuleEntry(kCalendarModuleName, kCalendarEntryName, loadError));
        const CalendarTable* loaded = entry != nullptr ? entry() : nullptr;
        // A size other than this build's sizeof(CalendarTable) means the function pointers may not
        // line up, so the table is refused.
        if (entry != nullptr && (loaded == nullptr || loaded->size != sizeof(CalendarTable))) {
            loadError =
                std::string(kCalendarModuleName) + " belongs to another version of the program";
            return nullptr;
        }
        return loaded;
    }();
    if (table == nullptr)
        error = loadError;
    return table;
}

} // namespace

IcsCalendarWriter::IcsCalendarWriter(Output output) : output_(std::move(output)) {}

IcsCalendarWriter::~IcsCalendarWriter()
{
    // Ends a writer left open by a Begin without Finish; nullptr means no closing line is
    // appended.
    if (writer_ != nullptr)
        calendar_->end(writer_, nullptr);
}

bool IcsCalendarWriter::Fail(std::string reason)
{
    // Only the first reason is kept.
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
    calendar_ = CalendarModule(error);
    if (calendar_ == nullptr)
        return Fail("the calendar part of the program cannot be loaded (" + error + ")");
    pending_.reserve(kBlockSize + 4096);
    writer_ = calendar_->begin(stampUtc, pending_);
    if (writer_ == nullptr)
        return Fail("the calendar could not be made");
    if (!heading.empty()) {
        const std::size_t firstLineEnd = pending_.find("\r\n");
        // With no CR LF found, the heading goes at the very start.
        pending_.insert(firstLineEnd == std::string::npos ? 0 : firstLineEnd + 2, heading);
    }
    return true;
}

bool IcsCalendarWriter::Add(const YearlyEvent& event)
{
    if (writer_ == nullptr || !error_.empty())
        return false;
    if (!calendar_->add(writer_, event, pending_))
        return Fail("the calendar could not be made");
    // Flushes only once pending_ reaches kBlockSize, so a small calendar reaches output at Finish
    // alone.
    return pending_.size() < kBlockSize || Flush();
}

bool IcsCalendarWriter::Finish()
{
    if (writer_ == nullptr || !error_.empty())
        return false;
    // std::exchange clears writer_ first, so the destructor never ends it a second time, even when
    // Flush fails.
    calendar_->end(std::exchange(writer_, nullptr), &pending_);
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
    // Once made is false, && skips the remaining Add calls.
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
