#pragma once
// Writes a rich-text document as RTF that word processors open: one font, a colour table,
// paragraphs with their tab stops and alignment, runs with bold, italic, underline, size and
// colour. Characters outside ASCII are written as \u escapes (with "?" for readers without
// Unicode), so every character survives, also outside the Basic Multilingual Plane.
#include "core/lists/RichText.h"

#include <string>

namespace natalium {

std::string WriteRtf(const RichDocument& document);

} // namespace natalium
