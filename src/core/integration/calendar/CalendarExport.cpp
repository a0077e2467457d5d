#include "core/integration/calendar/CalendarExport.h"

#include "core/integration/import/ImportReading.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/AtomicWrite.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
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

std::string_view TrimmedName(std::string_view name)
{
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

// What the calendar program shows when it reminds: the words before the name and after it.
std::pair<std::string, std::string> AlarmWords(std::string_view languageCode, int daysAhead)
{
    if (daysAhead == 0)
        return {EnNl(languageCode, "Birthday of ", "Vandaag is "),
                EnNl(languageCode, " today", " jarig")};
    if (daysAhead == 1)
        return {EnNl(languageCode, "Birthday of ", "Morgen is "),
                EnNl(languageCode, " tomorrow", " jarig")};
    const std::string days = std::to_string(daysAhead);
    return {EnNl(languageCode, "Birthday of ", "Over " + days + " dagen is "),
            EnNl(languageCode, " in " + days + " days", " jarig")};
}

// Writes `value` in decimal at `out`, with zeros before it up to `width` digits; gives the end.
char* PutPadded(char* out, char* last, int value, std::size_t width)
{
    char digits[16];
    const auto [end, failed] = std::to_chars(std::begin(digits), std::end(digits), value);
    const auto size = static_cast<std::size_t>(end - std::begin(digits));
    for (std::size_t i = size; i < width && out != last; ++i)
        *out++ = '0';
    for (std::size_t i = 0; i < size && out != last; ++i)
        *out++ = digits[i];
    return out;
}

// Appends `value` in decimal, with zeros before it up to `width` digits.
void AppendPadded(std::string& text, int value, std::size_t width)
{
    char digits[32];
    text.append(digits, PutPadded(std::begin(digits), std::end(digits), value, width));
}

// The identity of a person's event: the fingerprint of the name with the date of birth
// (yyyy-mm-dd, as FormatDate writes it). Made twice per person, so the date's digits are
// fingerprinted straight after the name, with no key text made; `key` is room for the years
// before year 0, which FormatDate writes.
std::uint64_t IdentityOf(std::string_view name, int dayNumber, std::string& key)
{
    const CivilDate date = CivilFromDayNumber(dayNumber);
    const std::uint64_t ofName =
        FingerprintContinued(FingerprintContinued(kFingerprintStart, name), "\n");
    if (date.year < 0) {
        key = FormatDate(dayNumber, "yyyy-mm-dd");
        return FingerprintContinued(ofName, key);
    }
    char digits[32];
    char* const last = std::end(digits);
    char* end = PutPadded(std::begin(digits), last, date.year, 4);
    *end++ = '-';
    end = PutPadded(end, last, date.month, 2);
    *end++ = '-';
    end = PutPadded(end, last, date.day, 2);
    return FingerprintContinued(ofName,
                                std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

BirthdayEventMaker::BirthdayEventMaker(std::string_view languageCode, int daysAhead)
    : languageCode_(languageCode), daysAhead_(daysAhead),
      bornIn_(EnNl(languageCode, "Born in ", "Geboren in "))
{
    if (daysAhead >= 0)
        alarmWords_ = AlarmWords(languageCode, daysAhead);
}

void BirthdayEventMaker::Note(const BirthdayEntry& entry)
{
    if (entry.dayNumber && !IsBlank(entry.date))
        noted_.push_back(IdentityOf(TrimmedName(entry.name), *entry.dayNumber, key_));
}

void BirthdayEventMaker::FindRepeated()
{
    // Only the identities met more than once are kept, found from all of them sorted: a set of
    // every identity of a long list would be most of the memory the calendar takes.
    making_ = true;
    std::sort(noted_.begin(), noted_.end());
    for (std::size_t i = 1; i < noted_.size(); ++i)
        if (noted_[i] == noted_[i - 1] && (repeated_.empty() || repeated_.back() != noted_[i]))
            repeated_.push_back(noted_[i]);
    noted_ = {};
}

bool BirthdayEventMaker::Make(const BirthdayEntry& entry, const EventTaker& take,
                              std::vector<std::string>* unreadable)
{
    if (!making_)
        FindRepeated();
    if (IsBlank(entry.date))
        return true;
    if (!entry.dayNumber) {
        if (unreadable != nullptr)
            unreadable->push_back(NotAValidDateMessage(languageCode_, entry.date));
        return true;
    }
    const int dayNumber = *entry.dayNumber;
    name_ = TrimmedName(entry.name);
    const std::uint64_t identity = IdentityOf(name_, dayNumber, key_);
    // The same person twice in the list still gives two events with their own UIDs.
    int occurrence = 1;
    if (std::binary_search(repeated_.begin(), repeated_.end(), identity))
        occurrence = ++timesSeen_[identity];
    const CivilDate birth = CivilFromDayNumber(dayNumber);
    // The event's texts are made in the strings of the last one, which hold room enough.
    YearlyEvent& event = event_;
    event.summary = name_;
    event.month = birth.month;
    event.day = birth.day;
    event.leapDay = birth.month == 2 && birth.day == 29;
    if (birth.year == kYearUnknown) {
        event.year = 2000; // a leap year, so 29 February can start there too
        event.description.clear();
    } else {
        event.year = birth.year;
        event.description = bornIn_;
        AppendPadded(event.description, birth.year, 1);
    }
    if (entry.identity.empty())
        event.uid = FingerprintUid(identity, occurrence);
    else
        event.uid.assign(entry.identity);
    event.alarmDaysAhead = -1;
    event.alarmText.clear();
    if (daysAhead_ >= 0) {
        event.alarmDaysAhead = daysAhead_;
        event.alarmText.append(alarmWords_.first).append(name_).append(alarmWords_.second);
    }
    return take(event);
}

bool ForEachBirthdayEvent(const BirthdayList& list, const EventTaker& take,
                          std::vector<std::string>* unreadable)
{
    const EntryList& entries = list.entries;
    const auto entryAt = [&](std::size_t row) {
        const std::string& date = entries.Cell(kDateColumn, row);
        int dayNumber = 0;
        BirthdayEntry entry{entries.Cell(kNameColumn, row), date, std::nullopt,
                            entries.Cell(kIdentityColumn, row)};
        if (!IsBlank(date) && TryParseDate(date, list.shortDateFormat, dayNumber))
            entry.dayNumber = dayNumber;
        return entry;
    };
    BirthdayEventMaker maker(list.languageCode, list.daysAhead);
    for (std::size_t row = 1; row < entries.RowCount(); ++row)
        maker.Note(entryAt(row));
    for (std::size_t row = 1; row < entries.RowCount(); ++row)
        if (!maker.Make(entryAt(row), take, unreadable))
            return false;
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

bool EventCalendarText(const YearlyEvent& event, long long stampUtc, std::string& text,
                       std::string& error)
{
    return IcsCalendarText({event}, stampUtc, text, error);
}

} // namespace natalium
