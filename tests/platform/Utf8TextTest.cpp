/*
 * Tests the UTF-8 helpers on fixed byte strings. The validity check must reject overlong forms,
 * surrogates, values above U+10FFFF and truncated sequences. Windows-1252 text is converted to
 * UTF-8. DecodeFileText keeps valid UTF-8, dropping a leading byte-order mark, and converts
 * anything else as Windows-1252. Length and cutting count characters, not bytes, and case folding
 * touches ASCII only.
 */
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium {
namespace {

TEST(Utf8Text, ValidityOfByteSequences)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"ascii", "Jan Jansen", true},
        {"two-byte e acute", "Ren\xC3\xA9", true},
        {"three-byte euro", "\xE2\x82\xAC", true},
        {"four-byte emoji", "\xF0\x9F\x8E\x82", true},
        {"NUL byte is a valid character", std::string("a\0b", 3), true},
        {"lone Windows-1252 e acute", "Ren\xE9", false},
        {"truncated sequence at end", "abc\xE2\x82", false},
        {"stray continuation", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"invalid lead byte", "\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(Utf8Text, Windows1252Conversion)
{
    EXPECT_EQ(Windows1252ToUtf8("Ren\xE9 \x80 \x9F\xFF"),
              "Ren\xC3\xA9 \xE2\x82\xAC \xC5\xB8\xC3\xBF");
    // Unassigned codes become the replacement character rather than vanishing.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x8F\x90\x9D"),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // 256 NUL bytes followed by high bytes, one of them unassigned, must still convert to valid
    // UTF-8.
    EXPECT_TRUE(IsValidUtf8(Windows1252ToUtf8(std::string(256, '\0') + "\x80\x81\xFE")));
}

TEST(Utf8Text, DecodeFileTextKeepsUtf8AndConvertsTheRest)
{
    EXPECT_EQ(DecodeFileText("Ren\xC3\xA9\r\n"), "Ren\xC3\xA9\r\n");
    // A leading byte-order mark is dropped when the rest is valid UTF-8, while CRLF line ends are
    // kept as they are.
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFRen\xC3\xA9"), "Ren\xC3\xA9");
    EXPECT_EQ(DecodeFileText("Ren\xE9"), "Ren\xC3\xA9");
    // A byte-order mark before invalid text is itself converted, so nothing is lost.
    EXPECT_EQ(DecodeFileText("\xEF\xBB\xBF\xE9"), "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9");
}

TEST(Utf8Text, LengthAndLeftCountCharacters)
{
    const std::string name = "Ren\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x82x"; // R e n é € 🎂 x
    // The name holds 7 characters in 13 bytes: three one-byte characters, then a two-, a three-
    // and a four-byte one, then one more byte.
    EXPECT_EQ(Utf8Length(name), 7U);
    EXPECT_EQ(Utf8Length(""), 0U);
    EXPECT_EQ(Utf8Left(name, 0), "");
    EXPECT_EQ(Utf8Left(name, 3), "Ren");
    EXPECT_EQ(Utf8Left(name, 4), "Ren\xC3\xA9");
    // Six characters end right after the four-byte character; the loop below checks every count up
    // to one past the length, so a cut never lands inside a sequence.
    EXPECT_EQ(Utf8Left(name, 6), "Ren\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x82");
    EXPECT_EQ(Utf8Left(name, 7), name);
    EXPECT_EQ(Utf8Left(name, 100), name);
    for (std::size_t n = 0; n <= 8; ++n)
        EXPECT_TRUE(IsValidUtf8(Utf8Left(name, n))) << n;
}

TEST(Utf8Text, CaseFoldingIsAsciiOnly)
{
    EXPECT_EQ(LowerAscii("NaTaLiUm.DAT \xC3\x89"), "natalium.dat \xC3\x89");
    EXPECT_TRUE(EqualNoCase("natalium.DAT", "Natalium.dat"));
    EXPECT_FALSE(EqualNoCase("Natalium.dat", "Natalium.da"));
    EXPECT_FALSE(EqualNoCase("\xC3\x89", "\xC3\xA9")); // É and é differ outside ASCII
}

} // namespace
} // namespace natalium
