/*
 * Copies a RichDocument into a QTextDocument: each paragraph becomes one text block with its
 * alignment and tab stops, and each run is inserted into that block as text with its own character
 * format. The document's font name comes first everywhere, with DejaVu Sans after it for when that
 * font is not installed.
 */
#include "gui/integration/RichDocumentView.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace natalium {

namespace {

// Left, and any value not listed, falls through to left alignment, so the switch needs no default.
Qt::Alignment ToQt(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::Center:
        return Qt::AlignHCenter;
    case ParagraphAlignment::Right:
        return Qt::AlignRight;
    case ParagraphAlignment::Justify:
        return Qt::AlignJustify;
    case ParagraphAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

void FillTextDocument(QTextDocument& target, const RichDocument& document)
{
    // After clear() the document holds one empty block, and the cursor below starts in it.
    target.clear();
    QFont base = target.defaultFont();
    base.setFamilies({QString::fromStdString(document.fontName), QStringLiteral("DejaVu Sans")});
    target.setDefaultFont(base);
    QTextCursor cursor(&target);
    bool first = true;
    for (const Paragraph& paragraph : document.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToQt(paragraph.alignment));
        QList<QTextOption::Tab> tabs;
        // Tab stops arrive in points and QTextOption wants pixels at 96 per inch: a stop at 36 pt
        // becomes 36 * 96 / 72 = 48 px.
        for (const double stop : paragraph.tabStops)
            tabs.append(QTextOption::Tab(stop * 96.0 / 72.0, QTextOption::LeftTab));
        block.setTabPositions(tabs);
        // The empty block left by clear() takes the first paragraph's format. Only later
        // paragraphs open a new block, so no blank line comes before the text.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const TextRun& run : paragraph.runs) {
            QTextCharFormat format;
            format.setFontFamilies(
                {QString::fromStdString(document.fontName), QStringLiteral("DejaVu Sans")});
            format.setFontPointSize(run.pointSize);
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
            // A run without a colour keeps the document's default foreground.
            if (run.color)
                format.setForeground(QColor(static_cast<int>((*run.color >> 16) & 0xFF),
                                            static_cast<int>((*run.color >> 8) & 0xFF),
                                            static_cast<int>(*run.color & 0xFF)));
            cursor.insertText(QString::fromStdString(run.text), format);
        }
    }
}

} // namespace natalium
