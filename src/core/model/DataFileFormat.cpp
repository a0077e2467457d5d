/*
 * Reads and writes the lines of the birthday data file and tells its date format from the dates
 * read. A line read is cleaned of control characters only when it holds one, split by
 * SplitDataLine into a date part and a trimmed name, and copied out as a DataLine. A line written
 * comes from FormatDataLine, cut or padded to kDataLineLength characters, and DataFileText joins
 * one such line per dated row, each ended by CR LF. DetectDateFormat returns a format number and
 * the first date it could not count.
 */
#include "core/model/DataFileFormat.h"

#include "core/model/EntryList.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <array>

namespace natalium {

namespace {

// Only the space is blank here; ParseDataLine has already turned tabs and other control characters
// into spaces before a split.
bool IsBlank(char c)
{
    return c == ' ';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The number of a two-character field of a date, or nothing when it is not one or two digits.
std::optional<int> FieldNumber(std::string_view date, std::size_t at)
{
    // substr takes two characters, or what is left: for "31-12-1990" position 0 gives 31 and
    // position 3 gives 12, while "1-5-1990" fails at 0 because "-" is not a digit.
    if (at >= date.size())
        return std::nullopt;
    const std::string_view field = date.substr(at, 2);
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool HasControlCharacter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::optional<DataLineView> SplitDataLine(std::string_view view)
{
    // One semicolon anywhere makes it the only separator, so spaces stay inside the name:
    // "12-05-1980;Ann Lee;x" gives "Ann Lee", while "12-05-1980 Ann Lee" splits at the first space
    // and keeps all the rest as the name.
    const char separator = view.find(';') != std::string_view::npos ? ';' : ' ';
    const std::size_t end = view.find(separator);
    const std::string_view date = view.substr(0, end);
    // A line that begins with a separator or with anything but a digit is no entry; the date part
    // is not checked further and not trimmed.
    if (date.empty() || date.front() < '0' || date.front() > '9')
        return std::nullopt;
    std::string_view name;
    if (end != std::string_view::npos) {
        name = view.substr(end + 1);
        if (separator == ';')
            name = name.substr(0, name.find(';'));
    }
    return DataLineView{date, Trim(name)};
}

std::optional<DataLine> ParseDataLine(std::string_view rawLine)
{
    // Most lines hold no control character: only those are copied to be cleaned.
    std::string cleaned;
    std::string_view view = rawLine;
    if (HasControlCharacter(rawLine)) {
        cleaned.assign(rawLine);
        std::replace_if(
            cleaned.begin(), cleaned.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
        view = cleaned;
    }
    const std::optional<DataLineView> parts = SplitDataLine(view);
    if (!parts)
        return std::nullopt;
    // The views from SplitDataLine may point into `cleaned`, so both parts are copied into strings
    // before it goes out of scope.
    return DataLine{std::string(parts->date), std::string(parts->name)};
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string FormatDataLine(std::string_view date, std::string_view name)
{
    std::string line(date);
    line += ' ';
    for (const char c : name)
        line += c == ';' ? ',' : c;
    // The cut and the padding count characters, not bytes: "12-05-1980", a space and "Ann" make 14
    // characters and get 26 blanks, while a name with multibyte characters gives a line of more
    // than 40 bytes.
    line = Utf8Left(line, kDataLineLength);
    const std::size_t length = Utf8Length(line);
    if (length < kDataLineLength)
        line.append(kDataLineLength - length, ' ');
    return line;
}

std::string DataFileText(const EntryList& entries)
{
    std::string text;
    // Row 0 is the heading; the empty last row, like any row without a date, is passed over, so
    // only dated rows are written.
    for (std::size_t row = 1; row < entries.RowCount(); ++row) {
        const std::string& date = entries.Cell(kDateColumn, row);
        if (date.empty())
            continue;
        text += FormatDataLine(date, entries.Cell(kNameColumn, row));
        text += "\r\n";
    }
    return text;
}

DateFormatDetection DetectDateFormat(const std::vector<std::string>& dates)
{
    DateFormatDetection result;
    int choice = 0;
    std::array<int, 3> votes{};
    if (!dates.empty() && !dates.front().empty()) {
        // Only the first date decides on year-first: in "1990-05-12" the third character is "9",
        // which gives one vote for format 0.
        if (dates.front().size() < 3 || dates.front()[2] != '-') {
            choice = 0;
            ++votes[0];
        } else {
            // The year comes last, so year-first cannot be meant. Until a day or month above
            // 12 tells the two orders apart, day-first (the settings' own default) stands;
            // starting from year-first would make every such date unreadable.
            choice = 2;
            int firstAbove12 = 0;
            int secondAbove12 = 0;
            // At most the first 50 dates take part.
            const std::size_t limit = dates.size() < 50 ? dates.size() : 50;
            for (std::size_t i = 0; i < limit; ++i) {
                const std::string& date = dates[i];
                if (date.empty())
                    continue;
                const auto first = FieldNumber(date, 0);
                const auto second = FieldNumber(date, 3);
                // Only the first bad date is kept as badDate; empty dates are skipped and do not
                // count as bad.
                if (!first || !second) {
                    // Not counted; the reader names the line, and the rest still vote.
                    if (!result.badDate)
                        result.badDate = i;
                    continue;
                }
                if (*first > 12)
                    ++firstAbove12;
                if (*second > 12)
                    ++secondAbove12;
                // After each counted date the running choice gets a vote, and while both counts
                // are equal the last choice stands. Example: "05-03-2000" keeps day-first (a vote
                // for 2), then "12-25-1999" has 25 in its second field and switches to month-first
                // (a vote for 1).
                if (firstAbove12 > secondAbove12)
                    choice = 2;
                else if (firstAbove12 < secondAbove12)
                    choice = 1;
                ++votes[static_cast<std::size_t>(choice)];
            }
            // One more vote for the final choice: in the example above the votes become 0, 2 and
            // 1, so month-first wins.
            ++votes[static_cast<std::size_t>(choice)];
        }
    }
    // A format wins only with more votes than each of the others; with no vote at all (no dates,
    // or an empty first date) none does, and the format is the initial choice, 0.
    for (std::size_t i = 0; i < votes.size(); ++i) {
        bool beatsBoth = true;
        for (std::size_t j = 0; j < votes.size(); ++j)
            if (j != i && votes[i] <= votes[j])
                beatsBoth = false;
        if (beatsBoth) {
            result.format = static_cast<int>(i);
            return result;
        }
    }
    result.format = choice;
    return result;
}

} // namespace natalium
