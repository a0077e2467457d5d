#include "core/model/ReminderView.h"

#include "core/messages/MessageWords.h"
#include "core/messages/WordOrder.h"
#include "core/model/EntryList.h"
#include "core/support/DateHelpers.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace natalium {

namespace {

constexpr std::size_t kMaxSentenceCharacters = 79;

// The birthday of `month`-`day` in `year`; 29 February falls on 1 March in a common year.
int BirthdayIn(int year, int month, int day)
{
    if (!IsValidCivilDate(year, month, day))
        return DayNumberFromCivil(year, 3, 1);
    return DayNumberFromCivil(year, month, day);
}

// The number in a right-aligned column ("  -3"); 0 when there is none.
int ToInt(std::string_view text)
{
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return 0;
    int value = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

bool HasDate(const EntryList& entries, std::size_t row)
{
    return entries.Cell(kDateColumn, row).find_first_not_of(' ') != std::string::npos;
}

struct Birthday {
    int offset; // from today
    int year;   // in which it falls
};

// The birthday of `month`-`day` nearest to `today`, a day of `year`: this year's, or last or
// next year's when that lies within a third of a year.
Birthday NearestBirthday(int month, int day, int today, int year)
{
    Birthday birthday{BirthdayIn(year, month, day) - today, year};
    if (birthday.offset > 333)
        birthday = {BirthdayIn(year - 1, month, day) - today, year - 1};
    if (birthday.offset < -333)
        birthday = {BirthdayIn(year + 1, month, day) - today, year + 1};
    return birthday;
}

} // namespace

int BirthdayOffset(int birth, int today)
{
    const CivilDate b = CivilFromDayNumber(birth);
    return NearestBirthday(b.month, b.day, today, CivilFromDayNumber(today).year).offset;
}

ReminderDayFilter::ReminderDayFilter(int today) : year_(CivilFromDayNumber(today).year)
{
    // The offset depends on the month and day of birth alone; 2000 has every one of them.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
            if (IsValidCivilDate(2000, month, day)) {
                const int offset = BirthdayOffset(DayNumberFromCivil(2000, month, day), today);
                near_[static_cast<std::size_t>(month)][static_cast<std::size_t>(day)] =
                    offset >= -kMaxDaysBack && offset <= kMaxDaysAhead;
            }
}

bool ReminderDayFilter::Matters(int birth) const
{
    const CivilDate b = CivilFromDayNumber(birth);
    return near_[static_cast<std::size_t>(b.month)][static_cast<std::size_t>(b.day)] ||
           IsFutureBirthYear(b.year, year_);
}

std::string SortKey(int dayOffset)
{
    return PadNumber(dayOffset + 20, 2).substr(0, 2);
}

std::optional<TextColour> ColourOfKey(std::string_view key)
{
    if (std::none_of(key.begin(), key.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    const int value = ToInt(key);
    if (value >= 10 && value <= 19)
        return kPastText;
    if (value == 20)
        return kTodayText;
    if (value >= 21 && value <= 50)
        return kComingText;
    return std::nullopt;
}

namespace {

struct OffsetAndAge {
    int offset = 0;
    std::uint8_t age = 0; // 0: unknown
};

// The day offset and the age of someone born on `birth`, seen on `inputs.today` (in year
// `now`). A date in a later year is reported with a timed message.
OffsetAndAge OffsetAndAgeOf(int birth, const CivilDate& now, const ReminderInputs& inputs,
                            std::string_view name, std::string_view dateText, UserDialogs& dialogs)
{
    const CivilDate b = CivilFromDayNumber(birth);
    const Birthday birthday = NearestBirthday(b.month, b.day, inputs.today, now.year);
    OffsetAndAge result;
    result.offset = birthday.offset;
    // The age is a byte: years wrap at 256, and 0 also means "unknown".
    if (b.year > now.year) {
        if (IsFutureBirthYear(b.year, now.year))
            dialogs.ShowTimedMessage(5000,
                                     "De datum (" + TrimTrailingBlanks(name) + " - " +
                                         std::string(dateText) + ") mag",
                                     "niet in de toekomst liggen.");
    } else {
        // The years count to the birthday the offset is about, in the year in which it
        // falls: last year's or next year's, seen across the turn of the year, is not
        // always a December or January one (1 February is 32 days after 31 December of a
        // leap year). A date of birth later this year has no years yet.
        int years = std::max(birthday.year - b.year, 0);
        if (result.offset > 0 && years > 0)
            --years; // that birthday is still to come
        result.age = static_cast<std::uint8_t>(years & 0xFF);
    }
    if (b.year == kUnknownAgeYear)
        result.age = 0;
    return result;
}

// The window of the view, held within what the sort keys can tell apart: a window wider than
// the settings dialog allows (a hand-edited file) would bring birthdays whose sort key no
// longer tells past from coming; the settings keep what the user wrote.
// A window wider than the settings dialog allows (a hand-edited file) would bring birthdays whose
// sort key no longer tells past from coming; the settings keep what the user wrote.
struct Window {
    explicit Window(const ReminderInputs& inputs)
        : ahead(std::clamp(inputs.daysAhead, 1, kMaxDaysAhead)),
          back(std::clamp(inputs.daysBack, 1, kMaxDaysBack))
    {
    }
    int ahead;
    int back;
};

// Composes the line of one birthday inside the window; `age` as computed for the row.
void ComposeInWindow(const Window& window, int offset, std::uint8_t age, std::string_view name,
                     MessageComposer& composer)
{
    if (offset < -window.back || offset > window.ahead)
        return;
    if (offset > 0 && age != 0)
        ++age; // the age to be reached
    composer.ComposeReminderLine(SortKey(offset), offset, TrimTrailingBlanks(name), age);
}

// Whole lines without regard to case: past birthdays oldest first, then today, then the
// coming ones; the same day in the alphabetical order of the sentences. Compared letter by
// letter, folded as they go, rather than on folded copies of every line.
void SortReminderLines(std::vector<std::string>& lines)
{
    const auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&fold](const std::string& a, const std::string& b) {
                         const std::size_t common = std::min(a.size(), b.size());
                         for (std::size_t i = 0; i < common; ++i) {
                             const unsigned char x = fold(a[i]);
                             const unsigned char y = fold(b[i]);
                             if (x != y)
                                 return x < y;
                         }
                         return a.size() < b.size();
                     });
}

} // namespace

void ComputeDayOffsets(EntryList& entries, const ReminderInputs& inputs, UserDialogs& dialogs)
{
    const CivilDate now = CivilFromDayNumber(inputs.today);
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        const std::string& dateText = entries.Cell(kDateColumn, row);
        int birth = 0;
        // A row without a date (a line inserted and left empty, a date cleared to be typed
        // later) is passed over; the rows below it are reminded as usual. What was computed for
        // a date since cleared must not outlive it.
        if (!HasDate(entries, row) || !TryParseDate(dateText, inputs.shortDateFormat, birth)) {
            // Left out of the view; the reader has named the line to the user.
            for (const EntryColumn column : {kAgeColumn, kOffsetColumn, kDayNumberColumn})
                entries.SetCell(column, row, "");
            continue;
        }
        entries.SetCell(kDayNumberColumn, row, std::to_string(birth));
        const OffsetAndAge computed =
            OffsetAndAgeOf(birth, now, inputs, entries.Cell(kNameColumn, row), dateText, dialogs);
        entries.SetCell(kOffsetColumn, row, PadNumber(computed.offset, 5));
        entries.SetCell(kAgeColumn, row, PadNumber(computed.age, 3));
    }
}

std::vector<std::string> CollectReminderLines(const EntryList& entries,
                                              const ReminderInputs& inputs,
                                              MessageComposer& composer)
{
    composer.ReminderLines().clear();
    const Window window(inputs);
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        if (!HasDate(entries, row))
            continue; // an empty line or a date still to be typed: the rows below still count
        const std::string& offsetText = entries.Cell(kOffsetColumn, row);
        if (offsetText.find_first_not_of(' ') == std::string::npos)
            continue; // a date that could not be read
        ComposeInWindow(window, ToInt(offsetText),
                        static_cast<std::uint8_t>(ToInt(entries.Cell(kAgeColumn, row)) & 0xFF),
                        entries.Cell(kNameColumn, row), composer);
    }
    std::vector<std::string> lines = std::move(composer.ReminderLines());
    composer.ReminderLines().clear();
    SortReminderLines(lines);
    return lines;
}

std::vector<ReminderLine> BuildViewLines(const std::vector<std::string>& sortedLines,
                                         const std::string& noBirthdaysWord)
{
    return BuildViewLines(std::vector<std::string>(sortedLines), noBirthdaysWord);
}

std::vector<ReminderLine> BuildViewLines(std::vector<std::string>&& sortedLines,
                                         const std::string& noBirthdaysWord)
{
    std::vector<ReminderLine> view;
    if (sortedLines.empty()) {
        view.push_back(
            {Utf8Left("  " + noBirthdaysWord, 2 + kMaxSentenceCharacters).substr(2), std::nullopt});
        return view;
    }
    view.reserve(sortedLines.size());
    for (std::string& line : sortedLines) {
        const std::size_t keyLength = std::min<std::size_t>(2, line.size());
        const std::optional<TextColour> colour =
            ColourOfKey(std::string_view(line).substr(0, keyLength));
        // The sentence is cut in its own room: the key taken off, and what lies beyond the
        // last character shown (never inside a character).
        line.erase(0, keyLength);
        std::size_t end = 0;
        for (std::size_t taken = 0; end < line.size() && taken < kMaxSentenceCharacters; ++taken) {
            ++end;
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                ++end;
        }
        line.resize(end);
        view.push_back({std::move(line), colour});
    }
    sortedLines.clear();
    return view;
}

RefreshOutcome RefreshView(EntryList& entries, const ReminderInputs& inputs,
                           const MessageWords& words, const WordOrder& order, UserDialogs& dialogs,
                           std::vector<ReminderLine>& view)
{
    ComputeDayOffsets(entries, inputs, dialogs);
    MessageComposer composer(words, order, WeekdaySundayFirst(inputs.today));
    std::vector<std::string> lines = CollectReminderLines(entries, inputs, composer);
    if (lines.empty() && inputs.autoMode)
        return RefreshOutcome::EndProgram;
    view = BuildViewLines(std::move(lines), words[Word::NoBirthDays]);
    return RefreshOutcome::Shown;
}

RefreshOutcome RefreshDueView(const std::vector<DueEntry>& due, const ReminderInputs& inputs,
                              const MessageWords& words, const WordOrder& order,
                              UserDialogs& dialogs, std::vector<ReminderLine>& view)
{
    const CivilDate now = CivilFromDayNumber(inputs.today);
    const Window window(inputs);
    MessageComposer composer(words, order, WeekdaySundayFirst(inputs.today));
    for (const DueEntry& entry : due) {
        const OffsetAndAge computed =
            OffsetAndAgeOf(entry.birth, now, inputs, entry.name, entry.date, dialogs);
        ComposeInWindow(window, computed.offset, computed.age, entry.name, composer);
    }
    std::vector<std::string> lines = std::move(composer.ReminderLines());
    SortReminderLines(lines);
    if (lines.empty() && inputs.autoMode)
        return RefreshOutcome::EndProgram;
    view = BuildViewLines(std::move(lines), words[Word::NoBirthDays]);
    return RefreshOutcome::Shown;
}

} // namespace natalium
