#include "core/lists/RtfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace natalium {

namespace {

// Next code point of UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
char32_t NextCodePoint(const std::string& text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    at += static_cast<std::size_t>(length);
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    return value;
}

// \uN takes a signed 16-bit number.
void AppendUnicodeEscape(std::string& out, char32_t unit)
{
    const auto signedUnit = static_cast<std::int16_t>(static_cast<std::uint16_t>(unit));
    out += "\\u" + std::to_string(signedUnit) + "?";
}

void AppendText(std::string& out, const std::string& text)
{
    std::size_t at = 0;
    char32_t previous = 0;
    while (at < text.size()) {
        const char32_t c = NextCodePoint(text, at);
        const bool afterSpace = previous == ' ';
        previous = c;
        if (c == ' ' && afterSpace) {
            // LibreOffice reads a run of spaces as spaces of other widths; a space in a group
            // of its own stays a plain space there and everywhere else.
            out += "{ }";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            // Control characters have no place in a line of text.
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            AppendUnicodeEscape(out, c);
        } else {
            const char32_t v = c - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        }
    }
}

long Twips(double points)
{
    return std::lround(points * 20);
}

} // namespace

std::string WriteRtf(const RichDocument& document)
{
    std::vector<std::uint32_t> colours;
    for (const Paragraph& paragraph : document.paragraphs)
        for (const TextRun& run : paragraph.runs)
            if (run.color && std::find(colours.begin(), colours.end(), *run.color) == colours.end())
                colours.push_back(*run.color);

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    AppendText(out, document.fontName);
    out += ";}}\n{\\colortbl ;";
    for (const std::uint32_t colour : colours)
        out += "\\red" + std::to_string((colour >> 16) & 0xFF) + "\\green" +
               std::to_string((colour >> 8) & 0xFF) + "\\blue" + std::to_string(colour & 0xFF) +
               ";";
    out += "}\n\\viewkind4\\deftab" + std::to_string(Twips(document.defaultTabStop)) + "\n";

    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        const Paragraph& paragraph = document.paragraphs[i];
        out += "\\pard";
        switch (paragraph.alignment) {
        case ParagraphAlignment::Left:
            out += "\\ql";
            break;
        case ParagraphAlignment::Center:
            out += "\\qc";
            break;
        case ParagraphAlignment::Right:
            out += "\\qr";
            break;
        case ParagraphAlignment::Justify:
            out += "\\qj";
            break;
        }
        for (const double stop : paragraph.tabStops)
            out += "\\tx" + std::to_string(Twips(stop));
        // The paragraph mark takes the size of the first run, so an empty line is as high as
        // the text it stands for.
        const double markPoints = paragraph.runs.empty() ? 11.0 : paragraph.runs.front().pointSize;
        out += "\\plain\\f0\\fs" + std::to_string(std::lround(markPoints * 2));
        for (const TextRun& run : paragraph.runs) {
            if (run.text.empty())
                continue;
            out += "{\\fs" + std::to_string(std::lround(run.pointSize * 2));
            if (run.bold)
                out += "\\b";
            if (run.italic)
                out += "\\i";
            if (run.underline)
                out += "\\ul";
            if (run.color) {
                const auto index =
                    std::find(colours.begin(), colours.end(), *run.color) - colours.begin();
                out += "\\cf" + std::to_string(index + 1);
            }
            out += ' ';
            AppendText(out, run.text);
            out += '}';
        }
        // Every paragraph but the last ends in a paragraph mark; a mark after the last one
        // would add an empty paragraph in the reader.
        if (i + 1 < document.paragraphs.size())
            out += "\\par";
        out += '\n';
    }
    out += "}\n";
    return out;
}

} // namespace natalium
