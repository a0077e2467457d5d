#pragma once
// The rich-text model of the core and Qt's QTextDocument, both ways: the lists window shows the
// model in an editable text control, and what the user then sees is turned back into the model
// for the RTF file and the printer. Sizes are points; tab stops are points in the model and
// 96-per-inch pixels in the document, as Qt's layout expects them.
#include "core/lists/RichText.h"

#include <QTextFormat>

class QTextDocument;

namespace natalium {

// The block format property that marks a paragraph kept on the page of the next one.
inline constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 1;

// Replaces the content of `target` with `document`. The target's default font should be the
// control's own font; runs take the document's font name and their own sizes.
void FillTextDocument(QTextDocument& target, const RichDocument& document);

// The model of what `source` holds now. Its font name is `fontName`; runs without a size of
// their own take the size of the document's default font.
RichDocument ToRichDocument(const QTextDocument& source, const std::string& fontName);

} // namespace natalium
