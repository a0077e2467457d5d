/*
 * Runs each text helper on edge inputs from one table. Each case wraps its call in a lambda, so
 * the table can mix helpers that take different arguments, and failures are labelled with the
 * case's what text.
 */
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace natalium {
namespace {

struct TextCase {
    const char* what;
    std::function<std::string()> call;
    std::string expected;
};

TEST(TextHelpers, EdgeBehaviour)
{
    // When the character or text is missing, every After and Before helper returns an empty string
    // rather than the whole input; TextBeforeText with the match at the very start also gives an
    // empty string. NumberCharsOnly keeps digits, points and commas, while DigitsOnly keeps digits
    // alone.
    const TextCase cases[] = {
        {"after first _", [] { return TextAfterChar('_', "Trans_cu_nl"); }, "cu_nl"},
        {"after char missing", [] { return TextAfterChar('_', "Trans"); }, ""},
        {"after text", [] { return TextAfterText("ab", "xxabyy"); }, "yy"},
        {"after text missing", [] { return TextAfterText("zz", "abc"); }, ""},
        {"after last /", [] { return TextAfterLastChar('/', "/data/Natalium"); }, "Natalium"},
        {"after last of empty", [] { return TextAfterLastChar('/', ""); }, ""},
        {"after last missing", [] { return TextAfterLastChar('/', "abc"); }, ""},
        {"before char", [] { return TextBeforeChar('.', "Natalium.dat"); }, "Natalium"},
        {"before char missing", [] { return TextBeforeChar('.', "Natalium"); }, ""},
        {"before text at start", [] { return TextBeforeText("ab", "abc"); }, ""},
        {"before text", [] { return TextBeforeText("b", "abc"); }, "a"},
        {"before text missing", [] { return TextBeforeText("x", "abc"); }, ""},
        {"before last /", [] { return TextBeforeLastChar('/', "/data/Natalium"); }, "/data"},
        {"before last missing", [] { return TextBeforeLastChar('/', "abc"); }, ""},
        {"without digits", [] { return WithoutDigits("a1b2c3"); }, "abc"},
        {"number chars", [] { return NumberCharsOnly("v 2.34a, 1"); }, "2.34,1"},
        {"digits only", [] { return DigitsOnly(" 2x0 "); }, "20"},
        {"without blanks", [] { return WithoutBlanks(" a b "); }, "ab"},
        {"trim leading", [] { return TrimLeadingBlanks("  a "); }, "a "},
        {"trim leading blanks only", [] { return TrimLeadingBlanks("   "); }, ""},
        {"trim trailing", [] { return TrimTrailingBlanks(" a  "); }, " a"},
        {"trim trailing blanks only", [] { return TrimTrailingBlanks("   "); }, "   "},
    };
    // The helper runs only here, inside the expectation, so every case is evaluated even after an
    // earlier one fails.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
}

} // namespace
} // namespace natalium
