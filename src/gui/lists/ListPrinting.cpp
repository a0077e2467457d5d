#include "gui/lists/ListPrinting.h"

#include "gui/lists/RichTextConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

// Qt's own measure of the screen's dots per inch, which its document printing counts the
// margins in; using the same keeps the pages as they always were.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace natalium {

namespace {

bool KeptWithNext(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(kKeepWithNextProperty);
}

int PageOf(const QTextDocument& document, const QTextBlock& block)
{
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    return static_cast<int>(std::floor(top / document.pageSize().height()));
}

// Moves each run of kept paragraphs that would end a page to the top of the next one. Every
// move can shift the pages after it, so the runs are taken in document order.
void KeepRunsWithTheirNextLine(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!KeptWithNext(block) || KeptWithNext(block.previous()))
            continue;
        QTextBlock next = block.next();
        while (KeptWithNext(next))
            next = next.next();
        if (!next.isValid() || PageOf(document, next) == PageOf(document, block))
            continue;
        // A run that starts a page already cannot be helped by another page.
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

ListPrinting::ListPrinting(const QTextDocument& source, QPagedPaintDevice& device)
    : device_(device), document_(source.clone())
{
    // A device without margins gets the small ones QTextDocument::print gives it.
    const QMarginsF margins = device_.pageLayout().margins(QPageLayout::Millimeter);
    if (margins.isNull())
        device_.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    // As QTextDocument::print prepares a document that has no pages of its own.
    for (QTextBlock from = source.begin(), to = document_->begin(); from.isValid() && to.isValid();
         from = from.next(), to = to.next())
        to.layout()->setFormats(from.layout()->formats());
    document_->documentLayout()->setPaintDevice(&device_);
    horizontalMargin_ = static_cast<int>((2 / 2.54) * qt_defaultDpiX());
    verticalMargin_ = static_cast<int>((2 / 2.54) * qt_defaultDpiY());
    QTextFrameFormat frame = document_->rootFrame()->frameFormat();
    frame.setLeftMargin(horizontalMargin_);
    frame.setRightMargin(horizontalMargin_);
    frame.setTopMargin(verticalMargin_);
    frame.setBottomMargin(verticalMargin_);
    document_->rootFrame()->setFrameFormat(frame);
    document_->setPageSize(QSizeF(device_.width(), device_.height()));
    KeepRunsWithTheirNextLine(*document_);
}

ListPrinting::~ListPrinting() = default;

int ListPrinting::PageCount() const
{
    return document_->pageCount();
}

bool ListPrinting::Print(const std::vector<int>& pages)
{
    if (pages.empty())
        return false;
    QPainter painter(&device_);
    if (!painter.isActive())
        return false;
    const qreal dpiScaleX = qreal(device_.logicalDpiX()) / qt_defaultDpiX();
    const qreal dpiScaleY = qreal(device_.logicalDpiY()) / qt_defaultDpiY();
    const QRectF body(0, 0, device_.width(), device_.height());
    const QPointF pageNumberAt(body.width() - horizontalMargin_ * dpiScaleX,
                               body.height() - verticalMargin_ * dpiScaleY +
                                   QFontMetrics(document_->defaultFont(), &device_).ascent() +
                                   5 * device_.logicalDpiY() / 72.0);
    bool first = true;
    for (const int page : pages) {
        if (!first && !device_.newPage())
            return false;
        first = false;
        painter.save();
        painter.translate(body.left(), body.top() - (page - 1) * body.height());
        const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        painter.setClipRect(view);
        context.clip = view;
        // Black on paper, whatever the desktop's text colour.
        context.palette.setColor(QPalette::Text, Qt::black);
        document_->documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(document_->defaultFont());
        const QString number = QString::number(page);
        painter.drawText(qRound(pageNumberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(pageNumberAt.y() + view.top()), number);
        painter.restore();
    }
    return true;
}

std::vector<int> ChosenPages(const QPageRanges& ranges, bool lastFirst, int pageCount)
{
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages.push_back(page);
    if (lastFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

} // namespace natalium
