// Birthdays brought in through the editor's import button, and the list taken out through the
// print menu's calendar export.
#include "../RecordingDialogs.h"
#include "core/app/AppState.h"
#include "core/app/DataFile.h"
#include "core/app/EntryList.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/TSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/editing/TEditForm.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <string>

using namespace natalium;

namespace {

QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestImportExport : public QObject {
    Q_OBJECT
private slots:
    void theEditorImportsNewBirthdaysAsEdits()
    {
        EntryList entries;
        entries.Reset({"Naam", "Datum", "Leeftijd"});
        entries.InsertRow(1, EntryRow{"Peter de Vries", "14-12-1986"});
        AppState state;
        state.editEnabled = true;
        state.shortDateFormat = "dd-mm-yyyy";
        TSettings settings;
        settings.LanguageCode = "NLD";
        settings.SortOrder = 0;
        SettingsControls controls;
        TEditForm form(entries, state, settings, controls, ConfigStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.SpeedImport->text(), QStringLiteral("Importeren..."));

        QString report;
        QTimer::singleShot(0, [&report] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            report = box->text();
            box->accept();
        });
        form.ImportFromFile(std::string(NATALIUM_TEST_DATA) + "/import/gnome.vcf");

        // Peter was there already; Anna comes in, sorted by name, the list not saved.
        QVERIFY(report.contains(
            QStringLiteral("1 toegevoegd, 1 al aanwezig, 1 zonder verjaardag, 1 onleesbaar")));
        QCOMPARE(entries.EntryCount(), std::size_t{2});
        QCOMPARE(entries.Cell(kNameColumn, 1), std::string("Anna, the neighbour"));
        QCOMPARE(entries.Cell(kDateColumn, 1), std::string("29-02-3000"));
        QCOMPARE(entries.Cell(kNameColumn, 2), std::string("Peter de Vries"));
        QVERIFY(state.saveEnabled);
        QVERIFY(state.dataChanged);

        // A file that cannot be read changes nothing and says why.
        state.saveEnabled = false;
        QTimer::singleShot(0, [&report] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            report = box->text();
            box->accept();
        });
        form.ImportFromFile("/no/such/contacts.vcf");
        QVERIFY(report.contains(QStringLiteral("/no/such/contacts.vcf")));
        QCOMPARE(entries.EntryCount(), std::size_t{2});
        QVERIFY(!state.saveEnabled);
    }

    void thePrintMenuExportsTheCalendar()
    {
        test::RecordingDialogs dialogs;
        const SettingsEnvironment environment = SettingsEnvironment::FromSystem({1920, 1080});
        ProgramSession session(ProgramFolder(), ConfigStore());
        session.Create(false, "dd-mm-yyyy", environment.defaultDataFolder);
        TMainForm main(session, dialogs);
        session.ApplyStartupSettings(environment);
        main.SettingsApplied();
        main.RunStartupWork();
        dialogs.messages.clear();                   // what the start said is not the export's
        session.app.shortDateFormat = "dd-mm-yyyy"; // as the list below is written
        session.entries.Reset({"Name", "Date", "Age"});
        session.entries.InsertRow(1, EntryRow{"Leap", "29-02-1996"});
        session.entries.InsertRow(2, EntryRow{"Bad", "31-02-1980"});

        QAction* entry = main.PopupPrint->findChild<QAction*>(QStringLiteral("ExportIcs"));
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(), QStringLiteral("Export to calendar (.ics)..."));

        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("b.ics")).toStdString();
        main.ExportCalendar(file);
        QFile written(QString::fromStdString(file));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("SUMMARY:Leap\r\n"));
        QVERIFY(text.contains("RRULE:FREQ=YEARLY;BYYEARDAY=60\r\n"));
        QVERIFY(!text.contains("Bad"));
        QCOMPARE(dialogs.messages.size(), std::size_t{1});
        QVERIFY(dialogs.messages[0].find("1 birthdays exported to " + file) == 0);
        QVERIFY(dialogs.messages[0].find("'31-02-1980' is not a valid date") != std::string::npos);

        // A file that cannot be written: the message, and nothing written.
        main.ExportCalendar(folder.filePath(QStringLiteral("missing/b.ics")).toStdString());
        QCOMPARE(dialogs.messages.size(), std::size_t{2});
        QVERIFY(dialogs.messages[1].find("Cannot write") == 0);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("missing"))));

        // The program's own files, also reached through a link, are refused with a message.
        const std::string list = DataFilePath(session.settings.DataFolder);
        const QString link = folder.filePath(QStringLiteral("link.ics"));
        QVERIFY(QFile::link(QString::fromStdString(list), link));
        for (const std::string& own : {list, link.toStdString(), session.store.FilePath(),
                                       session.app.programFolder + "Default.ini"}) {
            const QByteArray before = ReadFile(own);
            dialogs.messages.clear();
            main.ExportCalendar(own);
            QCOMPARE(dialogs.messages.size(), std::size_t{1});
            QVERIFY2(dialogs.messages[0] ==
                         own + " is one of Natalium's own files and is not overwritten. Choose "
                               "another file.",
                     dialogs.messages[0].c_str());
            QCOMPARE(ReadFile(own), before);
        }
    }
};

QTEST_MAIN(TestImportExport)
#include "tst_ImportExport.moc"
