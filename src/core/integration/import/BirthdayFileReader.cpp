/*
 * Reads birthday(1)-style text into an ImportReading. It decodes the bytes and takes them line by
 * line. Each line is cleaned of control characters and trimmed, then split at its first '='. The
 * text before the '=' is the name; the text after it is split into words, the first of which is
 * the date and the rest options. Every line ends one of four ways: passed over, counted unreadable
 * with a reason, counted without a birthday with a reason, or added as a birthday. The line number
 * in each reason counts every line, blank ones too.
 */
#include "core/integration/import/BirthdayFileReader.h"

#include "core/model/DataFileFormat.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "platform/PrintableText.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <string>
#include <vector>

namespace natalium {
namespace {

// Checking the length before the digits keeps `n` to at most four digits, so it cannot overflow.
// Empty text, a sign or a space fails. For example, "07" with bounds 1 and 2 gives 7.
bool ReadNumber(std::string_view text, std::size_t minDigits, std::size_t maxDigits, int& n)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return false;
    n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// "DD/MM", "DD/MM/YY" (19YY) or "DD/MM/YYYY".
bool ParseDate(std::string_view text, int& year, int& month, int& day)
{
    // The day is the text before the first '/'; the month runs to the second '/' or to the end.
    // For example, "03/11/85" gives day 3, month 11 and year 1985.
    const std::size_t first = text.find('/');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = text.find('/', first + 1);
    const std::string_view monthText = text.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (!ReadNumber(text.substr(0, first), 1, 2, day) || !ReadNumber(monthText, 1, 2, month))
        return false;
    year = kYearUnknown;
    if (second != std::string_view::npos) {
        const std::string_view yearText = text.substr(second + 1);
        // Exactly two digits take 1900 added; otherwise exactly four nonzero digits are required,
        // so "123" or "0000" fails.
        if (yearText.size() == 2 && ReadNumber(yearText, 2, 2, year))
            year += 1900;
        else if (!ReadNumber(yearText, 4, 4, year) || year == 0)
            return false;
    }
    // With no year, the date is checked against 2000, a leap year, so "29/02" without a year is
    // accepted.
    return IsValidCivilDate(year == kYearUnknown ? 2000 : year, month, day);
}

// A run of blanks or tabs counts as one separator, so no empty word is ever returned.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

ImportReading ReadBirthdayFile(std::string_view bytes, std::string_view languageCode)
{
    ImportReading reading;
    const std::string text = DecodeFileText(bytes);
    std::size_t lineNumber = 0;
    ForEachLine(text, [&](std::string_view raw) {
        ++lineNumber;
        // Control characters would reach a terminal in the report, and the list's file.
        const std::string printable = ReplaceControlCharacters(raw);
        const std::string_view line = TrimBlanksAndTabs(printable);
        // Lines starting with '#' are comments and lines starting with '&' are includes; both are
        // passed over without a count.
        if (line.empty() || line.front() == '#' || line.front() == '&')
            return;
        const std::string where =
            EnNl(languageCode, "Line ", "Regel ") + std::to_string(lineNumber);
        // Only the first '=' splits the line; any later '=' stays in the words after it.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            ++reading.unreadable;
            reading.AddReason(where + EnNl(languageCode, ": no \"=\" between name and date",
                                           ": geen \"=\" tussen naam en datum"));
            return;
        }
        const std::string name(TrimBlanksAndTabs(line.substr(0, equals)));
        const std::vector<std::string_view> words = Words(line.substr(equals + 1));
        // The loop starts at 1 because word 0 is the date. An "ann" or "ev" option makes the line
        // no birthday even when its date or name would not read.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "ann" || words[i] == "ev") {
                ++reading.withoutBirthday;
                reading.AddReason(
                    where + " (" + name +
                    EnNl(languageCode, "): not a birthday (", "): geen verjaardag (") +
                    std::string(words[i]) + ")");
                return;
            }
        }
        ImportedBirthday birthday;
        birthday.name = name;
        // An empty name, a missing date or a bad date all make the line unreadable. The reason
        // adds the missing name only when the name is empty.
        if (name.empty() || words.empty() ||
            !ParseDate(words[0], birthday.year, birthday.month, birthday.day)) {
            ++reading.unreadable;
            const std::string date = words.empty() ? std::string() : std::string(words[0]);
            reading.AddReason(where + EnNl(languageCode,
                                           ": '" + date + "' is not a valid date" +
                                               (name.empty() ? " or the name is missing" : ""),
                                           ": '" + date + "' is geen geldige datum" +
                                               (name.empty() ? " of de naam ontbreekt" : "")));
            return;
        }
        reading.birthdays.push_back(std::move(birthday));
    });
    return reading;
}

} // namespace natalium
