// The INI reader and writer on any text: reading and writing back changes nothing but the line
// endings, a written key reads back (also after a round trip through text) and writing one key
// touches no other line.
#include "FuzzCheck.h"
#include "platform/IniFile.h"
#include "platform/Utf8Text.h"

#include <string>
#include <utility>
#include <vector>

using namespace natalium;
using natalium::fuzz::Check;

namespace {

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The text with every line break written as the first one it holds (LF when it holds none).
std::string WithOneLineEnding(std::string_view text)
{
    std::string ending = "\n";
    const std::size_t first = text.find_first_of("\r\n");
    if (first != std::string_view::npos)
        ending = text.substr(first, 2) == "\r\n" ? "\r\n" : std::string(1, text[first]);
    std::string out;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += ending;
        out += lines[i];
    }
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        out += ending;
    return out;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Section names as the document's headers spell them, plus "" for the lines before the first.
std::vector<std::string> SectionNames(std::string_view text)
{
    std::vector<std::string> names{""};
    for (const std::string_view line : Lines(text)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() != '[')
            continue;
        std::string name = trimmed.substr(1);
        name = Trimmed(name.substr(0, name.find(']')));
        names.push_back(name);
    }
    return names;
}

// A name the writer can put down and read back: one line, no "=" or "]", not starting with
// "[", ";" or "#", no surrounding blanks.
bool SafeName(std::string_view name, bool isKey)
{
    if (name.find_first_of("\r\n=]") != std::string_view::npos)
        return false;
    if (isKey &&
        (name.empty() || name.front() == '[' || name.front() == ';' || name.front() == '#'))
        return false;
    return Trimmed(name) == name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Input: the document, then after a NUL byte "section\0key\0value" for one write.
    const std::string_view input = fuzz::AsText(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    std::string_view rest = split == std::string_view::npos ? "" : input.substr(split + 1);
    auto next = [&rest] {
        const std::size_t end = rest.find('\0');
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
        return field;
    };
    const std::string_view section = next();
    const std::string_view key = next();
    const std::string_view value = rest;

    IniFile document = IniFile::FromText(text);
    const std::string written = document.ToText();
    Check(written == WithOneLineEnding(text), "reading and writing keeps every line", text);
    Check(IniFile::FromText(written).ToText() == written, "the written text is stable", text);

    // Every key reads back after the round trip through text.
    const IniFile reread = IniFile::FromText(written);
    std::vector<std::pair<std::string, std::string>> before; // section, key
    for (const std::string& name : SectionNames(text)) {
        for (const std::string& k : document.Keys(name)) {
            const std::optional<std::string> found = document.Find(name, k);
            Check(found.has_value(), "a listed key is found", k);
            Check(reread.Find(name, k) == found, "a key reads the same after a round trip", k);
            before.emplace_back(name, k);
        }
    }

    if (!SafeName(section, false) || !SafeName(key, true))
        return 0;
    std::vector<std::string> oldValues;
    for (const auto& [s, k] : before)
        oldValues.push_back(document.ReadString(s, k));
    document.WriteString(section, key, value);

    std::string expected(value);
    for (char& c : expected)
        if (c == '\r' || c == '\n')
            c = ' ';
    Check(document.ReadString(section, key) == expected, "a written value reads back", value);
    Check(document.HasSection(section) || section.empty(), "the written section exists", section);
    const std::string after = document.ToText();
    Check(IniFile::FromText(after).ReadString(section, key) == expected,
          "a written value reads back after a round trip", after);

    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto& [s, k] = before[i];
        if (EqualNoCase(s, section) && EqualNoCase(k, key))
            continue;
        Check(document.ReadString(s, k) == oldValues[i], "writing a key leaves the others", k);
    }

    // Only the key's own line changes, or up to three lines (a blank, a header and the key)
    // come in.
    const std::vector<std::string_view> oldLines = Lines(written);
    const std::vector<std::string_view> newLines = Lines(after);
    std::size_t prefix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() &&
           oldLines[prefix] == newLines[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < oldLines.size() - prefix && suffix < newLines.size() - prefix &&
           oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix])
        ++suffix;
    Check(oldLines.size() - prefix - suffix <= 1 && newLines.size() - prefix - suffix <= 3,
          "writing a key touches only its own line", after);
    return 0;
}
