#pragma once
// Small text helpers used throughout the program. Positions are found from the left unless the
// name says "Last". All of them work on bytes; the separators they look for are ASCII, so a
// UTF-8 character is never split.
#include <string>
#include <string_view>

namespace natalium {

std::string TextAfterChar(char c, std::string_view s);
std::string TextAfterText(std::string_view t, std::string_view s);
std::string TextAfterLastChar(char c, std::string_view s);
std::string TextBeforeChar(char c, std::string_view s);
std::string TextBeforeText(std::string_view t, std::string_view s);
std::string TextBeforeLastChar(char c, std::string_view s);
std::string WithoutDigits(std::string_view s);
std::string NumberCharsOnly(std::string_view s);
std::string DigitsOnly(std::string_view s);
std::string WithoutBlanks(std::string_view s);
std::string TrimLeadingBlanks(std::string_view s);
std::string TrimTrailingBlanks(std::string_view s);

// Without the blanks and tabs at either end.
std::string_view TrimBlanksAndTabs(std::string_view s);

// `folder` with one slash at its end, ready for a file name to be appended.
std::string Slashed(std::string folder);

// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

} // namespace natalium
