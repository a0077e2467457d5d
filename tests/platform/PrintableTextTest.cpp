/*
 * Checks two text helpers against fixed cases. ReplaceControlCharacters swaps control characters
 * for R but keeps tabs and printable text. CutWithEllipsis keeps a given number of characters, not
 * bytes, and adds a marker only when it has cut something.
 */
#include "platform/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace natalium {
namespace {

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

TEST(PrintableText, ControlCharactersBecomeTheReplacementCharacter)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain \xC3\xA9 text", "plain \xC3\xA9 text"},
        {"tab\tstays", "tab\tstays"},
        {std::string("nul\0bel\x07"
                     "esc\x1b"
                     "cr\rlf\n",
                     18),
         "nul" + R + "bel" + R + "esc" + R + "cr" + R + "lf" + R},
        {"del\x7f", "del" + R},
        // C1 controls U+0080..U+009F; U+00A0 (no-break space) is no control.
        {"\xC2\x80"
         "a\xC2\x9F"
         "b\xC2\xA0",
         R + "a" + R + "b\xC2\xA0"},
        // Not UTF-8: read as Windows-1252, where 0x9B is a printable quotation mark.
        {"caf\xE9 \x9B", "caf\xC3\xA9 \xE2\x80\xBA"},
    };
    // Each failure is reported with its input, and the loop goes on through the remaining cases.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceControlCharacters(c.in), c.out) << c.in;
}

TEST(PrintableText, CutsCountCharactersAndNeverSplitOne)
{
    // A text exactly as long as the limit comes back unchanged and without a marker.
    EXPECT_EQ(CutWithEllipsis("abc", 3), "abc");
    EXPECT_EQ(CutWithEllipsis("abcd", 3), "abc\xE2\x80\xA6");
    EXPECT_EQ(CutWithEllipsis("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3),
              "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(CutWithEllipsis("\xF0\x9F\x8E\x82\xF0\x9F\x8E\x82", 1),
              "\xF0\x9F\x8E\x82\xE2\x80\xA6");
    EXPECT_EQ(CutWithEllipsis("", 0), "");
}

} // namespace
} // namespace natalium
