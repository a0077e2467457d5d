#pragma once
// A small rich-text document: what the lists window builds and shows, what the RTF writer
// writes and the RTF reader reads back (the news files, the edited lists). Units are points,
// as in word processors, so a document looks the same on screen, on paper and in RTF.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace natalium {

// One stretch of text in one character format. `text` is UTF-8 and holds no line breaks; a
// "\t" is a tab.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 11.0;
    std::optional<std::uint32_t> color; // 0xRRGGBB; none = the default text colour

    bool SameFormat(const TextRun& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               pointSize == other.pointSize && color == other.color;
    }
};

enum class ParagraphAlignment { Left, Center, Right, Justify };

struct Paragraph {
    std::vector<TextRun> runs;
    std::vector<double> tabStops; // positions in points from the left margin, ascending
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    // Printed on the same page as the paragraph after it (a heading with its first line).
    bool keepWithNext = false;

    std::string PlainText() const
    {
        std::string text;
        for (const TextRun& run : runs)
            text += run.text;
        return text;
    }
};

struct RichDocument {
    std::string fontName = "Verdana";
    double defaultTabStop = 36; // points between the tab stops beyond a paragraph's own
    std::vector<Paragraph> paragraphs;

    std::string PlainText() const // paragraphs joined by "\n"
    {
        std::string text;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += paragraphs[i].PlainText();
        }
        return text;
    }
};

} // namespace natalium
