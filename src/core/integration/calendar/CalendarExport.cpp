#include "core/integration/calendar/CalendarExport.h"

#include "core/integration/import/ImportReading.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/Utf8Text.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace natalium {

std::uint64_t Fingerprint(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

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

CalendarExport BirthdayEvents(const EntryList& entries, std::string_view shortDateFormat,
                              std::string_view languageCode, int daysAhead)
{
    CalendarExport calendar;
    std::map<std::string, int> uidsSeen;
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        const std::string& dateText = entries.Cell(kDateColumn, row);
        const std::string name = TrimmedName(entries.Cell(kNameColumn, row));
        if (TrimmedName(dateText).empty())
            continue;
        int dayNumber = 0;
        if (!TryParseDate(dateText, shortDateFormat, dayNumber)) {
            calendar.unreadable.push_back(NotAValidDateMessage(languageCode, dateText));
            continue;
        }
        const CivilDate birth = CivilFromDayNumber(dayNumber);
        YearlyEvent event;
        event.summary = name;
        event.month = birth.month;
        event.day = birth.day;
        event.leapDay = birth.month == 2 && birth.day == 29;
        if (birth.year == kYearUnknown) {
            event.year = 2000; // a leap year, so 29 February can start there too
        } else {
            event.year = birth.year;
            event.description =
                EnNl(languageCode, "Born in ", "Geboren in ") + std::to_string(birth.year);
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(
                          Fingerprint(name + '\n' + FormatDate(dayNumber, "yyyy-mm-dd"))));
        std::string uid = std::string(hex) + "-birthday@natalium";
        // The same person twice in the list still gives two events with their own UIDs.
        if (const int seen = uidsSeen[uid]++; seen > 0)
            uid = std::string(hex) + "-" + std::to_string(seen + 1) + "-birthday@natalium";
        event.uid = std::move(uid);
        if (daysAhead >= 0) {
            event.alarmDaysAhead = daysAhead;
            event.alarmText = AlarmText(languageCode, name, daysAhead);
        }
        calendar.events.push_back(std::move(event));
    }
    return calendar;
}

bool WriteCalendarFile(const std::string& path, const CalendarExport& calendar, long long stampUtc,
                       std::string_view languageCode, const OwnFilePlaces& ownFiles,
                       std::string& error)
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
    std::string text;
    std::string reason;
    if (!IcsCalendarText(calendar.events, stampUtc, text, reason)) {
        error = EnNl(languageCode, "Cannot write ", "Kan niet schrijven: ") + path + " (" + reason +
                ")";
        return false;
    }
    if (!calendar.record.empty()) {
        const std::size_t firstLineEnd = text.find("\r\n");
        const std::size_t at = firstLineEnd == std::string::npos ? 0 : firstLineEnd + 2;
        text.insert(at, std::string(kRecordProperty) + calendar.record + "\r\n");
    }
    AtomicWriteOptions options;
    options.mode = mode;
    options.createFolders = false; // a folder that is not there is the user's mistake to hear of
    if (!WriteFileAtomically(path, text, reason, options)) {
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
