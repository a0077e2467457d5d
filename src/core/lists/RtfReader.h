#pragma once
// Reads rich text (RTF) into the document model: the news files shipped with the program and
// what a word processor saves for such a text. Kept: bold, italic, underline, font sizes, text
// colours, paragraphs with their alignment and tab stops, tabs, and every character (\'hh in
// the document's code page, \uN Unicode escapes). Pictures, tables of styles, fields' codes and
// every other group a reader may ignore are skipped. Damaged input gives what could be read:
// a text cut off in the middle of a group keeps what came before the cut, and groups nested
// deeper than any real document are read past without taking memory or stack for them.
#include "core/lists/RichText.h"

#include <string>
#include <string_view>

namespace natalium {

struct RtfReadResult {
    RichDocument document;
    bool isRtf = false;    // the text starts as RTF does ("{\rtf")
    bool complete = false; // the outer group was closed: nothing was cut off
};

RtfReadResult ReadRtf(std::string_view text);

// Reads the file at `path`. False (and an empty document) when it cannot be read or is not
// RTF; a damaged RTF file gives what could be read and true.
bool ReadRtfFile(const std::string& path, RichDocument& document);

} // namespace natalium
