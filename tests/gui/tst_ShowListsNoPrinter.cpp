// The lists window where CUPS knows no printer at all: the message at the first paint, in the
// interface language with its whole caption, and "Druk af" disabled for the rest of the run.
#include "ListsFixture.h"
#include "ModalSteps.h"
#include "QueuedEvents.h"

#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TClrBtn.h"

#include <QFontMetrics>
#include <QMessageBox>

using namespace natalium;
using namespace natalium::test;

class TestShowListsNoPrinter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A scheduler that cannot be reached has no printers; set before Qt asks CUPS.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/natalium/cups.sock"));
        WriteDataFile("05-03-1980 Anna\r\n");
    }

    void noPrinterDisablesPrintingWithAMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << "English"
                                 << "No Printer Found.";
        QTest::newRow("Dutch") << "Dutch"
                               << "Er is geen Printer gevonden.";
    }

    void noPrinterDisablesPrintingWithAMessage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        ListsWindow w(language.toStdString());
        QVERIFY(w.form->BuildList(ListKind::YearCalendar));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QTRY_VERIFY(!w.form->PrintBtn->isEnabled());
        QVERIFY2(w.dialogs.messages == std::vector<std::string>{message.toStdString()},
                 w.dialogs.messages.empty() ? "none" : w.dialogs.messages[0].c_str());
        QCOMPARE(w.dialogs.captions, std::vector<std::string>{"Print Error"});

        // Only on the first paint.
        w.form->hide();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QVERIFY(DeliverQueuedEvents()); // a check this showing started has run by now
        QCOMPARE(w.dialogs.messages.size(), std::size_t(1));
    }

    // The message box as the program shows it: wide enough for its whole caption. A title bar
    // centres the caption between its own controls, the window menu on one side and three
    // buttons (some 90 pixels) on the other; a box only as wide as its short message has the
    // caption cut short ("Prin… ror").
    void theWholeCaptionOfTheMessageShows()
    {
        ListsWindow w;
        QtUserDialogs dialogs([] { return std::string("ENU"); });
        TShowListsForm form(w.session, dialogs, {});
        QVERIFY(form.BuildList(ListKind::YearCalendar));
        QString caption;
        int width = 0;
        int needed = 0;
        test::WhenModal<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            width = box.width();
            QFont titleFont = box.font();
            titleFont.setBold(true);
            needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 2 * 90;
            box.button(QMessageBox::Ok)->click();
        });
        form.show();
        QTRY_VERIFY(!form.PrintBtn->isEnabled());
        QTRY_VERIFY(!caption.isEmpty());
        QCOMPARE(caption, QStringLiteral("Print Error"));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestShowListsNoPrinter)
#include "tst_ShowListsNoPrinter.moc"
