/*
 * Converts between the core's rich-text model and a QTextDocument, in both directions.
 * FillTextDocument turns each paragraph and run into a Qt block and character format, builds a
 * format again only when its neighbour differs, and writes everything in one edit block.
 * ToRichDocument walks blocks and fragments back into paragraphs and runs. On the way it turns
 * pixels into points rounded to twentieths, splits at line separators and merges neighbouring runs
 * of equal format. Keep-with-next travels as a user property of the block format.
 */
#include "gui/lists/RichTextConversion.h"

#include "gui/support/Fonts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace natalium {

namespace {

// Qt lays out at 96 pixels per inch against 72 points per inch, so 12 points are 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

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

ParagraphAlignment FromQt(Qt::Alignment alignment)
{
    // Center is tested before right and justify. An alignment holding none of these, such as
    // AlignLeft or an empty one, reads as Left.
    if (alignment & Qt::AlignHCenter)
        return ParagraphAlignment::Center;
    if (alignment & Qt::AlignRight)
        return ParagraphAlignment::Right;
    if (alignment & Qt::AlignJustify)
        return ParagraphAlignment::Justify;
    return ParagraphAlignment::Left;
}

QTextBlockFormat BlockFormat(const Paragraph& paragraph)
{
    QTextBlockFormat format;
    QList<QTextOption::Tab> tabs;
    // Each stop goes from points to pixels as a left tab, so a stop at 36 points lies at 48
    // pixels.
    for (const double stop : paragraph.tabStops)
        tabs.append(QTextOption::Tab(stop * kPixelsPerPoint, QTextOption::LeftTab));
    format.setTabPositions(tabs);
    format.setAlignment(ToQt(paragraph.alignment));
    // The property is set only when true; an absent one reads as false through boolProperty.
    if (paragraph.keepWithNext)
        format.setProperty(kKeepWithNextProperty, true);
    return format;
}

QTextCharFormat CharFormat(const TextRun& run, const QString& fontName)
{
    QTextCharFormat format;
    // DejaVu Sans stands in where the document's font is not installed.
    format.setFontFamilies({fontName, QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(run.pointSize);
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    // Only a run with a colour gets a foreground brush; without one, the text takes the palette's
    // text colour.
    if (run.color)
        format.setForeground(QColor::fromRgb(static_cast<QRgb>(*run.color)));
    return format;
}

// Points of a run: its own size, else the document's default font.
double RunPoints(const QTextCharFormat& format, const QTextDocument& document)
{
    // A format may carry a point size, a pixel size or neither; a pixel size of 20 gives 15
    // points.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) &&
        format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) / kPixelsPerPoint;
    return FontPoints(document.defaultFont());
}

void AppendRun(Paragraph& paragraph, TextRun run)
{
    // Equal formats merge, so several fragments of one format in a block become a single run.
    if (!paragraph.runs.empty() && paragraph.runs.back().SameFormat(run))
        paragraph.runs.back().text += run.text;
    else
        paragraph.runs.push_back(std::move(run));
}

} // namespace

void FillTextDocument(QTextDocument& target, const RichDocument& document)
{
    target.clear();
    QTextOption option = target.defaultTextOption();
    option.setTabStopDistance(document.defaultTabStop * kPixelsPerPoint);
    target.setDefaultTextOption(option);
    const QString fontName = QString::fromStdString(document.fontName);
    // A list has thousands of paragraphs in a handful of formats: each format is made once,
    // and used again while the next paragraph or run has the same.
    const Paragraph* lastParagraph = nullptr;
    QTextBlockFormat blockFormat;
    std::optional<TextRun> lastRun;
    QTextCharFormat charFormat;
    const auto blockFormatOf = [&](const Paragraph& paragraph) -> const QTextBlockFormat& {
        if (lastParagraph == nullptr || paragraph.tabStops != lastParagraph->tabStops ||
            paragraph.alignment != lastParagraph->alignment ||
            paragraph.keepWithNext != lastParagraph->keepWithNext)
            blockFormat = BlockFormat(paragraph);
        lastParagraph = &paragraph;
        return blockFormat;
    };
    const auto charFormatOf = [&](const TextRun& run) -> const QTextCharFormat& {
        if (!lastRun || !lastRun->SameFormat(run)) {
            charFormat = CharFormat(run, fontName);
            lastRun = run;
        }
        return charFormat;
    };
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& paragraph : document.paragraphs) {
        // An empty paragraph takes the format of a default TextRun. The first run's format also
        // becomes the block's character format, the mark that sizes an empty line.
        const QTextCharFormat markFormat =
            charFormatOf(paragraph.runs.empty() ? TextRun{} : paragraph.runs.front());
        if (first) {
            // A cleared document still holds one block, so the first paragraph formats that block
            // instead of inserting another.
            cursor.setBlockFormat(blockFormatOf(paragraph));
            cursor.setBlockCharFormat(markFormat);
        } else {
            // The new block takes the mark's format with it.
            cursor.insertBlock(blockFormatOf(paragraph), markFormat);
        }
        for (const TextRun& run : paragraph.runs)
            if (!run.text.empty())
                cursor.insertText(QString::fromStdString(run.text), charFormatOf(run));
        first = false;
    }
    cursor.endEditBlock();
}

RichDocument ToRichDocument(const QTextDocument& source, const std::string& fontName)
{
    RichDocument document;
    document.fontName = fontName;
    // Pixels go back to points rounded to a twentieth: 48 pixels give 36 points, and 50 pixels
    // give 37.5.
    document.defaultTabStop =
        std::round(source.defaultTextOption().tabStopDistance() / kPixelsPerPoint * 20) / 20;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        const QTextBlockFormat blockFormat = block.blockFormat();
        for (const QTextOption::Tab& tab : blockFormat.tabPositions())
            paragraph.tabStops.push_back(std::round(tab.position / kPixelsPerPoint * 20) / 20);
        paragraph.alignment = FromQt(blockFormat.alignment());
        paragraph.keepWithNext = blockFormat.boolProperty(kKeepWithNextProperty);
        const Paragraph empty = paragraph; // a line break inside a block starts a new paragraph

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            TextRun style;
            // Any weight from DemiBold up reads as bold in the model's single flag.
            style.bold = format.fontWeight() >= QFont::DemiBold;
            style.italic = format.fontItalic();
            style.underline = format.fontUnderline();
            style.pointSize = RunPoints(format, source);
            // The mask drops the alpha byte and keeps only red, green and blue.
            if (format.hasProperty(QTextFormat::ForegroundBrush) &&
                format.foreground().style() != Qt::NoBrush)
                style.color = format.foreground().color().rgb() & 0xFFFFFFu;

            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter); // images and other objects
            // Each line separator closes the paragraph built so far and starts a copy of the
            // block's empty one. A fragment "a", separator, "b" thus gives two paragraphs with the
            // same tabs and alignment.
            const QStringList lines = text.split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    document.paragraphs.push_back(std::move(paragraph));
                    paragraph = empty;
                }
                TextRun run = style;
                run.text = lines[i].toStdString();
                if (!run.text.empty())
                    AppendRun(paragraph, std::move(run));
            }
        }
        if (paragraph.runs.empty()) {
            // An empty line keeps the size of its paragraph mark.
            TextRun mark;
            mark.pointSize = RunPoints(block.charFormat(), source);
            paragraph.runs.push_back(mark);
        }
        document.paragraphs.push_back(std::move(paragraph));
    }
    return document;
}

} // namespace natalium
