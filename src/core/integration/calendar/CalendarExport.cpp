#include "core/integration/calendar/CalendarExport.h"

#include "core/integration/import/ImportReading.h"
#include "core/model/EntryList.h"
#include "core/model/PersonUids.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

namespace {

constexpr std::string_view kRecordProperty = "X-NATALIUM-LIST:";
// The record stands right after the calendar's first line; the heading read for it is no more.
constexpr std::size_t kHeadingSize = 512;

std::string TrimmedName(std::string_view name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return std::string(name);
}

// What the calendar program shows when it reminds.
std::string AlarmText(std::string_view languageCode, const std::string& name, int daysAhead)
{
    if (daysAhead == 0)
        return EnNl(languageCode, "Birthday of " + name + " today",
                    "Vandaag is " + name + " jarig");
    if (daysAhead == 1)
        return EnNl(languageCode, "Birthday of " + name + " tomorrow",
                    "Morgen is " + name + " jarig");
    const std::string days = std::to_string(daysAhead);
    return EnNl(languageCode, "Birthday of " + name + " in " + days + " days",
                "Over " + days + " dagen is " + name + " jarig");
}

} // namespace

bool ForEachBirthdayEvent(const BirthdayList& list, const EventTaker& take,
                          std::vector<std::string>* unreadable)
{
    const EntryList& entries = list.entries;
    const std::string_view languageCode = list.languageCode;
    // The fingerprint of a name with its date of birth: the UID of a row without an identity.
    const auto fingerprintOf = [&](std::size_t row, std::string& name, int& dayNumber) {
        const std::string& dateText = entries.Cell(kDateColumn, row);
        if (TrimmedName(dateText).empty() ||
            !TryParseDate(dateText, list.shortDateFormat, dayNumber))
            return std::optional<std::uint64_t>();
        name = TrimmedName(entries.Cell(kNameColumn, row));
        return std::optional<std::uint64_t>(
            Fingerprint(name + '\n' + FormatDate(dayNumber, "yyyy-mm-dd")));
    };
    // The same person twice in the list still gives two events with their own UIDs. Only the
    // identities met more than once are kept for that, found first from all of them sorted:
    // a set of every UID of a long list would be most of the memory the calendar takes.
    std::vector<std::uint64_t> repeated;
    {
        std::vector<std::uint64_t> all;
        all.reserve(entries.RowCount());
        std::string name;
        for (std::size_t row = 1; row < entries.RowCount(); ++row) {
            int dayNumber = 0;
            if (const auto fingerprint = fingerprintOf(row, name, dayNumber))
                all.push_back(*fingerprint);
        }
        std::sort(all.begin(), all.end());
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i] == all[i - 1] && (repeated.empty() || repeated.back() != all[i]))
                repeated.push_back(all[i]);
    }
    std::unordered_map<std::uint64_t, int> timesSeen;

    YearlyEvent event;
    std::string name;
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        const std::string& dateText = entries.Cell(kDateColumn, row);
        if (TrimmedName(dateText).empty())
            continue;
        int dayNumber = 0;
        const std::optional<std::uint64_t> fingerprint = fingerprintOf(row, name, dayNumber);
        if (!fingerprint) {
            if (unreadable != nullptr)
                unreadable->push_back(NotAValidDateMessage(languageCode, dateText));
            continue;
        }
        const CivilDate birth = CivilFromDayNumber(dayNumber);
        event.summary = name;
        event.month = birth.month;
        event.day = birth.day;
        event.leapDay = birth.month == 2 && birth.day == 29;
        if (birth.year == kYearUnknown) {
            event.year = 2000; // a leap year, so 29 February can start there too
            event.description.clear();
        } else {
            event.year = birth.year;
            event.description =
                EnNl(languageCode, "Born in ", "Geboren in ") + std::to_string(birth.year);
        }
        int occurrence = 1;
        if (std::binary_search(repeated.begin(), repeated.end(), *fingerprint))
            occurrence = ++timesSeen[*fingerprint];
        event.uid = EventUid(entries.Cell(kIdentityColumn, row), *fingerprint, occurrence);
        event.alarmDaysAhead = -1;
        event.alarmText.clear();
        if (list.daysAhead >= 0) {
            event.alarmDaysAhead = list.daysAhead;
            event.alarmText = AlarmText(languageCode, name, list.daysAhead);
        }
        if (!take(event))
            return false;
    }
    return true;
}

CalendarExport BirthdayEvents(const EntryList& entries, std::string_view shortDateFormat,
                              std::string_view languageCode, int daysAhead)
{
    CalendarExport calendar;
    ForEachBirthdayEvent(
        {entries, shortDateFormat, languageCode, daysAhead},
        [&calendar](const YearlyEvent& event) {
            calendar.events.push_back(event);
            return true;
        },
        &calendar.unreadable);
    return calendar;
}

bool WriteCalendarText(const EventFeed& feed, const std::string& record, long long stampUtc,
                       const std::function<bool(std::string_view block)>& output,
                       std::string& error)
{
    IcsCalendarWriter writer(output);
    const std::string heading =
        record.empty() ? std::string() : std::string(kRecordProperty) + record + "\r\n";
    if (writer.Begin(stampUtc, heading) &&
        feed([&writer](const YearlyEvent& event) { return writer.Add(event); }) && writer.Finish())
        return true;
    error = writer.Error().empty() ? "the calendar could not be made" : writer.Error();
    return false;
}

bool WriteCalendarFile(const std::string& path, const CalendarExport& calendar, long long stampUtc,
                       std::string_view languageCode, const OwnFilePlaces& ownFiles,
                       std::string& error)
{
    const EventFeed feed = [&calendar](const EventTaker& take) {
        for (const YearlyEvent& event : calendar.events)
            if (!take(event))
                return false;
        return true;
    };
    return WriteCalendarFile(path, feed, calendar.record, stampUtc, languageCode, ownFiles, error);
}

bool WriteCalendarFile(const std::string& path, const EventFeed& feed, const std::string& record,
                       long long stampUtc, std::string_view languageCode,
                       const OwnFilePlaces& ownFiles, std::string& error)
{
    if (std::string refusal = OwnFileRefusal(ownFiles, path, languageCode); !refusal.empty()) {
        error = std::move(refusal);
        return false;
    }
    unsigned mode = 0600;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = EnNl(languageCode, "Cannot write ", "Kan niet schrijven: ") + path +
                    EnNl(languageCode, " (not a regular file)", " (geen gewoon bestand)");
            return false;
        }
        mode = static_cast<unsigned>(info.st_mode & 0777);
    }
    // The text goes to the new file as it is made; a calendar that cannot be made leaves the
    // file that was there as it was.
    std::string madeError;
    const ProducedContent content{[&](const std::function<bool(std::string_view block)>& write) {
        return WriteCalendarText(feed, record, stampUtc, write, madeError);
    }};
    AtomicWriteOptions options;
    options.mode = mode;
    options.createFolders = false; // a folder that is not there is the user's mistake to hear of
    std::string reason;
    if (!WriteFileAtomically(path, content, reason, options)) {
        if (!madeError.empty() && madeError != "the calendar could not be written")
            reason = madeError;
        error = EnNl(languageCode, "Cannot write ", "Kan niet schrijven: ") + path + " (" + reason +
                ")";
        return false;
    }
    return true;
}

std::string CalendarRecordAt(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string heading(kHeadingSize, '\0');
    struct stat info {};
    ssize_t count = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        count = ::pread(fd, heading.data(), heading.size(), 0);
    ::close(fd);
    heading.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    const std::string line = "\r\n" + std::string(kRecordProperty);
    const std::size_t start = heading.find(line);
    if (start == std::string::npos)
        return {};
    const std::size_t value = start + line.size();
    const std::size_t end = heading.find("\r\n", value);
    return end == std::string::npos ? std::string() : heading.substr(value, end - value);
}

} // namespace natalium
