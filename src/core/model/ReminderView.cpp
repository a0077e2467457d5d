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
        const CivilDate b = CivilFromDayNumber(birth);
        entries.SetCell(kDayNumberColumn, row, std::to_string(birth));

        const Birthday birthday = NearestBirthday(b.month, b.day, inputs.today, now.year);
        const int offset = birthday.offset;
        entries.SetCell(kOffsetColumn, row, PadNumber(offset, 5));

        // The age is a byte: years wrap at 256, and 0 also means "unknown".
        std::uint8_t age = 0;
        if (b.year > now.year) {
            if (IsFutureBirthYear(b.year, now.year))
                dialogs.ShowTimedMessage(5000,
                                         "De datum (" +
                                             TrimTrailingBlanks(entries.Cell(kNameColumn, row)) +
                                             " - " + dateText + ") mag",
                                         "niet in de toekomst liggen.");
        } else {
            // The years count to the birthday the offset is about, in the year in which it
            // falls: last year's or next year's, seen across the turn of the year, is not
            // always a December or January one (1 February is 32 days after 31 December of a
            // leap year). A date of birth later this year has no years yet.
            int years = std::max(birthday.year - b.year, 0);
            if (offset > 0 && years > 0)
                --years; // that birthday is still to come
            age = static_cast<std::uint8_t>(years & 0xFF);
        }
        if (b.year == kUnknownAgeYear)
            age = 0;
        entries.SetCell(kAgeColumn, row, PadNumber(age, 3));
    }
}

std::vector<std::string> CollectReminderLines(const EntryList& entries,
                                              const ReminderInputs& inputs,
                                              MessageComposer& composer)
{
    composer.ReminderLines().clear();
    // A window wider than the settings dialog allows (a hand-edited file) would bring birthdays
    // whose sort key no longer tells past from coming; the settings keep what the user wrote.
    const int daysAhead = std::clamp(inputs.daysAhead, 1, kMaxDaysAhead);
    const int daysBack = std::clamp(inputs.daysBack, 1, kMaxDaysBack);
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        if (!HasDate(entries, row))
            continue; // an empty line or a date still to be typed: the rows below still count
        const std::string& offsetText = entries.Cell(kOffsetColumn, row);
        if (offsetText.find_first_not_of(' ') == std::string::npos)
            continue; // a date that could not be read
        const int offset = ToInt(offsetText);
        auto age = static_cast<std::uint8_t>(ToInt(entries.Cell(kAgeColumn, row)) & 0xFF);
        if (offset < -daysBack || offset > daysAhead)
            continue;
        if (offset > 0 && age != 0)
            ++age; // the age to be reached
        composer.ComposeReminderLine(SortKey(offset), offset,
                                     TrimTrailingBlanks(entries.Cell(kNameColumn, row)), age);
    }
    std::vector<std::string> lines = std::move(composer.ReminderLines());
    composer.ReminderLines().clear();
    // Whole lines without regard to case: past birthdays oldest first, then today, then the
    // coming ones; the same day in the alphabetical order of the sentences. The folded keys
    // are made once, not at every comparison.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        keys.emplace_back(LowerAscii(lines[i]), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(lines[key.second]));
    return sorted;
}

std::vector<ReminderLine> BuildViewLines(const std::vector<std::string>& sortedLines,
                                         const std::string& noBirthdaysWord)
{
    std::vector<ReminderLine> view;
    if (sortedLines.empty()) {
        view.push_back(
            {Utf8Left("  " + noBirthdaysWord, 2 + kMaxSentenceCharacters).substr(2), std::nullopt});
        return view;
    }
    view.reserve(sortedLines.size());
    for (const std::string& line : sortedLines) {
        const std::string_view key =
            std::string_view(line).substr(0, std::min<std::size_t>(2, line.size()));
        const std::string_view sentence = std::string_view(line).substr(key.size());
        view.push_back({Utf8Left(sentence, kMaxSentenceCharacters), ColourOfKey(key)});
    }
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
    view = BuildViewLines(lines, words[Word::NoBirthDays]);
    return RefreshOutcome::Shown;
}

} // namespace natalium
