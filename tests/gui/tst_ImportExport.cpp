// Birthdays brought in through the editor's import button, and the list taken out through the
// print menu's calendar export.
#include "../RecordingDialogs.h"
#include "MainWindowFixture.h"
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
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <fstream>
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
        TEditForm form(ListEditing(entries, state, settings, controls), ConfigStore());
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

    // Imported rows show their age before the editor is closed, as the rows read from the file.
    void importedRowsShowTheirAgeAtOnce()
    {
        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("friends.birthdays")).toStdString();
        QVERIFY(std::ofstream(file) << "Joe Blow=17/05/1974\nNoYear=29/02\n");
        EntryList entries;
        entries.Reset({"Naam", "Datum", "Leeftijd"});
        AppState state;
        state.editEnabled = true;
        state.shortDateFormat = "dd-mm-yyyy";
        TSettings settings;
        settings.SortOrder = 0;
        SettingsControls controls;
        TEditForm form(ListEditing(entries, state, settings, controls), ConfigStore());
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        form.ImportFromFile(file);

        QCOMPARE(entries.EntryCount(), std::size_t{2});
        const QDate today = QDate::currentDate();
        const int years = today.year() - 1974 - (QDate(today.year(), 5, 17) > today ? 1 : 0);
        QCOMPARE(entries.Cell(kNameColumn, 1), std::string("Joe Blow"));
        QCOMPARE(entries.Cell(kAgeColumn, 1), QStringLiteral("%1").arg(years, 3).toStdString());
        QCOMPARE(entries.Cell(kNameColumn, 2), std::string("NoYear"));
        QCOMPARE(entries.Cell(kAgeColumn, 2), std::string("  0")); // age unknown
        const QModelIndex age = form.BirthdayGrid->model()->index(0, kAgeColumn);
        QCOMPARE(age.data().toString().trimmed(), QString::number(years));
    }

    // ~/.birthdays is a hidden file; the import dialog still offers and lists it.
    void theImportDialogShowsTheHiddenBirthdayFile()
    {
        QTemporaryDir home;
        const QByteArray realHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const QString usual = home.filePath(QStringLiteral(".birthdays"));
        QVERIFY(std::ofstream(usual.toStdString()) << "Joe Blow=17/05/1974\n");
        EntryList entries;
        entries.Reset({"Naam", "Datum", "Leeftijd"});
        AppState state;
        state.editEnabled = true;
        state.shortDateFormat = "dd-mm-yyyy";
        TSettings settings;
        SettingsControls controls;
        TEditForm form(ListEditing(entries, state, settings, controls), ConfigStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QStringList selected;
        bool listed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            selected = dialog->selectedFiles();
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(list != nullptr);
            const auto shown = [list] {
                const QAbstractItemModel* model = list->model();
                for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                    if (model->index(row, 0, list->rootIndex()).data().toString() ==
                        QStringLiteral(".birthdays"))
                        return true;
                return false;
            };
            QTRY_VERIFY(shown());
            listed = true;
            dialog->reject();
        });
        QTest::mouseClick(form.SpeedImport, Qt::LeftButton);
        qputenv("HOME", realHome);
        QCOMPARE(selected, QStringList{usual});
        QVERIFY(listed);
        QCOMPARE(entries.EntryCount(), std::size_t{0});
    }

    void thePrintMenuExportsTheCalendar()
    {
        {
            std::ofstream list(DataFolderFor("Natalium") + "Natalium.dat", std::ios::trunc);
            list << "29-02-1996 Leap\r\n";
        }
        test::MainWindowFixture<> window;
        test::RecordingDialogs& dialogs = window.dialogs;
        ProgramSession& session = window.session;
        TMainForm& main = *window.form;
        window.Start();
        dialogs.messages.clear(); // what the start said is not the export's
        QCOMPARE(session.App().shortDateFormat, std::string("dd-mm-yyyy"));
        QCOMPARE(session.Entries().EntryCount(), std::size_t{1});
        // A date the user typed in the editor that is no date.
        ListEditing editing = session.EditorContext();
        editing.InsertRow(2);
        editing.SetCell(kNameColumn, 2, "Bad");
        editing.SetCell(kDateColumn, 2, "31-02-1980");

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
        const std::string list = DataFilePath(session.Settings().DataFolder);
        const QString link = folder.filePath(QStringLiteral("link.ics"));
        QVERIFY(QFile::link(QString::fromStdString(list), link));
        for (const std::string& own : {list, link.toStdString(), session.Store().FilePath(),
                                       session.App().programFolder + "Default.ini"}) {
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
