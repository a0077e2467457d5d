#pragma once
// UTF-8 text handling: lengths and cuts count characters, never bytes, and files that are not
// valid UTF-8 (brought over from Windows) are read as Windows-1252.
#include <cstddef>
#include <string>
#include <string_view>

namespace natalium {

bool IsValidUtf8(std::string_view bytes);

// Appends the character `code` in UTF-8; NUL, lone surrogates and codes beyond Unicode become
// U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// The character a Windows-1252 byte stands for (the five unassigned codes give U+FFFD).
char32_t Windows1252CodePoint(unsigned char byte);

// Windows-1252 bytes to UTF-8 (the five unassigned codes map to U+FFFD).
std::string Windows1252ToUtf8(std::string_view bytes);

// The text of a file's bytes as UTF-8: unchanged when valid UTF-8 (a leading byte-order mark
// removed), else converted from Windows-1252.
std::string DecodeFileText(std::string_view bytes);

// Number of characters (code points) of valid UTF-8 text.
std::size_t Utf8Length(std::string_view text);

// The first `count` characters of the text; never splits a character.
std::string Utf8Left(std::string_view text, std::size_t count);

// ASCII-only case folding, used for names compared without regard to case.
std::string LowerAscii(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace natalium
