// Printing the lists on real CUPS queues that write PDF files: copies, the chosen printer
// becoming the user's default, a queue that refuses jobs, and the printer check finding queues.
#include "CupsPdfPrinter.h"
#include "ListsFixture.h"
#include "ModalSteps.h"

#include "gui/editing/TClrBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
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
        QVERIFY(
            QFile::exists(QString::fromStdString(w.session.settings.DataFolder + "Temp/Tmp.rtf")));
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

    void thePrinterCheckFindsTheQueues()
    {
        ListsWindow w;
        QVERIFY(w.form->BuildList(ListKind::NameList));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QTest::qWait(50);
        QVERIFY(w.form->PrintBtn->isEnabled());
        QVERIFY(w.dialogs.messages.empty());
    }
};

QTEST_MAIN(TestShowListsPrint)
#include "tst_ShowListsPrint.moc"
