#pragma once
// Puts a document of the rich-text model into a Qt text document, with its fonts, sizes,
// colours, alignment and tab stops, for a window to show.
#include "core/lists/RichText.h"

class QTextDocument;

namespace natalium {

// Replaces the contents of `target` with `document`. Sizes are in points.
void FillTextDocument(QTextDocument& target, const RichDocument& document);

} // namespace natalium
