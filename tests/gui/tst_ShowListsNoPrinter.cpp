// The lists window where CUPS knows no printer at all: the message at the first paint, in the
// interface language, and "Druk af" disabled for the rest of the run.
#include "ListsFixture.h"

#include "gui/editing/TClrBtn.h"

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
        QTest::qWait(50);
        QCOMPARE(w.dialogs.messages.size(), std::size_t(1));
    }
};

QTEST_MAIN(TestShowListsNoPrinter)
#include "tst_ShowListsNoPrinter.moc"
