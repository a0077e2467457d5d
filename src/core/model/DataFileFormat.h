#pragma once
// The birthday data file's text: how a line is understood when read, how an entry is written,
// and how the date format is told from the dates read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

class EntryList;

// Every written line is exactly this many characters long (without its line ending).
inline constexpr std::size_t kDataLineLength = 40;

struct DataLine {
    std::string date; // the date part as it stands in the line
    std::string name; // without leading and trailing blanks
};

// A line of a data file as read: split at semicolons when it holds one, else at spaces; taken
// only when the date part begins with a digit. Control characters are read as spaces.
std::optional<DataLine> ParseDataLine(std::string_view line);

// The same split without copying, for a line that holds no control character (as good as every
// line): the two parts point into `line`.
struct DataLineView {
    std::string_view date;
    std::string_view name;
};
std::optional<DataLineView> SplitDataLine(std::string_view line);
// Whether `line` holds a control character, which ParseDataLine reads as a space.
bool HasControlCharacter(std::string_view line);

// Splits file text (already UTF-8) into lines ending in CR LF, LF or CR.
std::vector<std::string_view> SplitLines(std::string_view text);

// Calls `line` with every line of the text, as SplitLines would list them, without building
// the list.
template <typename LineFunction> void ForEachLine(std::string_view text, LineFunction&& line)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        line(text.substr(start, end - start));
        if (end == text.size())
            break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// One written line: date, a space, the name, blanks up to 40 characters; what does not fit is
// cut at character 40 (never inside a character). A ";" in the name is written as "," because a
// semicolon would make the line read back as a different date and name.
std::string FormatDataLine(std::string_view date, std::string_view name);

// The whole file as written: one line ending in CR LF for every row from row 1 on whose date is
// not empty, in list order.
std::string DataFileText(const EntryList& entries);

struct DateFormatDetection {
    int format = 0; // 0 "yyyy-mm-dd", 1 "mm-dd-yyyy", 2 "dd-mm-yyyy"
    // The first date (index into the dates given) whose day or month field is not a number;
    // it took no part in the vote.
    std::optional<std::size_t> badDate;
};

// Tells the date format from the dates of the entries in list order: a first date without "-"
// as its third character means year first; otherwise the first 50 dates vote for day-first or
// month-first by which of their two leading fields is more often above 12.
DateFormatDetection DetectDateFormat(const std::vector<std::string>& dates);

} // namespace natalium
