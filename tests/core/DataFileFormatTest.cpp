/*
 * Tests the line-level rules of the data file format: ParseDataLine reads one line into a date and
 * a name, SplitLines cuts text into lines, and FormatDataLine writes a 40-character line.
 * DataFileText builds a whole file from an EntryList. DetectDateFormat chooses among year-first
 * (0), month-first (1) and day-first (2) by votes from the first entries, and it reports the first
 * date it cannot read.
 */
#include "core/model/DataFileFormat.h"

#include "core/model/EntryList.h"
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace natalium {
namespace {

TEST(DataFileFormat, ReadingRules)
{
    struct Case {
        std::string line;
        bool taken;
        std::string date;
        std::string name;
    };
    // A line must start with its date: a leading blank or semicolon makes the line no entry. On a
    // blank-separated line the date runs to the first blank, or to a tab, and the name loses its
    // trailing blanks but keeps inner runs of blanks. On a semicolon line the second field is the
    // name and any later fields are dropped. The 15-byte string keeps its NUL byte, which is read
    // as a blank.
    const Case cases[] = {
        {"12-03-1965 John Smith", true, "12-03-1965", "John Smith"},
        {"1965-03-12;Smith, John;London", true, "1965-03-12", "Smith, John"},
        {"List of 2019", false, "", ""},
        {" 12-03-1965 John Smith", false, "", ""},
        {";12-03-1965;John", false, "", ""},
        {"", false, "", ""},
        {"12-03-1965    Anna  de Vries   ", true, "12-03-1965", "Anna  de Vries"},
        {"12-03-1965", true, "12-03-1965", ""},
        {"12-03-1965      ", true, "12-03-1965", ""},
        {"12 03 1965;Jan", true, "12 03 1965", "Jan"}, // blanks inside a field kept
        {"01-02-1999 ;semi after", true, "01-02-1999 ", "semi after"},
        {"7x;;", true, "7x", ""},
        {std::string("12-03-1965 Nu\0l", 15), true, "12-03-1965", "Nu l"},
        {"12-03-1965\tTab", true, "12-03-1965", "Tab"},
    };
    for (const auto& c : cases) {
        const auto line = ParseDataLine(c.line);
        ASSERT_EQ(line.has_value(), c.taken) << c.line;
        if (line) {
            EXPECT_EQ(line->date, c.date) << c.line;
            EXPECT_EQ(line->name, c.name) << c.line;
        }
    }
}

TEST(DataFileFormat, LineEndingsOfAnyKind)
{
    using Lines = std::vector<std::string_view>;
    // CR LF, LF and a lone CR each end one line. A break at the very end adds no empty line, while
    // an empty line between two breaks is kept.
    EXPECT_EQ(SplitLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), Lines{});
}

TEST(DataFileFormat, WrittenLinesAreFortyCharacters)
{
    const std::string name35 = "Bartholomeus Alexander van den Berg";
    ASSERT_EQ(name35.size(), 35U);
    const std::string line = FormatDataLine("12-03-1965", name35);
    // The date (10), one blank and the name fill exactly 40 characters, so a 35-character name is
    // cut to its first 29.
    EXPECT_EQ(line, "12-03-1965 " + name35.substr(0, 29));

    // Short names are padded with blanks to 40: 10 + 1 + 3 + 26. With no name, the date is
    // followed by 30 blanks.
    EXPECT_EQ(FormatDataLine("12-03-1965", "Jan"), "12-03-1965 Jan" + std::string(26, ' '));
    EXPECT_EQ(FormatDataLine("12-03-1965", ""), "12-03-1965" + std::string(30, ' '));

    // Characters, not bytes: accented letters count once and are never split.
    const std::string accented =
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"; // 15 x é
    // Thirty two-byte characters are cut to 29 characters (58 bytes). The cut falls between
    // characters, so the result stays valid UTF-8.
    const std::string cut = FormatDataLine("12-03-1965", accented + accented);
    EXPECT_EQ(Utf8Length(cut), kDataLineLength);
    EXPECT_TRUE(IsValidUtf8(cut));
    // The padding is counted in characters, so a four-character name with one two-byte character
    // still gives a line of 40 characters, which is 41 bytes.
    EXPECT_EQ(Utf8Length(FormatDataLine("12-03-1965", "Ren\xC3\xA9")), kDataLineLength);

    // A semicolon in a name would turn the line into a semicolon line on reading.
    const auto back = ParseDataLine(FormatDataLine("12-03-1965", "Smith; John"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->date, "12-03-1965");
    // On writing, the semicolon is turned into a comma. Read back, the line is then a
    // blank-separated line, and the name keeps its words.
    EXPECT_EQ(back->name, "Smith, John");
}

TEST(DataFileFormat, FileTextSkipsRowsWithoutDate)
{
    EntryList list;
    list.ResetToHeading({"Name", "Date", "Age"});
    // Cells after the date column, such as the age, are not written. Only the date and the name
    // make a line.
    list.AppendRow({"Jan", "12-03-1965", " 59", "", "", "", "  100", "23813"});
    list.AppendRow({"No date", ""});
    list.AppendRow({"", "01-01-3000"});
    list.AppendRow();
    // The heading row, the row with no date and the empty last row give no line. A row with a date
    // but no name is kept, and every line ends in CR LF.
    EXPECT_EQ(DataFileText(list), "12-03-1965 Jan" + std::string(26, ' ') + "\r\n" + "01-01-3000" +
                                      std::string(30, ' ') + "\r\n");
}

TEST(DataFileFormat, DateFormatDetection)
{
    using Dates = std::vector<std::string>;
    struct Case {
        const char* what;
        Dates dates;
        int format;
    };
    // 50 month-first entries; 51 day-first ones after them would outvote them if counted.
    Dates fiftyAndMore(50, "03-25-1990");
    fiftyAndMore.insert(fiftyAndMore.end(), 100, "25-03-1990");
    // One day-first entry followed by three month-first ones gives month-first. The first entry
    // does not fix the result; the counts do.
    Dates dayFirstThenMonthFirst = {"25-03-1965"};
    dayFirstThenMonthFirst.insert(dayFirstThenMonthFirst.end(), 3, "03-25-1965");
    const Case cases[] = {
        {"no entries", {}, 0},
        {"empty first date", {"", "25-03-1965"}, 0},
        {"year first", {"1965-03-12", "25-03-1965", "26-03-1965"}, 0},
        {"single-digit day", {"1-03-1965", "25-03-1965"}, 0},
        {"day above 12", {"25-03-1965", "12-03-1970"}, 2},
        {"month above 12", {"03-25-1965", "12-03-1970"}, 1},
        {"all fields 12 or less read day first", {"01-02-1990", "12-11-1980", "05-05-2000"}, 2},
        {"entries after the 50th do not vote", fiftyAndMore, 1},
        {"votes follow the running counts", dayFirstThenMonthFirst, 1},
        {"tied votes go to the last choice", {"25-03-1965", "03-25-1965", "03-26-1965"}, 1},
    };
    for (const auto& c : cases) {
        const DateFormatDetection found = DetectDateFormat(c.dates);
        EXPECT_EQ(found.format, c.format) << c.what;
        EXPECT_FALSE(found.badDate.has_value()) << c.what;
    }
}

TEST(DataFileFormat, UnreadableDateIsNamedAndTheRestStillVotes)
{
    // The second entry cannot be read, so badDate is its zero-based index 1. Detection still goes
    // on, and the later entry with a day above 12 makes the format day-first (2).
    const auto found = DetectDateFormat({"12-03-1965", "1x-05-1970", "12-", "25-12-1990"});
    ASSERT_TRUE(found.badDate.has_value());
    EXPECT_EQ(*found.badDate, 1U);
    EXPECT_EQ(found.format, 2);
}

} // namespace
} // namespace natalium
