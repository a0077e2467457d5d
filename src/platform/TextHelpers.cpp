/*
 * Cuts texts at a separator, filters out characters and trims blanks, byte by byte. The cutting
 * helpers give an empty text when the separator is missing, never the whole input.
 */
#include "platform/TextHelpers.h"

#include <algorithm>

namespace natalium {

std::string TextAfterChar(char c, std::string_view s)
{
    // For '=' and "a=b=c" the text after the first '=' is "b=c".
    const auto pos = s.find(c);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos + 1));
}

std::string TextAfterText(std::string_view t, std::string_view s)
{
    const auto pos = s.find(t);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos + t.size()));
}

std::string TextAfterLastChar(char c, std::string_view s)
{
    // Searches from the right: '/' and "a/b/c" give "c".
    const auto pos = s.rfind(c);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos + 1));
}

std::string TextBeforeChar(char c, std::string_view s)
{
    const auto pos = s.find(c);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(0, pos));
}

std::string TextBeforeText(std::string_view t, std::string_view s)
{
    // Empty also when t opens s: there is nothing before it.
    const auto pos = s.find(t);
    return pos == std::string_view::npos || pos == 0 ? std::string()
                                                     : std::string(s.substr(0, pos));
}

std::string TextBeforeLastChar(char c, std::string_view s)
{
    // '/' and "a/b/c" give "a/b"; "abc" gives an empty text.
    const auto pos = s.rfind(c);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(0, pos));
}

namespace {
template <typename Keep> std::string Filter(std::string_view s, Keep keep)
{
    std::string out;
    // The result is never longer than s, so one reservation covers every append.
    out.reserve(s.size());
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), keep);
    return out;
}
bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}
} // namespace

std::string WithoutDigits(std::string_view s)
{
    return Filter(s, [](char ch) { return !IsDigit(ch); });
}

std::string NumberCharsOnly(std::string_view s)
{
    // Both separators are kept, so "1.234,50 EUR" gives "1.234,50".
    return Filter(s, [](char ch) { return IsDigit(ch) || ch == ',' || ch == '.'; });
}

std::string DigitsOnly(std::string_view s)
{
    return Filter(s, IsDigit);
}

std::string WithoutBlanks(std::string_view s)
{
    // Only the space counts as a blank here; tabs stay.
    return Filter(s, [](char ch) { return ch != ' '; });
}

std::string TrimLeadingBlanks(std::string_view s)
{
    // Unlike TrimTrailingBlanks, a text of blanks only comes back empty.
    const auto pos = s.find_first_not_of(' ');
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos));
}

std::string TrimTrailingBlanks(std::string_view s)
{
    // A text of blanks only comes back unchanged; callers rely on it to keep such values.
    const auto pos = s.find_last_not_of(' ');
    return pos == std::string_view::npos ? std::string(s) : std::string(s.substr(0, pos + 1));
}

std::string_view TrimBlanksAndTabs(std::string_view text)
{
    // Works on the view itself, so the result points into the caller's text and lives only as long
    // as it.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string Slashed(std::string folder)
{
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

int HexDigitValue(char c)
{
    // Each range maps by offset: 'F' and 'f' give 15, '7' gives 7.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace natalium
