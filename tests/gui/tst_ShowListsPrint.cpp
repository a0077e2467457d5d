// Printing the lists on real CUPS queues that write PDF files: copies, the chosen printer
// becoming the user's default, a queue that refuses jobs, and the printer check finding queues.
#include "CupsPdfPrinter.h"
#include "ListsFixture.h"
#include "ModalSteps.h"
#include "QueuedEvents.h"

#include "gui/dialogs/TClrBtn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace natalium;
using namespace natalium::test;

namespace {

const char* const kFirst = "NataliumTestPdfA";
const char* const kChosen = "NataliumTestPdfB";

// Answers the print dialog that the window is about to open, as a user would: chooses the
// printer and the number of copies and presses OK, or presses Cancel (`printer` empty).
void AnswerPrintDialog(const QString& printer, int copies)
{
    WhenModal<QPrintDialog>([printer, copies](QPrintDialog& dialog) {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (printer.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        const int index = printers->findText(printer);
        QVERIFY2(index >= 0, qPrintable(printer));
        printers->setCurrentIndex(index);
        dialog.findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(copies);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
}

// As AnswerPrintDialog, choosing pages `from` to `to` and, when `reverse`, the last page first.
void AnswerPrintDialogWithPages(const QString& printer, int from, int to, bool reverse)
{
    WhenModal<QPrintDialog>([printer, from, to, reverse](QPrintDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->findText(printer));
        auto* range = dialog.findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* first = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
        auto* lastFirst = dialog.findChild<QCheckBox*>(QStringLiteral("reverse"));
        QVERIFY(range != nullptr && first != nullptr && last != nullptr && lastFirst != nullptr);
        range->setChecked(true);
        last->setValue(to);
        first->setValue(from);
        lastFirst->setChecked(reverse);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

const QStringList kMonths = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

// A data file with `perMonth` birthdays in every month and `extra` more in January, so that
// the month headings move down the pages one line for every extra birthday.
std::string CalendarData(int perMonth, int extra)
{
    std::string lines;
    for (int month = 1; month <= 12; ++month) {
        const int count = perMonth + (month == 1 ? extra : 0);
        for (int day = 1; day <= count; ++day) {
            char line[64];
            std::snprintf(line, sizeof line, "%02d-%02d-1980 Person %02d-%02d\r\n", day % 28 + 1,
                          month, month, day);
            lines += line;
        }
    }
    return lines;
}

// The pages of pdftotext's text, each without its blank lines and its page number.
std::vector<QStringList> PagesOf(const QString& text)
{
    std::vector<QStringList> pages;
    for (const QString& page : text.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            bool number = false;
            line.trimmed().toInt(&number);
            if (!line.trimmed().isEmpty() && !number)
                lines << line.trimmed();
        }
        if (!lines.isEmpty())
            pages.push_back(lines);
    }
    return pages;
}

// The first page whose last line is a month heading, or 0.
int PageEndingInAHeading(const std::vector<QStringList>& pages)
{
    for (std::size_t page = 0; page < pages.size(); ++page)
        if (kMonths.contains(pages[page].back()))
            return static_cast<int>(page) + 1;
    return 0;
}

} // namespace

class TestShowListsPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<CupsPdfPrinter> cups_;

private slots:
    void initTestCase()
    {
        cups_ = std::make_unique<CupsPdfPrinter>();
        const QString whyNot = cups_->Start({kFirst, kChosen});
        if (!whyNot.isEmpty())
            QSKIP(qPrintable(whyNot));
    }

    void cleanupTestCase()
    {
        const QStringList traces = cups_->Traces();
        cups_.reset();
        for (const QString& trace : traces)
            QVERIFY2(!QFileInfo::exists(trace), qPrintable(trace + " was left behind"));
    }

    void init()
    {
        WriteDataFile("17-03-1990 Bert\r\n05-03-1980 Anna\r\n02-01-3000 Zoë Müller\r\n");
    }

    void twoCopiesOnTheChosenPrinterWhichBecomesTheDefault()
    {
        QCOMPARE(RunProgram({"lpoptions", "-d", kFirst}).exitStatus, 0);
        QCOMPARE(CupsPdfPrinter::Default(), std::string(kFirst));

        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        w.form->RichEdit->moveCursor(QTextCursor::End);
        w.form->RichEdit->insertPlainText(QStringLiteral("\nToegevoegd in het venster"));
        AnswerPrintDialog(QString::fromLatin1(kChosen), 2);
        w.form->PrintBtnClick();

        QVERIFY(w.dialogs.timed.empty());
        QCOMPARE(CupsPdfPrinter::Default(), std::string(kChosen));
        QVERIFY2(cups_->WaitForPdfs(2), "two PDF files from CUPS-PDF");
        const QStringList texts = cups_->NewPdfTexts();
        QCOMPARE(texts.size(), 2);
        for (const QString& text : texts) {
            // Letters beyond Latin-1 lose their text meaning on CUPS-PDF's way through
            // PostScript (they still print), so the names here keep within it.
            for (const char* name : {"Anna", "Bert", "Zoë Müller", "Lijst met alle namen",
                                     "Toegevoegd in het venster"})
                QVERIFY2(text.contains(QString::fromUtf8(name)), qPrintable(text));
        }
        // The working file holds the same document.
        QVERIFY(QFile::exists(
            QString::fromStdString(w.session.Settings().DataFolder + "Temp/Tmp.rtf")));
    }

    void aQueueThatRefusesTheJobGivesTheFailureMessage()
    {
        QCOMPARE(RunProgram({"cupsreject", kChosen}).exitStatus, 0);
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        AnswerPrintDialog(QString::fromLatin1(kChosen), 1);
        w.form->PrintBtnClick();
        RunProgram({"cupsaccept", kChosen});
        QCOMPARE(w.dialogs.timed.size(), std::size_t(1));
        QCOMPARE(w.dialogs.timed[0].firstLine, std::string("Printing did not succeed."));
        QCOMPARE(w.dialogs.timed[0].secondLine, std::string("Error: 31"));
        QCOMPARE(w.dialogs.timed[0].milliseconds, 5000);
    }

    void aCancelledDialogPrintsNothing()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        const std::string before = CupsPdfPrinter::Default();
        AnswerPrintDialog(QString(), 0);
        w.form->PrintBtnClick();
        QVERIFY(w.dialogs.Silent());
        QCOMPARE(CupsPdfPrinter::Default(), before);
    }

    // What comes from CUPS-PDF for the next job.
    std::vector<QStringList> NextJobPages(QStringList& seen)
    {
        if (!cups_->WaitForPdfs(static_cast<int>(seen.size()) + 1))
            return {};
        QStringList texts = cups_->NewPdfTexts();
        for (const QString& old : seen)
            texts.removeOne(old);
        seen = cups_->NewPdfTexts();
        return texts.size() == 1 ? PagesOf(texts.front()) : std::vector<QStringList>{};
    }

    // A month heading is never left alone at the foot of a page.
    void aHeadingStaysWithItsFirstLine()
    {
        // Find a calendar that Qt's plain document printing ends a page with a heading, on the
        // paper of the queue.
        QPrinter queue(QPrinter::HighResolution);
        queue.setPrinterName(QString::fromLatin1(kChosen));
        QTemporaryDir scratch;
        int extra = 0;
        for (; extra < 60; ++extra) {
            WriteDataFile(CalendarData(8, extra));
            ListsWindow w;
            QVERIFY(w.form->BuildList(ListKind::YearCalendar));
            QPrinter plain(QPrinter::HighResolution);
            plain.setOutputFormat(QPrinter::PdfFormat);
            plain.setOutputFileName(scratch.filePath(QStringLiteral("plain.pdf")));
            plain.setPageLayout(queue.pageLayout());
            w.form->RichEdit->document()->print(&plain);
            const std::vector<QStringList> pages = PagesOf(QString::fromStdString(
                RunProgram({"pdftotext", plain.outputFileName().toStdString(), "-"}).output));
            if (PageEndingInAHeading(pages) != 0)
                break;
        }
        QVERIFY2(extra < 60, "no calendar has a heading at the foot of a page");

        QStringList seen = cups_->NewPdfTexts();
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        AnswerPrintDialog(QString::fromLatin1(kChosen), 1);
        w.form->PrintBtnClick();
        QVERIFY(w.dialogs.timed.empty());
        const std::vector<QStringList> pages = NextJobPages(seen);
        QVERIFY(pages.size() >= 3);
        QCOMPARE(PageEndingInAHeading(pages), 0);
        int birthdays = 0;
        for (const QStringList& page : pages)
            for (const QString& line : page)
                birthdays += line.contains(QStringLiteral("Person")) ? 1 : 0;
        QCOMPARE(birthdays, 12 * 8 + extra);
    }

    // The page range and the order chosen in the dialog are what comes out of the printer.
    void theDialogsPagesAndOrderAreHonoured()
    {
        WriteDataFile(CalendarData(8, 0));
        QStringList seen = cups_->NewPdfTexts();
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        AnswerPrintDialog(QString::fromLatin1(kChosen), 1);
        w.form->PrintBtnClick();
        const std::vector<QStringList> pages = NextJobPages(seen);
        QVERIFY(pages.size() >= 3);

        // Pages 2 and 3, the last first.
        AnswerPrintDialogWithPages(QString::fromLatin1(kChosen), 2, 3, true);
        w.form->PrintBtnClick();
        QVERIFY(w.dialogs.timed.empty());
        const std::vector<QStringList> chosen = NextJobPages(seen);
        QCOMPARE(chosen.size(), std::size_t(2));
        QCOMPARE(chosen[0], pages[2]);
        QCOMPARE(chosen[1], pages[1]);
    }

    void thePrinterCheckFindsTheQueues()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QVERIFY(DeliverQueuedEvents()); // the check of the first drawing has run by now
        QVERIFY(w.form->PrintBtn->isEnabled());
        QVERIFY(w.dialogs.messages.empty());
    }
};

QTEST_MAIN(TestShowListsPrint)
#include "tst_ShowListsPrint.moc"
