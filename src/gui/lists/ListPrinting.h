#pragma once
// Printing a list as the print dialog asks: the pages it names, in the order it names, laid out
// as Qt lays out a document for paper (2 cm margins, the page number at the foot), with a
// paragraph marked to keep with the next one (a month heading) moved to the next page rather
// than left alone at the foot of a page.
#include <QPageRanges>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace natalium {

class ListPrinting {
public:
    // Lays out a copy of `source` for `device`, the device it is printed on later.
    ListPrinting(const QTextDocument& source, QPagedPaintDevice& device);
    ~ListPrinting();
    ListPrinting(const ListPrinting&) = delete;
    ListPrinting& operator=(const ListPrinting&) = delete;

    int PageCount() const;

    // Paints `pages` (numbered from 1, in the order given) on the device; false when it could
    // not be painted on or no page was asked for.
    bool Print(const std::vector<int>& pages);

private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QTextDocument> document_;
    int horizontalMargin_ = 0;
    int verticalMargin_ = 0;
};

// The pages a print dialog's choice names: those in `ranges` (every page when it is empty) that
// the document has, last page first when `lastFirst`.
std::vector<int> ChosenPages(const QPageRanges& ranges, bool lastFirst, int pageCount);

} // namespace natalium
