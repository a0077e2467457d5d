/*
 * Checks ReadRtf and ReadRtfFile, which turn RTF text into a RichDocument of paragraphs made of
 * formatted runs. They also report whether the input was RTF at all and whether it was read to its
 * end. One word-processor document checks fonts, colours, sizes, alignment and tab stops. A table
 * of cases checks escapes and special characters, and damaged input checks that text read before
 * the damage is kept. Finally, the news files shipped with the program are read from disk in both
 * languages.
 */
#include "core/lists/RtfReader.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

namespace natalium::test {
namespace {

// What a word processor saves for a short formatted text: tables of fonts, colours and styles,
// document information, a generator note, a picture, Unicode with fallbacks.
constexpr const char* kWordProcessorText =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana{\\*\\panose 020b0604030504040204};}{\\f1\\froman "
    "Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Nieuws}{\\author Someone}}{\\*\\generator Writer "
    "7;}\r\n"
    "\\pard\\qc\\b\\fs32 Natalium\\b0\\par\r\n"
    "\\pard\\fs20 Plain, {\\i italic}, {\\ul under}{\\cf1 red} and \\cf2 green\\cf0 .\\par\r\n"
    "\\pard\\tx1440\\tx720 Name\\tab Date\\par\r\n"
    "caf\\'e9 \\u8364?  \\u-10179?\\u-8704? {\\*\\unknowngroup hidden}{\\pict\\pngblip "
    "89504e47}end\\line\r\n"
    "last}";

TEST(RtfReader, ReadsWhatAWordProcessorSaves)
{
    const RtfReadResult read = ReadRtf(kWordProcessorText);
    ASSERT_TRUE(read.isRtf);
    EXPECT_TRUE(read.complete);
    const RichDocument& doc = read.document;
    EXPECT_EQ(doc.fontName, "Verdana");
    EXPECT_EQ(doc.PlainText(), "Natalium\nPlain, italic, underred and green.\nName\tDate\n"
                               "café €  \xF0\x9F\x98\x80 end\nlast");
    // There are five paragraphs: the three \par marks end three, \line starts another, and the
    // final text is closed by the end of the document without a mark.
    ASSERT_EQ(doc.paragraphs.size(), 5U);

    const Paragraph& title = doc.paragraphs[0];
    EXPECT_EQ(title.alignment, ParagraphAlignment::Center);
    ASSERT_EQ(title.runs.size(), 1U);
    EXPECT_TRUE(title.runs[0].bold);
    // \fs counts half points, so \fs32 is 16 points.
    EXPECT_EQ(title.runs[0].pointSize, 16.0);

    const Paragraph& body = doc.paragraphs[1];
    EXPECT_EQ(body.alignment, ParagraphAlignment::Left);
    // Looks up a run by its exact text. On failure it records the error and returns the first run,
    // so the reference stays valid.
    const auto runWith = [&body](const std::string& text) -> const TextRun& {
        for (const TextRun& run : body.runs)
            if (run.text == text)
                return run;
        ADD_FAILURE() << "no run " << text;
        return body.runs.front();
    };
    EXPECT_TRUE(runWith("italic").italic);
    EXPECT_TRUE(runWith("under").underline);
    // Entry 0 of the colour table is empty, so \cf1 is red, \cf2 is green, and \cf0 leaves a run
    // without a colour.
    EXPECT_EQ(runWith("red").color, std::optional<std::uint32_t>(0xFF0000));
    EXPECT_EQ(runWith(" and ").color, std::nullopt);
    EXPECT_EQ(runWith("green").color, std::optional<std::uint32_t>(0x008000));
    EXPECT_EQ(runWith(".").color, std::nullopt);
    for (const TextRun& run : body.runs) {
        EXPECT_FALSE(run.bold) << run.text;
        // The \fs20 at the paragraph start carries to every run, including the grouped ones,
        // giving 10 points.
        EXPECT_EQ(run.pointSize, 10.0) << run.text;
    }
    // \tx counts twips, twenty to a point, so 1440 and 720 become 72 and 36. The stops are listed
    // in ascending order even though they were written the other way.
    EXPECT_EQ(doc.paragraphs[2].tabStops, (std::vector<double>{36.0, 72.0}));
}

TEST(RtfReader, EscapesAndSymbols)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 a\\\\b\\{c\\}}", "a\\b{c}"},
        {"{\\rtf1 \\'80\\'e9\\'FF}", "€éÿ"},
        {"{\\rtf1\\uc2 \\u233\\'65\\'65x}", "éx"}, // two fallback characters dropped
        {"{\\rtf1\\uc0 \\u233 x}", "éx"},
        {"{\\rtf1 {\\uc2 \\u233 ab}c\\u233 de}", "écée"}, // \uc is per group
        {"{\\rtf1 a\\~b\\_c\\-d}", "a\xC2\xA0"
                                   "b\xE2\x80\x91"
                                   "cd"},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}", "—–•‘’“”"},
        {"{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
        {"{\\rtf1 line\r\nbreaks\r\nignored}", "linebreaksignored"},
        {"{\\rtf1 a\\\nb}", "a\nb"},
        {"{\\rtf1 \\u-1? \\u55357?x\\u-9000?}", "\xEF\xBF\xBF x\xEF\xBF\xBD"}, // lone surrogates
        {"{\\rtf1 \\unknownword123 kept {\\unknowndest shown}}", "kept shown"},
        {"{\\rtf1 {\\*\\ignorable {nested} hidden}shown}", "shown"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"{\\rtf1 \\b bold\\b0 \\plain x\\'01\\u7?}", "boldx"}, // no control characters
        {"{\\rtf1 \\fs999999999999 big}", "big"},
    };
    for (const auto& c : cases) {
        const RtfReadResult read = ReadRtf(c.rtf);
        EXPECT_TRUE(read.isRtf);
        EXPECT_EQ(read.document.PlainText(), c.text) << c.rtf;
    }
}

TEST(RtfReader, DamagedInputGivesWhatCouldBeRead)
{
    // Not RTF.
    for (const char* text : {"", "   ", "plain text {\\rtf1 x}", "\x89PNG\r\n", "{\\rt"}) {
        const RtfReadResult read = ReadRtf(text);
        EXPECT_FALSE(read.isRtf) << text;
        EXPECT_TRUE(read.document.paragraphs.empty()) << text;
    }
    // Cut off inside a group and inside a control word.
    for (const char* text :
         {"{\\rtf1 first\\par second {\\b bold", "{\\rtf1 first\\par second {\\b bold\\",
          "{\\rtf1 first\\par second {\\b bold\\'4"}) {
        // Each text stops inside the bold group: once plainly, once in the middle of a control
        // word and once in the middle of a hex escape. isRtf stays true, complete turns false, and
        // all text before the cut is kept.
        const RtfReadResult read = ReadRtf(text);
        EXPECT_TRUE(read.isRtf);
        EXPECT_FALSE(read.complete);
        EXPECT_EQ(read.document.PlainText(), "first\nsecond bold") << text;
    }
    // Ten thousand nested groups: read past, the text around them kept, in bounded time.
    std::string deep = "{\\rtf1 before";
    deep += std::string(10000, '{') + "inside" + std::string(10000, '}') + " after}";
    RtfReadResult read = ReadRtf(deep);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.document.PlainText().substr(0, 6), "before");
    EXPECT_EQ(read.document.PlainText().substr(read.document.PlainText().size() - 6), " after");
    // ... and never closed.
    read = ReadRtf("{\\rtf1 x" + std::string(100000, '{'));
    EXPECT_FALSE(read.complete);
    // Only the text before the unclosed groups remains.
    EXPECT_EQ(read.document.PlainText(), "x");
    // Text after the outer group is not part of the document; an extra "}" ends it.
    EXPECT_EQ(ReadRtf("{\\rtf1 in}out").document.PlainText(), "in");
}

TEST(RtfReader, ShippedNewsFilesReadInBothLanguages)
{
    for (const char* name : {"Message.rtf", "Bericht.rtf"}) {
        RichDocument document;
        // NATALIUM_SOURCE_DATA names the folder that holds the shipped data files. Each file must
        // be read and must contain at least eight paragraphs, the version string and some bold
        // text.
        ASSERT_TRUE(ReadRtfFile(std::string(NATALIUM_SOURCE_DATA) + "/" + name, document)) << name;
        SCOPED_TRACE(name);
        EXPECT_GE(document.paragraphs.size(), 8U);
        EXPECT_NE(document.PlainText().find("2.34a"), std::string::npos);
        bool bold = false;
        for (const Paragraph& paragraph : document.paragraphs)
            for (const TextRun& run : paragraph.runs)
                bold = bold || run.bold;
        EXPECT_TRUE(bold);
    }
    RichDocument english;
    RichDocument dutch;
    ASSERT_TRUE(ReadRtfFile(std::string(NATALIUM_SOURCE_DATA) + "/Message.rtf", english));
    ASSERT_TRUE(ReadRtfFile(std::string(NATALIUM_SOURCE_DATA) + "/Bericht.rtf", dutch));
    EXPECT_NE(english.PlainText().find("birthday"), std::string::npos);
    EXPECT_NE(dutch.PlainText().find("verjaardag"), std::string::npos);

    RichDocument missing;
    // The file sits in a fresh, empty folder and so does not exist. The read fails and the
    // document stays empty.
    EXPECT_FALSE(ReadRtfFile((NewFolder("none") / "Message.rtf").string(), missing));
    EXPECT_TRUE(missing.paragraphs.empty());
}

} // namespace
} // namespace natalium::test
