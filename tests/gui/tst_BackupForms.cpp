// Backup and restore from the main window's backup menu, with the real browser and the two
// confirmation windows: the files land where they should, the confirmation stands centred
// over the main window, Cancel copies nothing, and the main window shows the restored list;
// both runs from the keyboard alone, with the names a screen reader says.
#include "KeyboardWalk.h"
#include "MainWindowFixture.h"
#include "ModalSteps.h"
#include "core/app/ProgramSession.h"
#include "core/settings/SettingsEnvironment.h"
#include "core/support/DateHelpers.h"
#include "gui/app/TMainForm.h"
#include "gui/backup/TBoom.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/backup/TLeesBackupForm.h"
#include "gui/backup/TSchrijfBackupForm.h"
#include "gui/dialogs/TClrBtn.h"

#include "../RecordingDialogs.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace natalium;
namespace fs = std::filesystem;

using natalium::test::WhenModal;

namespace {

// Makes the parent folders first, then truncates and writes in binary, so the "\r\n" line ends
// reach the file as given.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Reads the whole file as raw bytes, so the list files compare byte for byte, line ends included.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A main window fixed on one day, shown and started, so the dated backup folder and the kept
// copy's suffix in these tests come out the same on every run.
struct MainWindow : test::MainWindowFixture<> {
    MainWindow()
        : MainWindowFixture(test::MainWindowOptions().OnDay(DayNumberFromCivil(2026, 12, 6)))
    {
        form->show();
        Start();
    }

    // Triggers every action in the backup menu whose object name matches; a name with no action
    // triggers nothing.
    void Trigger(const char* name)
    {
        for (QAction* action : form->PopupBackup->actions())
            if (action->objectName() == QLatin1String(name))
                action->trigger();
        QCoreApplication::processEvents(); // the item's command runs from the event loop
    }
};

// Makes the browser the active window, as the user finds it, checks that every control in it
// has a name, and records its Tab stops, the shown drive as "<place>".
void EnterBrowser(TBrowseForm& browser, QStringList& tabStops)
{
    browser.activateWindow(); // the offscreen platform leaves the main window active
    // Activation arrives through the event loop, so this polls until the browser is the active
    // window.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&browser));
    // The names of any unnamed controls, joined, so an empty string means every control has a name
    // and a failure lists the ones without.
    QCOMPARE(test::UnnamedControls(browser).join(", "), QString());
    tabStops = test::TabSequence();
    // The drive list shows the place of the machine the test runs on, so its entry is swapped for
    // a fixed word before the Tab stops are compared.
    std::replace(tabStops.begin(), tabStops.end(), browser.DriveList->currentText(),
                 QStringLiteral("<place>"));
}

} // namespace

// The backup windows, driven through the main window's backup menu or through StartBackup and
// StartRestore, each test from the state that init lays down.
class tst_BackupForms : public QObject {
    Q_OBJECT

    std::string base_;
    std::string backup_; // a dated backup folder holding an older list

private slots:
    // Runs before each test: a fresh config in English with "Timer Aan" on, a data folder with two
    // people, and one dated backup with a one-person list and a log, set as the last backup path.
    void init()
    {
        // Removing the config file first means no setting from an earlier test is read.
        fs::remove(ConfigStore().FilePath());
        ConfigStore store;
        std::string error;
        QVERIFY(store.WriteString("Options", "Taal", "English", error));
        QVERIFY(store.WriteString("Options", "Timer Aan", "1", error));
        const std::string data = DataFolderFor("Natalium");
        fs::remove_all(data); // no files or kept copies from an earlier test
        Write(data + "Natalium.dat", "15-06-1980 Anna\r\n16-06-1990 Bert\r\n");
        base_ = HomeFolder() + "/Backups/";
        fs::remove_all(base_);
        backup_ = base_ + "Natalium/2026-12-01/";
        // One person, unlike the two in the data folder, so a restore shows in the entry count
        // dropping from 2 to 1.
        Write(backup_ + "Natalium.dat", "30-11-1970 Carla\r\n");
        Write(backup_ + "Natalium.log", "log");
        // The browser is expected to open from this path: at the folder above it for a backup, and
        // in it, with its two files, for a restore.
        QVERIFY(store.WriteString("Defaults", "BackUp Path", backup_, error));
    }

    // Opens the backup browser, accepts its folder and checks the non-modal confirmation, its
    // geometry and what OK copies and reports.
    void aBackupGoesIntoTheDateFolderAfterTheConfirmation()
    {
        MainWindow w;
        // The browser is modal and blocks inside Trigger, so its steps are set up before the menu
        // item is triggered.
        WhenModal<TBrowseForm>([this](TBrowseForm& browser) {
            QCOMPARE(browser.Tree->SelectedFolder(), base_ + "Natalium/");
            // A backup chooses a folder only, so the file list stays hidden.
            QVERIFY(!browser.FileListBox->isVisible());
            browser.BtnOk->click();
        });
        w.Trigger("SchrijfBackup");
        auto* confirm = w.form->findChild<TSchrijfBackupForm*>();
        QVERIFY(confirm != nullptr);
        QVERIFY(confirm->isVisible());
        QVERIFY(!confirm->isModal());
        // The auto-close countdown stays stopped while the confirmation waits.
        QVERIFY(!w.session.AutoCloseCountdown().Running());
        const std::string target = base_ + "Natalium/2026-12-06/";
        QCOMPARE(confirm->Path().toStdString(), target);
        QCOMPARE(confirm->windowTitle(), QStringLiteral("Natalium - Create Backup"));
        QCOMPARE(confirm->size(), QSize(500, 180));
        // For a width of 500 the centre x is 249, so OK must end at 240, 10 pixels left of the
        // middle at 250, and Cancel must start at 260, 10 pixels right of it.
        const QPoint centre = confirm->rect().center();
        QCOMPARE(confirm->BtnOK->geometry().right() + 1, centre.x() + 1 - 10);
        QCOMPARE(confirm->BtnCancel->x(), centre.x() + 1 + 10);

        confirm->BtnOK->click();
        QVERIFY(!confirm->isVisible());
        QCOMPARE(Read(target + "Natalium.dat"), Read(DataFolderFor("Natalium") + "Natalium.dat"));
        // A .lst file is written beside the copied list.
        QVERIFY(fs::exists(target + "Natalium.lst"));
        QCOMPARE(w.dialogs.timed.back().firstLine,
                 "Next files have been Backed Up in the folder " + target + ":");
        QVERIFY(!w.session.AutoCloseCountdown().Running()); // stays stopped
    }

    // Escape on the backup's confirmation is Cancel, with Cancel's message; the date folder,
    // made before the question, stays.
    void escapeOnTheBackupConfirmationIsCancel()
    {
        MainWindow w;
        WhenModal<TBrowseForm>([](TBrowseForm& browser) { browser.BtnOk->click(); });
        w.Trigger("SchrijfBackup");
        auto* confirm = w.form->findChild<TSchrijfBackupForm*>();
        QVERIFY(confirm != nullptr && confirm->isVisible());
        confirm->activateWindow(); // the offscreen platform leaves the main window active
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(confirm));
        // Cleared so that only what Escape brings about is counted.
        w.dialogs.timed.clear();
        test::PressKey(Qt::Key_Escape);
        QVERIFY(!confirm->isVisible());
        QCOMPARE(w.dialogs.timed.size(), std::size_t(1));
        QCOMPARE(w.dialogs.timed[0].firstLine, std::string("No files have been backed up."));
        const std::string target = base_ + "Natalium/2026-12-06/";
        // The date folder exists before the question is asked, so Cancel leaves it in place but
        // empty.
        QVERIFY(fs::is_directory(target));
        QVERIFY(!fs::exists(target + "Natalium.dat"));
    }

    // Restores both files of the dated backup and checks the list file, the entries, the days
    // memo, the report with the kept copy, and that the save button and countdown stay off.
    void theMainWindowShowsTheRestoredList()
    {
        MainWindow w;
        QCOMPARE(w.session.Entries().EntryCount(), std::size_t(2));
        WhenModal<TBrowseForm>([](TBrowseForm& browser) {
            // The backup folder holds the list and the log.
            QCOMPARE(browser.FileListBox->count(), 2);
            browser.FileListBox->selectAll();
            // Set up inside the browser step, before OK, because OK opens the confirmation modally
            // and would block until it is answered.
            WhenModal<TLeesBackupForm>([](TLeesBackupForm& confirm) {
                QCOMPARE(confirm.windowTitle(), QStringLiteral("Natalium - Restore from Backup"));
                confirm.BtnOK->click();
            });
            browser.BtnOk->click();
        });
        w.Trigger("LeesBackup");
        const std::string data = DataFolderFor("Natalium");
        QCOMPARE(Read(data + "Natalium.dat"), std::string("30-11-1970 Carla\r\n"));
        QCOMPARE(w.session.Entries().EntryCount(), std::size_t(1));
        QCOMPARE(w.session.Entries().Row(1)[0], std::string("Carla"));
        QVERIFY(w.form->DagenMemo->toPlainText().contains(QStringLiteral("Carla")));
        QCOMPARE(w.dialogs.timed.back().firstLine, std::string("Next files have been restored:"));
        QCOMPARE(w.dialogs.timed.back().secondLine,
                 "- " + data + "Natalium.dat (the file it replaced is kept as " + data +
                     "Natalium.dat.before-restore-2026-12-06),\r\n- " + data + "Natalium.log,\r\n");
        // The restored list counts as saved, so there is nothing to save.
        QVERIFY(!w.form->SpeedSave->isEnabled());
        QVERIFY(!w.session.AutoCloseCountdown().Running());
    }

    // Edits kept at the question before a restore are saved, and the restore then keeps that
    // saved list beside the restored one.
    void keptEditsSurviveTheRestore()
    {
        MainWindow w;
        const std::string data = DataFolderFor("Natalium");
        w.EditName(1, "Anna Edited");
        // Yes to the one question, about the edits, asked before the restore; the edited list is
        // then saved and kept.
        w.dialogs.answers = {test::Answer::Yes};
        WhenModal<TBrowseForm>([](TBrowseForm& browser) {
            const auto found =
                browser.FileListBox->findItems(QStringLiteral("Natalium.dat"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            // Only the list is chosen, so the log stays out of the restore and the report has a
            // single line.
            browser.FileListBox->clearSelection();
            found[0]->setSelected(true);
            WhenModal<TLeesBackupForm>([](TLeesBackupForm& confirm) { confirm.BtnOK->click(); });
            browser.BtnOk->click();
        });
        w.Trigger("LeesBackup");
        QCOMPARE(w.dialogs.questions.size(), std::size_t(1));
        QCOMPARE(Read(data + "Natalium.dat"), std::string("30-11-1970 Carla\r\n"));
        const std::string kept = data + "Natalium.dat.before-restore-2026-12-06";
        // The kept copy is the list as saved just before, with the edit in it.
        QVERIFY(Read(kept).find("Anna Edited") != std::string::npos);
        QCOMPARE(w.dialogs.timed.back().secondLine,
                 "- " + data + "Natalium.dat (the file it replaced is kept as " + kept + "),\r\n");
        QCOMPARE(w.session.Entries().Row(1)[0], std::string("Carla"));
    }

    // Cancel in the browser gives no report at all; Cancel in the confirmation gives one report,
    // and the list file stays as it was in both cases.
    void cancelInTheBrowserOrTheConfirmationRestoresNothing()
    {
        MainWindow w;
        const std::string data = DataFolderFor("Natalium");
        const std::string before = Read(data + "Natalium.dat");

        WhenModal<TBrowseForm>([](TBrowseForm& browser) { browser.BtnCancel->click(); });
        // Called directly rather than from the menu, so the returned run can say whether anything
        // was restored.
        QVERIFY(!StartRestore(w.form.get(), w.session, w.dialogs).restored);
        QVERIFY(w.dialogs.timed.empty()); // no confirmation, no report

        WhenModal<TBrowseForm>([](TBrowseForm& browser) {
            browser.FileListBox->selectAll();
            WhenModal<TLeesBackupForm>(
                [](TLeesBackupForm& confirm) { confirm.BtnCancel->click(); });
            browser.BtnOk->click();
        });
        QVERIFY(!StartRestore(w.form.get(), w.session, w.dialogs).restored);
        QCOMPARE(w.dialogs.timed.size(), std::size_t(1));
        QCOMPARE(w.dialogs.timed[0].firstLine, std::string("No files have been restored"));
        QCOMPARE(Read(data + "Natalium.dat"), before);
    }

    void okWithNothingChosenRestoresNothing()
    {
        MainWindow w;
        const std::string data = DataFolderFor("Natalium");
        const std::string before = Read(data + "Natalium.dat");
        bool confirmationShown = false;
        bool browserStayed = false;
        // Either way the browser may react to OK with nothing chosen is driven to an end, so the
        // test cannot hang; the checks below then demand that it stayed open.
        WhenModal<TBrowseForm>([&confirmationShown, &browserStayed](TBrowseForm& browser) {
            browser.BtnOk->click();
            // Still visible after OK means OK was refused.
            if (browser.isVisible()) {
                // It said that nothing was chosen (its own test reads what); the user gives up.
                browserStayed = true;
                browser.BtnCancel->click();
                return;
            }
            // The browser closed all the same: the user confirms what it chose.
            WhenModal<TLeesBackupForm>([&confirmationShown](TLeesBackupForm& confirm) {
                confirmationShown = true;
                confirm.BtnOK->click();
            });
        });
        QVERIFY(!StartRestore(w.form.get(), w.session, w.dialogs).restored);
        QVERIFY(!confirmationShown);
        QVERIFY(browserStayed);
        QCOMPARE(Read(data + "Natalium.dat"), before);
    }

    // The confirmation names the folder and the focused file, here the second one, even with
    // nothing selected.
    void theConfirmationShowsTheFolderAndTheFocusedFile()
    {
        MainWindow w;
        QString shownPath;
        WhenModal<TBrowseForm>([&shownPath](TBrowseForm& browser) {
            // Row 1 is the second entry, the log, which the check below expects.
            browser.FileListBox->setCurrentRow(1);
            WhenModal<TLeesBackupForm>([&shownPath](TLeesBackupForm& confirm) {
                shownPath = confirm.Path();
                confirm.BtnCancel->click();
            });
            browser.BtnOk->click();
        });
        StartRestore(w.form.get(), w.session, w.dialogs);
        QCOMPARE(shownPath.toStdString(), backup_ + "Natalium.log");
    }

    // One row per language, with the names a screen reader says in that language, in Tab order.
    void byKeyboardAloneWithNamesInTabOrder_data()
    {
        QTest::addColumn<QString>("language");
        // From the tree, where they start; the drive list is named by the place it shows.
        QTest::addColumn<QStringList>("folderBrowser");
        QTest::addColumn<QStringList>("fileBrowser");
        QTest::addColumn<QStringList>("confirmation"); // from OK
        QTest::newRow("English") << "English"
                                 << QStringList{"Folders", "Ok", "Cancel", "<place>",
                                                "Create new Folder"}
                                 << QStringList{"Folders", "Files",   "Ok",
                                                "Cancel",  "<place>", "Create new Folder"}
                                 << QStringList{"OK", "Cancel"};
        QTest::newRow("Dutch") << "Dutch"
                               << QStringList{"Mappen", "Ok", "Annuleren", "<place>",
                                              "Maak nieuwe Map aan"}
                               << QStringList{"Mappen",    "Bestanden", "Ok",
                                              "Annuleren", "<place>",   "Maak nieuwe Map aan"}
                               << QStringList{"OK", "Annuleren"};
    }

    void byKeyboardAloneWithNamesInTabOrder()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, folderBrowser);
        QFETCH(QStringList, fileBrowser);
        QFETCH(QStringList, confirmation);
        std::string error;
        // Written before the window is made, so the window and its dialogs come up in that
        // language.
        QVERIFY(ConfigStore().WriteString("Options", "Taal", language.toStdString(), error));
        MainWindow w;

        // Backup: the browser opens at the last backup's folder; Tab to Ok, Return.
        QStringList browserSeen;
        WhenModal<TBrowseForm>([&browserSeen](TBrowseForm& browser) {
            // Closes the browser if a check fails and returns early, so the modal wait ends and
            // the test does not hang.
            const auto closeOnFailure = qScopeGuard([&browser] {
                if (browser.isVisible())
                    browser.reject();
            });
            EnterBrowser(browser, browserSeen);
            // A failed check inside EnterBrowser returns only from that function, so the failure
            // is checked again here.
            if (QTest::currentTestFailed())
                return;
            QVERIFY(test::TabTo(browser.BtnOk));
            test::PressKey(Qt::Key_Return);
        });
        StartBackup(w.form.get(), w.session, w.dialogs);
        QCOMPARE(browserSeen, folderBrowser);
        auto* write = w.form->findChild<TSchrijfBackupForm*>();
        QVERIFY(write != nullptr && write->isVisible());
        // The confirmation is not modal, so activation is waited for before its Tab order is read.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(write));
        QCOMPARE(test::UnnamedControls(*write).join(", "), QString());
        QCOMPARE(test::TabSequence(), confirmation);
        // Return on the confirmation is OK, which writes the backup.
        test::PressKey(Qt::Key_Return);
        QVERIFY(!write->isVisible());
        const std::string target = base_ + "Natalium/2026-12-06/";
        QVERIFY(fs::exists(target + "Natalium.dat"));

        // Restore from the backup just made: Tab to the file list, the first file, Return.
        QStringList filesSeen;
        QStringList confirmationSeen;
        WhenModal<TBrowseForm>([&](TBrowseForm& browser) {
            const auto closeOnFailure = qScopeGuard([&browser] {
                if (browser.isVisible())
                    browser.reject();
            });
            EnterBrowser(browser, filesSeen);
            if (QTest::currentTestFailed())
                return;
            // From the tree, where focus starts, one Tab reaches the file list.
            test::PressKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), browser.FileListBox);
            // End and then Home move the current item to the first file; the checks below require
            // that this also selects it.
            test::PressKey(Qt::Key_End);
            test::PressKey(Qt::Key_Home);
            QCOMPARE(browser.FileListBox->currentItem()->text(), QStringLiteral("Natalium.dat"));
            QVERIFY(browser.FileListBox->currentItem()->isSelected());
            WhenModal<TLeesBackupForm>([&confirmationSeen](TLeesBackupForm& confirm) {
                // Rejects the confirmation if a check fails, so the nested modal wait also ends.
                const auto closeConfirmOnFailure = qScopeGuard([&confirm] {
                    if (confirm.isVisible())
                        confirm.reject();
                });
                confirm.activateWindow(); // the offscreen platform leaves the main window active
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&confirm));
                QCOMPARE(test::UnnamedControls(confirm).join(", "), QString());
                confirmationSeen = test::TabSequence();
                test::PressKey(Qt::Key_Return);
            });
            // Return in the browser is Ok, which opens the confirmation set up just above.
            test::PressKey(Qt::Key_Return);
        });
        const RestoreRun run = StartRestore(w.form.get(), w.session, w.dialogs);
        QCOMPARE(filesSeen, fileBrowser);
        QCOMPARE(confirmationSeen, confirmation);
        QVERIFY(run.restored);
        QCOMPARE(w.dialogs.timed.back().firstLine,
                 std::string(language == "Dutch" ? "De volgende bestanden zijn hersteld:"
                                                 : "Next files have been restored:"));
    }

    // Removes the backups root; the data folder and config are reset by the next init.
    void cleanup() { fs::remove_all(base_); }
};

QTEST_MAIN(tst_BackupForms)
#include "tst_BackupForms.moc"
