// Birthdays brought in through the editor's import button, and the list taken out through the
// print menu's calendar export.
#include "../RecordingDialogs.h"
#include "MainWindowFixture.h"
#include "core/app/ProgramSession.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/model/PersonUids.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/settings/TSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/editing/TEditForm.h"
#include "platform/ConfigStore.h"
#include "platform/FileStamp.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace natalium;

namespace {

QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next question dialog with Yes or No, noting its caption and message.
struct QuestionAnswer {
    QString caption;
    QString message;
    bool asked = false;
};

void AnswerNextQuestion(bool yes, QuestionAnswer& seen)
{
    QTimer::singleShot(0, [yes, &seen] {
        auto* dialog = qobject_cast<TYesNoDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        seen.asked = true;
        seen.caption = dialog->Caption();
        seen.message = dialog->Message();
        (yes ? dialog->BtnYes : dialog->BtnNo)->click();
    });
}

void WriteCard(const QString& file, const std::string& uid, const std::string& name,
               const std::string& birthday)
{
    std::ofstream(file.toStdString())
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" << uid << "\r\nFN:" << name
        << "\r\nBDAY:" << birthday << "\r\nEND:VCARD\r\n";
}

// A birthday editor on a list of its own, which may be edited, in `languageCode`, holding
// `rows` before its empty entry row.
struct FreeEditor {
    EntryList entries;
    AppState state;
    EditState edits;
    TSettings settings;
    SettingsControls controls;
    std::unique_ptr<TEditForm> form;

    explicit FreeEditor(const std::string& languageCode = "ENU",
                        const std::vector<EntryRow>& rows = {}, ConfigStore store = ConfigStore())
    {
        entries.Reset(ProgramSession::ColumnTitlesFor(languageCode));
        for (const EntryRow& row : rows)
            entries.InsertRow(entries.RowCount() - 1, row);
        edits.ListRead();
        settings.LanguageCode = languageCode;
        form = std::make_unique<TEditForm>(ListEditing(entries, state, edits, settings, controls),
                                           std::move(store));
    }

    bool Show()
    {
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
};

} // namespace

class TestImportExport : public QObject {
    Q_OBJECT
private slots:
    void theEditorImportsNewBirthdaysAsEdits()
    {
        FreeEditor e("NLD", {EntryRow{"Peter de Vries", "14-12-1986"}});
        QVERIFY(e.Show());
        QCOMPARE(e.form->SpeedImport->text(), QStringLiteral("Importeren..."));

        QuestionAnswer preview;
        AnswerNextQuestion(true, preview);
        e.form->ImportFromFile(std::string(NATALIUM_TEST_DATA) + "/import/gnome.vcf");

        // Peter was there already; Anna comes in, sorted by name, the list not saved.
        QVERIFY(preview.asked);
        QVERIFY2(preview.message.contains(
                     QStringLiteral("1 nieuw, 0 gewijzigd, 1 ongewijzigd, 1 onleesbaar")),
                 qPrintable(preview.message));
        QCOMPARE(e.entries.EntryCount(), std::size_t{2});
        QCOMPARE(e.entries.Cell(kNameColumn, 1), std::string("Anna, the neighbour"));
        QCOMPARE(e.entries.Cell(kDateColumn, 1), std::string("29-02-3000"));
        QCOMPARE(e.entries.Cell(kNameColumn, 2), std::string("Peter de Vries"));
        QVERIFY(e.edits.SaveEnabled());
        QVERIFY(e.edits.Changed());

        // A file that cannot be read changes nothing and says why.
        e.edits.ReadAgain();
        QString report;
        QTimer::singleShot(0, [&report] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            report = box->text();
            box->accept();
        });
        e.form->ImportFromFile("/no/such/contacts.vcf");
        QVERIFY(report.contains(QStringLiteral("/no/such/contacts.vcf")));
        QCOMPARE(e.entries.EntryCount(), std::size_t{2});
        QVERIFY(!e.edits.SaveEnabled());
    }

    // Imported rows show their age before the editor is closed, as the rows read from the file.
    void importedRowsShowTheirAgeAtOnce()
    {
        QTemporaryDir folder;
        const std::string file = folder.filePath(QStringLiteral("friends.birthdays")).toStdString();
        QVERIFY(std::ofstream(file) << "Joe Blow=17/05/1974\nNoYear=29/02\n");
        FreeEditor e;
        QuestionAnswer preview;
        AnswerNextQuestion(true, preview);
        e.form->ImportFromFile(file);
        QVERIFY(preview.asked);

        QCOMPARE(e.entries.EntryCount(), std::size_t{2});
        const QDate today = QDate::currentDate();
        const int years = today.year() - 1974 - (QDate(today.year(), 5, 17) > today ? 1 : 0);
        QCOMPARE(e.entries.Cell(kNameColumn, 1), std::string("Joe Blow"));
        QCOMPARE(e.entries.Cell(kAgeColumn, 1), QStringLiteral("%1").arg(years, 3).toStdString());
        QCOMPARE(e.entries.Cell(kNameColumn, 2), std::string("NoYear"));
        QCOMPARE(e.entries.Cell(kAgeColumn, 2), std::string("  0")); // age unknown
        const QModelIndex age = e.form->BirthdayGrid->model()->index(0, kAgeColumn);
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
        // Settings of its own: no earlier import decides where the dialog opens.
        FreeEditor e("ENU", {}, ConfigStore(home.filePath(QStringLiteral("n.conf")).toStdString()));
        QVERIFY(e.Show());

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
        QTest::mouseClick(e.form->SpeedImport, Qt::LeftButton);
        qputenv("HOME", realHome);
        QCOMPARE(selected, QStringList{usual});
        QVERIFY(listed);
        QCOMPARE(e.entries.EntryCount(), std::size_t{0});
    }

    // The main window's list brought in step with a folder of contacts: the counts are asked
    // first, No leaves everything as it was, Yes adds and updates; once saved, the same folder
    // has nothing to ask and writes nothing.
    void theImportPreviewIsAskedBeforeTheListChanges()
    {
        test::MainWindowFixture<> window;
        ProgramSession& session = window.session;
        const std::string dataFile = DataFilePath(session.Settings().DataFolder);
        QVERIFY(std::ofstream(dataFile) << "14-12-1986 Peter de Vries\r\n01-05-1960 Oma\r\n");
        QVERIFY(window.Start());
        QCOMPARE(session.Entries().EntryCount(), std::size_t{2});
        QTemporaryDir contacts;
        WriteCard(contacts.filePath(QStringLiteral("peter.vcf")), "uid-peter", "Peter de Vries",
                  "1986-12-15");
        WriteCard(contacts.filePath(QStringLiteral("anna.vcf")), "uid-anna", "Anna Smit", "--0229");
        WriteCard(contacts.filePath(QStringLiteral("oma.vcf")), "uid-oma", "Oma", "1960-05-01");
        QVERIFY(std::ofstream(contacts.filePath(QStringLiteral("broken.vcf")).toStdString())
                << "BEGIN:VCARD\r\nFN:No Date\r\nBDAY:someday\r\nEND:VCARD\r\n");

        TEditForm form(session.EditorContext(), ConfigStore());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const std::string folder = contacts.path().toStdString();
        const QString counts = QStringLiteral("1 new, 1 changed, 1 unchanged, 1 unreadable");

        QuestionAnswer preview;
        AnswerNextQuestion(false, preview);
        form.ImportFromFile(folder);
        QVERIFY(preview.asked);
        QCOMPARE(preview.caption, form.windowTitle());
        QCOMPARE(preview.message.section(QLatin1Char('\n'), 0, 2),
                 QString::fromStdString("Import from " + folder + ":\n\n") + counts);
        QVERIFY(preview.message.contains(
            QStringLiteral("Peter de Vries: 14-12-1986 changed to 15-12-1986")));
        QVERIFY(preview.message.endsWith(QStringLiteral("Do you want to make these changes?")));
        QCOMPARE(session.Entries().EntryCount(), std::size_t{2});
        QCOMPARE(session.Entries().Cell(kDateColumn, 1), std::string("14-12-1986"));
        QVERIFY(!session.EditFlags().Changed());

        preview = {};
        AnswerNextQuestion(true, preview);
        form.ImportFromFile(folder);
        QVERIFY(preview.asked);
        QCOMPARE(session.Entries().EntryCount(), std::size_t{3});
        QVERIFY(session.EditFlags().Changed());
        QVERIFY(session.EditFlags().SaveEnabled());
        const EntryList::Content content = session.Entries().NamesAndDates();
        QVERIFY(std::count(content.begin(), content.end(),
                           std::pair<std::string, std::string>{"Peter de Vries", "15-12-1986"}) ==
                1);
        QVERIFY(std::count(content.begin(), content.end(),
                           std::pair<std::string, std::string>{"Anna Smit", "29-02-3000"}) == 1);

        // Saved, the same folder again: the counts alone, the list and its files untouched.
        QVERIFY(session.Save(window.dialogs));
        const FileStamp savedList = StampOf(dataFile);
        const FileStamp savedUids = StampOf(UidFilePath(session.Settings().DataFolder));
        QVERIFY(savedUids.exists);
        QString report;
        QTimer::singleShot(0, [&report] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            report = box->text();
            box->accept();
        });
        form.ImportFromFile(folder);
        QVERIFY2(report.contains(QStringLiteral("0 new, 0 changed, 3 unchanged, 1 unreadable")),
                 qPrintable(report));
        QVERIFY(!session.EditFlags().Changed());
        QVERIFY(StampOf(dataFile) == savedList);
        QVERIFY(StampOf(UidFilePath(session.Settings().DataFolder)) == savedUids);
    }

    // A folder of contacts is one of the file types: choosing it makes the dialog pick folders.
    void theImportDialogChoosesAFolderThroughItsFileType()
    {
        QTemporaryDir settings; // no earlier import decides the mode the dialog opens in
        FreeEditor e("ENU", {},
                     ConfigStore(settings.filePath(QStringLiteral("n.conf")).toStdString()));
        QVERIFY(e.Show());

        QStringList types;
        bool folders = false;
        bool focusKept = false;
        bool typesKept = false;
        bool filesAgain = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            types = dialog->nameFilters();
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            auto* type = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(type != nullptr);
            type->setFocus();
            QTest::keyClick(type, Qt::Key_Down); // as a user picks the next type
            folders = dialog->fileMode() == QFileDialog::Directory;
            // The focus stays in the type list, which still offers every type: Up goes back.
            focusKept = dialog->focusWidget() == type;
            typesKept = type->count() == 3 && type->currentIndex() == 1;
            QTest::keyClick(type, Qt::Key_Up);
            filesAgain = dialog->fileMode() == QFileDialog::ExistingFile &&
                         dialog->focusWidget() == type && type->currentIndex() == 0;
            dialog->reject();
        });
        QTest::mouseClick(e.form->SpeedImport, Qt::LeftButton);
        QCOMPARE(types.value(1), QStringLiteral("A folder of contacts (*.vcf)"));
        QVERIFY(folders);
        QVERIFY(focusKept);
        QVERIFY(typesKept);
        QVERIFY(filesAgain);
    }

    // Alt+Down on Import... opens its menu on the first item, so that Return takes it.
    void altDownThenReturnImportsFromAFile()
    {
        QTemporaryDir settings;
        FreeEditor e("ENU", {},
                     ConfigStore(settings.filePath(QStringLiteral("n.conf")).toStdString()));
        QVERIFY(e.Show());
        e.form->SpeedImport->setFocus();

        bool dialogOpened = false;
        QTimer watch; // the file dialog opens from within the menu's key press
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogOpened = true;
                watch.stop();
                dialog->reject();
            }
        });
        watch.start();
        QString menuShown;
        QTimer::singleShot(0, [&menuShown] {
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            menuShown = menu->objectName();
            QTest::qWait(50); // the user sees the menu, then presses Return
            QTest::keyClick(menu, Qt::Key_Return);
            if (menu->isVisible()) // Return did nothing
                menu->close();
        });
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(menuShown, QStringLiteral("ImportMenu"));
        QVERIFY(dialogOpened);
        watch.stop();
    }

    // A re-sync starts where the last import was taken from, in the same mode: a folder of
    // contacts opens in that folder, picking folders; a file opens in its folder, chosen.
    void theImportDialogOpensWhereTheLastImportWasTakenFrom()
    {
        QTemporaryDir place;
        const QString contacts = place.filePath(QStringLiteral("contacts"));
        const QString other = place.filePath(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(contacts) && QDir().mkpath(other));
        WriteCard(contacts + QStringLiteral("/anna.vcf"), "uid-anna", "Anna Smit", "1980-03-12");
        const QString file = other + QStringLiteral("/joe.vcf");
        WriteCard(file, "uid-joe", "Joe Blow", "1974-05-17");
        FreeEditor e("ENU", {},
                     ConfigStore(place.filePath(QStringLiteral("n.conf")).toStdString()));
        QVERIFY(e.Show());
        const QString folderType = QStringLiteral("A folder of contacts (*.vcf)");

        // What the dialog showed as it opened, then the path typed and Return.
        struct Opened {
            QString folder;
            QFileDialog::FileMode mode = QFileDialog::AnyFile;
            QString type;
            QStringList selected;
        };
        const auto chooseWithKeys = [](Opened& opened, const QString& path, bool folder) {
            QTimer::singleShot(0, [&opened, path, folder] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                opened = {dialog->directory().absolutePath(), dialog->fileMode(),
                          dialog->selectedNameFilter(), dialog->selectedFiles()};
                if (path.isEmpty()) {
                    dialog->reject();
                    return;
                }
                auto* type = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(type != nullptr && name != nullptr);
                type->setFocus();
                QTest::keyClick(type, folder ? Qt::Key_Down : Qt::Key_Up);
                QCOMPARE(dialog->fileMode(),
                         folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
                name->setFocus();
                name->setText(path); // as pasted: typing would open the completer's list
                QTest::keyClick(name, Qt::Key_Return);
                if (dialog->isVisible()) // Return did not take the path
                    dialog->reject();
            });
        };

        // The preview comes after the file dialog has closed: No, whenever it is there.
        QuestionAnswer preview;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&preview] {
            if (auto* dialog = qobject_cast<TYesNoDlg*>(QApplication::activeModalWidget())) {
                preview.asked = true;
                preview.message = dialog->Message();
                dialog->BtnNo->click();
            }
        });
        answer.start();

        Opened first;
        chooseWithKeys(first, contacts, true);
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Space);
        QTRY_VERIFY(preview.asked);
        QVERIFY2(preview.message.startsWith(QStringLiteral("Import from ") + contacts),
                 qPrintable(preview.message));

        // The re-sync: the dialog opens on the folder, in folder mode; Return takes it.
        Opened resync;
        QTimer::singleShot(0, [&resync] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            resync = {dialog->directory().absolutePath(), dialog->fileMode(),
                      dialog->selectedNameFilter(), dialog->selectedFiles()};
            QVERIFY(dialog->focusWidget() != nullptr);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        preview = {};
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Space);
        QCOMPARE(resync.folder, contacts);
        QCOMPARE(resync.mode, QFileDialog::Directory);
        QCOMPARE(resync.type, folderType);
        QTRY_VERIFY(preview.asked);
        QVERIFY2(preview.message.startsWith(QStringLiteral("Import from ") + contacts),
                 qPrintable(preview.message));

        Opened again;
        chooseWithKeys(again, file, false);
        preview = {};
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Space);
        QCOMPARE(again.folder, contacts);
        QTRY_VERIFY(preview.asked);
        QVERIFY2(preview.message.startsWith(QStringLiteral("Import from ") + file),
                 qPrintable(preview.message));

        Opened last;
        chooseWithKeys(last, QString(), false);
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Space);
        QCOMPARE(last.folder, other);
        QCOMPARE(last.mode, QFileDialog::ExistingFile);
        QCOMPARE(last.selected, QStringList{file});
        answer.stop();
    }

    // The arrow beside Import... (or Alt+Down) offers the desktop's address book too. Without
    // address-book services (the tests run with no session bus), choosing it tells why, in the
    // interface language, and changes nothing.
    void theImportMenuOffersTheAddressBook()
    {
        FreeEditor e("NLD", {EntryRow{"Peter de Vries", "14-12-1986"}});
        QVERIFY(e.Show());
        QCOMPARE(e.form->ImportFileAction->text(), QStringLiteral("Uit een bestand of map..."));
        QCOMPARE(e.form->ImportAddressBookAction->text(),
                 QStringLiteral("Uit het adresboek van de desktop"));

        // Alt+Down opens the menu from the keyboard.
        e.form->SpeedImport->setFocus();
        QString menuShown;
        QTimer::singleShot(0, [&menuShown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            menuShown = menu->objectName();
            menu->close();
        });
        QTest::keyClick(e.form->SpeedImport, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(menuShown, QStringLiteral("ImportMenu"));

        // The address book is read before the message comes: look for it until it is there.
        QString told;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&told, &answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                answer.stop();
                box->accept();
            }
        });
        answer.start();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        e.form->ImportAddressBookAction->trigger();
        QVERIFY2(told.startsWith(
                     QStringLiteral("Het adresboek van de desktop kon niet worden gelezen:")),
                 qPrintable(told));
        QCOMPARE(e.entries.EntryCount(), std::size_t{1});
        QVERIFY(!e.edits.Changed());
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
