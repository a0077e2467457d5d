/*
 * Checks, converts and measures UTF-8 text. IsValidUtf8 walks the bytes with SequenceLength, which
 * accepts only well-formed sequences. DecodeFileText uses that check to keep valid input as it is
 * and to send anything else through Windows1252ToUtf8, which encodes each upper-half byte with
 * AppendUtf8. Utf8Length and Utf8Left count characters by skipping continuation bytes, while
 * LowerAscii and EqualNoCase fold ASCII letters only.
 */
#include "platform/Utf8Text.h"

#include <array>
#include <cstdint>

namespace natalium {

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

// Byte length of the character starting at `pos`, or 0 when the bytes there are not a
// well-formed UTF-8 sequence (overlong forms, surrogates and codes above U+10FFFF included).
std::size_t SequenceLength(std::string_view bytes, std::size_t pos)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        // Reached by a stray continuation byte, by 0xC0 and 0xC1 (which could only start overlong
        // forms) and by 0xF5 to 0xFF.
        return 0;
    }
    // A sequence cut off by the end of the input is rejected before any byte past the end is read.
    if (pos + length > bytes.size())
        return 0;
    // Only the second byte has a narrowed range; E0 80 80, for example, fails here because 0x80 is
    // below 0xA0.
    const unsigned char second = at(pos + 1);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(pos + i)))
            return 0;
    return length;
}

} // namespace

void AppendUtf8(std::string& out, char32_t code)
{
    // A NUL, a lone surrogate or a code beyond Unicode becomes the replacement character.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    // Example: U+00E9 takes the two-byte branch, giving 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0U | (code >> 6));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0U | (code >> 12));
        out += static_cast<char>(0x80U | ((code >> 6) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (code >> 18));
        out += static_cast<char>(0x80U | ((code >> 12) & 0x3FU));
        out += static_cast<char>(0x80U | ((code >> 6) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    }
}

char32_t Windows1252CodePoint(unsigned char byte)
{
    // Bytes 0x80 to 0x9F; the rest of the upper half equals Latin-1.
    static constexpr std::array<char32_t, 32> kHigh = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Bytes below 0x80 and from 0xA0 up return their own value, so 0xE9 gives U+00E9; bytes 0x80
    // to 0x9F index the table at byte minus 0x80.
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = SequenceLength(bytes, pos);
        // One bad sequence anywhere rejects the whole input; empty input passes because the loop
        // never runs.
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            AppendUtf8(out, Windows1252CodePoint(byte));
    }
    return out;
}

std::string DecodeFileText(std::string_view bytes)
{
    // Validity is checked first, so a byte-order mark is removed only from valid UTF-8; a file
    // with one stray 0xE9 fails the check and is converted whole, that byte becoming C3 A9.
    if (IsValidUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return Windows1252ToUtf8(bytes);
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t count = 0;
    // Each byte that is not a continuation starts a character, so "a" followed by C3 A9 counts 2;
    // on invalid input each stray lead byte counts as one.
    for (const char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::string Utf8Left(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t taken = 0; pos < text.size() && taken < count; ++taken) {
        // Steps past the lead byte and then its continuations; "a", C3 A9, "b" with count 2 stops
        // at pos 3. A count of 0 gives empty text, and a count beyond the end gives the whole
        // text.
        ++pos;
        while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    return std::string(text.substr(0, pos));
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // ASCII folding keeps the length, so texts of different sizes can never match, and the size
    // test spares both copies.
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

} // namespace natalium
