// The folder browser on a scratch folder tree: the walk to the start path, the file list with
// its mask and count, following the tree also on keyboard moves, OK and Cancel through the two
// entry points, new folders and the stored layout; the keyboard's way through it and the names
// a screen reader says.
#include "KeyboardWalk.h"
#include "gui/backup/TBoom.h"
#include "gui/backup/TBrowseForm.h"
#include "gui/dialogs/TClrBtn.h"

#include "../RecordingDialogs.h"
#include "../SessionSteps.h"
#include "core/app/ProgramSession.h"
#include "core/backup/BrowseLayout.h"
#include "platform/ConfigStore.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace natalium;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders and then a file holding one character, so a single call can
// put a file anywhere in the scratch tree.
void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // caller goes on.
    std::ofstream(file) << "x";
}

// Runs `whileShown` once the modal browser is on screen.
void WhenBrowserShown(std::function<void(TBrowseForm&)> whileShown)
{
    // Polls instead of acting now, because the caller is about to block in the browser's modal
    // loop and the timer fires from inside that loop; parented to qApp, it outlives this function.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, whileShown] {
        // The active modal widget may be some other dialog, or the browser may not be visible yet;
        // the cast then gives null or the check fails, and polling goes on.
        auto* form = qobject_cast<TBrowseForm*>(QApplication::activeModalWidget());
        if (form == nullptr || !form->isVisible())
            return;
        // Stopped before `whileShown` runs, so a modal message opened by the callback cannot start
        // it a second time; deleteLater because the timer is still inside its own timeout signal.
        poll->stop();
        poll->deleteLater();
        // Runs within the browser's modal loop; whatever closes the form here lets the blocked
        // entry point return to the test.
        whileShown(*form);
    });
    poll->start();
}

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Keeps the list's row order, so comparing its result also checks the sorting.
QStringList FileNames(const QListWidget& list)
{
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

} // namespace

// One object serves all test functions; init rebuilds the scratch tree and the session before each
// of them and before each data row.
class tst_BrowseForm : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    // Resolved with fs::canonical in init; the tests compare the form's paths with it as plain
    // text.
    std::string base_; // the scratch place's root, ending in "/"
    SettingsEnvironment environment_ = SettingsEnvironment::FromSystem({1920, 1080});
    // Held by pointer so StartSession can swap in a fresh session, for instance in another
    // language.
    std::unique_ptr<ProgramSession> session_;
    test::RecordingDialogs dialogs_;
    // Handed to every form, so its drive list holds exactly these two places.
    TBrowseForm::PlacesSource places_; // the root and the scratch place as a removable stick

    // A session started with the settings file's defaults, in `language` as the system's.
    void StartSession(const std::string& language)
    {
        // Deleting the settings file first keeps values written by an earlier test, such as the
        // stored splitter width, out of this one.
        fs::remove(ConfigStore().FilePath());
        session_ = std::make_unique<ProgramSession>(ProgramFolder(), ConfigStore());
        // Set before ApplyStartupSettings, so that call picks it up, as the check below confirms.
        environment_.systemLanguage = language;
        session_->ApplyStartupSettings(environment_);
        QCOMPARE(session_->LanguageCode(), language);
    }

    BrowseRequest FolderRequest(const std::string& start) const
    {
        // The base for both kinds of request; fileMode stays at its default, which
        // namesInTabOrder's folder rows show to be folder mode.
        BrowseRequest request;
        request.caption = "Natalium - Make Backup";
        request.heading = "Select the Path and click OK,\r\nthe current Date will be added.";
        request.startPath = start;
        return request;
    }

    BrowseRequest FileRequest(const std::string& start, bool multi = false) const
    {
        // Starts from the folder request, so caption, heading and start path are shared and only
        // the file switches differ.
        BrowseRequest request = FolderRequest(start);
        request.fileMode = true;
        request.multiSelect = multi;
        return request;
    }

private slots:
    void init()
    {
        QVERIFY(scratch_.isValid());
        // Only the part under "place/" is rebuilt; the QTemporaryDir itself lives as long as the
        // test object.
        base_ = fs::canonical(scratch_.path().toStdString()).string() + "/place/";
        // Clears whatever the previous test made, such as new folders.
        fs::remove_all(base_);
        const fs::path day = fs::path(base_) / "Backups" / "Natalium" / "2026-12-06";
        Touch(day / "Natalium.dat");
        Touch(day / "Natalium.log");
        // A dot-file, which the file list is expected to show.
        Touch(day / ".hidden");
        Touch(fs::path(base_) / "Backups" / "Natalium" / "Natalium.lst");
        fs::create_directories(fs::path(base_) / "Empty");
        // A link from Backups/again back to Backups makes a loop, so paths like
        // Backups/again/again/... exist without end; the tree has to open such a path without
        // walking it forever.
        fs::create_directory_symlink(fs::path(base_) / "Backups",
                                     fs::path(base_) / "Backups" / "again");
        const std::string base = base_;
        // "/" and the scratch root both lie above every scratch path, and the longer one must win;
        // the lambda copies the string, so it does not depend on this test object.
        places_ = [base] { return std::vector<DrivePlace>{{"/", "/"}, {base, base + " [stick]"}}; };
        StartSession("ENU");
        // Cleared after the session start, so only what the form itself asks for counts in the
        // checks.
        dialogs_ = {};
    }

    void theStartPathIsOpenedUnderTheLongestPlace()
    {
        struct Case {
            std::string start;
            std::string selected;
        };
        // Rows: an exact path; the same with wrong letter case, which opens as spelt on disk; a
        // missing folder, which falls back to its nearest existing ancestor, Natalium; a path
        // through the link loop, kept as given rather than resolved; and the place root itself;
        // every selected path ends in "/".
        const Case cases[] = {
            {base_ + "Backups/Natalium/2026-12-06/", base_ + "Backups/Natalium/2026-12-06/"},
            {base_ + "backups/NATALIUM/2026-12-06", base_ + "Backups/Natalium/2026-12-06/"},
            {base_ + "Backups/Natalium/2025-01-01/gone/", base_ + "Backups/Natalium/"},
            {base_ + "Backups/again/again/Natalium", base_ + "Backups/again/again/Natalium/"},
            {base_, base_},
        };
        for (const Case& c : cases) {
            // A new form per row, so nothing from the previous row carries over.
            TBrowseForm form(*session_, dialogs_, nullptr, places_);
            form.Prepare(FolderRequest(c.start));
            QCOMPARE(form.Tree->SelectedFolder(), c.selected);
            // The tree's root is the stick place, not "/", though both lie above the start path.
            QCOMPARE(form.Tree->topLevelItem(0)->text(0).toStdString(), base_);
            QCOMPARE(form.DriveList->currentIndex(), 1);
            QCOMPARE(form.DriveList->currentText().toStdString(), base_ + " [stick]");
            // The path field shows the selected folder, slash included.
            QCOMPARE(form.PathText().toStdString(), c.selected);
        }

        TBrowseForm home(*session_, dialogs_, nullptr, places_);
        // An empty start path opens the home folder, which lies only under "/", so the first place
        // is chosen.
        home.Prepare(FolderRequest(""));
        QCOMPARE(home.Tree->SelectedFolder(), HomeFolder() + "/");
        QCOMPARE(home.DriveList->currentIndex(), 0);
    }

    // The drive list, as every drop-down list, is named by what it shows ("<place>" here); its
    // description says what it is.
    void namesInTabOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QStringList>("order"); // from the tree, where it starts
        QTest::addColumn<QString>("driveDescription");
        // In file mode the file list joins the Tab order right after the tree.
        QTest::newRow("English, folders")
            << "ENU" << false
            << QStringList{"Folders", "Ok", "Cancel", "<place>", "Create new Folder"} << "Drive";
        QTest::newRow("English, files")
            << "ENU" << true
            << QStringList{"Folders", "Files", "Ok", "Cancel", "<place>", "Create new Folder"}
            << "Drive";
        QTest::newRow("Dutch, folders")
            << "NLD" << false
            << QStringList{"Mappen", "Ok", "Annuleren", "<place>", "Maak nieuwe Map aan"}
            << "Station";
        QTest::newRow("Dutch, files")
            << "NLD" << true << QStringList{"Mappen",    "Bestanden", "Ok",
                                            "Annuleren", "<place>",   "Maak nieuwe Map aan"}
            << "Station";
    }

    void namesInTabOrder()
    {
        QFETCH(QString, language);
        QFETCH(bool, fileMode);
        QFETCH(QStringList, order);
        QFETCH(QString, driveDescription);
        StartSession(language.toStdString());
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        // base_ is the stick's root, so the drive list shows the text that replaces "<place>"
        // below.
        form.Prepare(fileMode ? FileRequest(base_) : FolderRequest(base_));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The form opens with the focus in the tree, where the expected order begins.
        QCOMPARE(QApplication::focusWidget(), form.Tree);
        // An empty join means every control has an accessible name.
        QCOMPARE(test::UnnamedControls(form).join(", "), QString());
        // The placeholder is swapped for this run's scratch path, which differs from run to run.
        order.replaceInStrings(QStringLiteral("<place>"), Q(base_ + " [stick]"));
        QCOMPARE(test::TabSequence(), order);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(form.DriveList)->text(QAccessible::Description),
            driveDescription);
    }

    void theFileListShowsTheMaskedFilesAndFollowsTheTree()
    {
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        // The start path names a file: its folder opens and that file becomes the current item.
        form.Prepare(FileRequest(base_ + "Backups/Natalium/2026-12-06/Natalium.log"));
        form.show();
        QCOMPARE(FileNames(*form.FileListBox),
                 QStringList({".hidden", "Natalium.dat", "Natalium.log"}));
        // The count label's text is expected in this form even though the session is English.
        QCOMPARE(form.LabelCount->text(), QStringLiteral("  3 bestanden"));
        QCOMPARE(form.FileListBox->currentItem()->text(), QStringLiteral("Natalium.log"));
        // In file mode the path field holds the folder plus the current file.
        QCOMPARE(form.PathText().toStdString(), base_ + "Backups/Natalium/2026-12-06/Natalium.log");

        // A key move in the tree brings the files of the folder now selected.
        form.Tree->setFocus();
        // The day folder is Natalium's only child, so the item above it is Natalium itself.
        QTest::keyClick(form.Tree, Qt::Key_Up);
        QCOMPARE(form.Tree->SelectedFolder(), base_ + "Backups/Natalium/");
        QCOMPARE(FileNames(*form.FileListBox), QStringList({"Natalium.lst"}));
        QCOMPARE(form.LabelCount->text(), QStringLiteral("  1 bestanden"));
        // No file of the new folder has been chosen, so Result holds none.
        QVERIFY(form.Result().selectedFiles.empty());

        // Prepare on the same form reloads it; the mask "*.DAT" matches "Natalium.dat" despite the
        // letter case and drops ".log" and ".hidden".
        BrowseRequest masked = FileRequest(base_ + "Backups/Natalium/2026-12-06/");
        masked.mask = "*.DAT";
        form.Prepare(masked);
        QCOMPARE(FileNames(*form.FileListBox), QStringList({"Natalium.dat"}));
    }

    // A folder deep in the tree, or one with a long name, is shown with its name in view: the
    // tree scrolls sideways to the selected folder and offers a scroll bar for what is wider.
    void aDeepOrLongFolderIsScrolledIntoView()
    {
        fs::path deep = fs::path(base_) / "Backups";
        // Fourteen nested levels with spaces in their names, then a 90-letter name at the bottom,
        // push the folder far to the right of the tree's left edge.
        for (int level = 0; level < 14; ++level)
            deep /= "level " + std::to_string(level);
        const std::string longName(90, 'n');
        deep /= longName;
        fs::create_directories(deep);
        // File mode shows the file list beside the tree, which narrows it, so both modes are
        // checked.
        for (const bool fileMode : {false, true}) {
            TBrowseForm form(*session_, dialogs_, nullptr, places_);
            form.Prepare(fileMode ? FileRequest(deep.string() + "/")
                                  : FolderRequest(deep.string() + "/"));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.Tree->SelectedFolder(), deep.string() + "/");
            const QTreeWidgetItem* selected = form.Tree->currentItem();
            const int viewWidth = form.Tree->viewport()->width();
            // The name's first letters are on screen, not left of it or beyond its right edge.
            QTRY_VERIFY2(form.Tree->visualItemRect(selected).left() >= 0 &&
                             form.Tree->visualItemRect(selected).left() < viewWidth / 2,
                         qPrintable(QStringLiteral("the selected folder starts at %1 of %2")
                                        .arg(form.Tree->visualItemRect(selected).left())
                                        .arg(viewWidth)));
            // The whole name can be reached with the scroll bar.
            const QScrollBar* sideways = form.Tree->horizontalScrollBar();
            // A maximum above zero means the content is wider than the viewport.
            QVERIFY(sideways->maximum() > 0);
            const int nameWidth =
                form.Tree->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
            // The first column must be wider than the long name in the tree's font, or the name's
            // end would be cut off rather than reachable by scrolling.
            QVERIFY2(form.Tree->columnWidth(0) > nameWidth,
                     qPrintable(QStringLiteral("column %1 for a name of %2")
                                    .arg(form.Tree->columnWidth(0))
                                    .arg(nameWidth)));

            // Back to the top: the view follows a keyboard move to a folder near the root.
            form.Tree->setFocus();
            // Home selects the first item, the place root.
            QTest::keyClick(form.Tree, Qt::Key_Home);
            QCOMPARE(form.Tree->SelectedFolder(), base_);
            // Once the root is selected, the view scrolls fully back to the left.
            QTRY_COMPARE(form.Tree->horizontalScrollBar()->value(), 0);
        }
    }

    void aStoredSplitterBelow200OpensAt200()
    {
        std::string error;
        // Stores 150 under the key whose value the form's left panel is then checked against.
        QVERIFY(session_->Store().WriteInteger("Defaults", "Browse Splitter", 150, error));
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        form.Prepare(FileRequest(base_));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // 150 is below 200, so the left panel opens at 200 and the file list still shows beside
        // it.
        QCOMPARE(form.LeftPanel->width(), 200);
        QVERIFY(form.FileListBox->isVisible());

        // Moves the splitter to give the left panel 260 and the rest to the right.
        form.Splitter->setSizes({260, form.width() - 267});
        // Cancel too writes the layout back: both the splitter and the window width are read back
        // below.
        form.BtnCancelClick();
        QCOMPARE(ReadBrowseLayout(session_->Store(), true).splitter, 260);
        QCOMPARE(ReadBrowseLayout(session_->Store(), true).geometry.width, form.width());
    }

    void folderModeOkGivesTheFolderWithASlash()
    {
        // BrowseForFolder builds its own request, with its own caption and in folder mode, so the
        // file list is hidden.
        WhenBrowserShown([this](TBrowseForm& form) {
            QVERIFY(!form.FileListBox->isVisible());
            QCOMPARE(form.windowTitle(),
                     QStringLiteral("Natalium - Change the Path for the Data."));
            // Given without a trailing slash; the answer below comes back with one.
            form.Tree->NavigateToPath(base_ + "Backups");
            form.BtnOk->click();
        });
        std::string folder;
        // Blocks in the modal browser until the callback above clicks OK; the start folder Empty
        // is left by the navigation.
        QVERIFY(BrowseForFolder(nullptr, *session_, base_ + "Empty", "*.dat", folder));
        QCOMPARE(folder, base_ + "Backups/");
    }

    void fileModeOkGivesTheFolderAndTheChosenFiles()
    {
        WhenBrowserShown([](TBrowseForm& form) {
            // BrowseForFiles is called with true for several files, which shows as extended
            // selection.
            QCOMPARE(form.FileListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
            // Rows are .hidden, Natalium.dat, Natalium.log; rows 2 and 1 end up selected, with row
            // 1 current.
            form.FileListBox->item(2)->setSelected(true);
            form.FileListBox->setCurrentRow(1, QItemSelectionModel::Select);
            form.BtnOk->click();
        });
        std::string folder;
        std::vector<std::string> names;
        QVERIFY(BrowseForFiles(nullptr, *session_, base_ + "Backups/Natalium/2026-12-06/", "*.*",
                               true, folder, names));
        QCOMPARE(folder, base_ + "Backups/Natalium/2026-12-06/");
        // The names come back in list order, not in the order they were selected.
        QCOMPARE(names, (std::vector<std::string>{"Natalium.dat", "Natalium.log"}));

        // Files chosen without the focus on one: OK keeps them and focuses the first of them.
        WhenBrowserShown([](TBrowseForm& shown) {
            // Only selected; the test sets no current row this time.
            shown.FileListBox->item(2)->setSelected(true);
            shown.FileListBox->item(1)->setSelected(true);
            shown.BtnOk->click();
        });
        // folder and names are reused; getting two names, not four, shows the call replaces the
        // vector rather than adding to it.
        QVERIFY(BrowseForFiles(nullptr, *session_, base_ + "Backups/Natalium/2026-12-06/", "*.*",
                               true, folder, names));
        QCOMPARE(names, (std::vector<std::string>{"Natalium.dat", "Natalium.log"}));
    }

    void okWithNoFileChosenOnlyFocusesTheFirstAndSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("multiSelect");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLine");
        // One row with several files allowed and one with a single file, each in its own language.
        QTest::newRow("English, several") << "ENU" << true << "No file has been selected."
                                          << "Select the right Files and click OK.";
        QTest::newRow("Dutch, one") << "NLD" << false << "Er is geen bestand geselecteerd."
                                    << "Selecteer de juiste bestanden en klik op OK.";
    }

    void okWithNoFileChosenOnlyFocusesTheFirstAndSaysSo()
    {
        QFETCH(QString, language);
        QFETCH(bool, multiSelect);
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLine);
        StartSession(language.toStdString());
        const std::string folder = base_ + "Backups/Natalium/2026-12-06/";
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        BrowseResult result;
        bool stayed = false;
        bool focusedOnly = false;
        // Everything happens inside Run's modal loop; the outcomes are kept in locals and checked
        // once Run has returned.
        WhenBrowserShown([&](TBrowseForm& shown) {
            QVERIFY(shown.FileListBox->selectedItems().isEmpty());
            // With nothing chosen, OK does not close the form: it makes the first file current,
            // selects nothing and shows a timed message.
            shown.BtnOk->click();
            stayed = shown.isVisible();
            const QListWidgetItem* current = shown.FileListBox->currentItem();
            // True only if row 0 is current while the selection is still empty.
            focusedOnly = current != nullptr && shown.FileListBox->row(current) == 0 &&
                          shown.FileListBox->selectedItems().isEmpty();
            // What the user then chooses is what OK gives.
            shown.FileListBox->item(2)->setSelected(true);
            shown.BtnOk->click();
        });
        // Run returns true because the second OK, with Natalium.log chosen, closes the form.
        QVERIFY(form.Run(FileRequest(folder, multiSelect), result));
        QVERIFY(stayed);
        QVERIFY(focusedOnly);
        // One timed message, from the first OK only.
        QCOMPARE(dialogs_.timed.size(), std::size_t(1));
        QCOMPARE(Q(dialogs_.timed[0].firstLine), firstLine);
        QCOMPARE(Q(dialogs_.timed[0].secondLine), secondLine);
        QCOMPARE(result.selectedFiles, std::vector<std::string>{"Natalium.log"});
        // The focus stayed on the first file; the choice is the user's.
        QCOMPARE(result.path, folder + ".hidden");
    }

    void aFileNameThatIsNotUtf8ComesBackAsItIsOnDisk()
    {
        const std::string latin1Name = "caf\xe9.dat"; // a name from an old Windows disk
        // The file is made on disk from these bytes as given.
        Touch(fs::path(base_) / "Latin" / latin1Name);
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        form.Prepare(FileRequest(base_ + "Latin/"));
        QCOMPARE(form.FileListBox->count(), 1);
        // Making the row current is enough for Result to name it; the form need not be shown.
        form.FileListBox->setCurrentRow(0);
        QCOMPARE(form.Result().selectedFiles, std::vector<std::string>{latin1Name});
        // Result's folder ends in "/", so joining it with the name gives a path that must exist,
        // which holds only if the name came back byte for byte.
        QVERIFY(fs::exists(form.Result().folder + form.Result().selectedFiles[0]));
    }

    void okOnAnEmptyFileListSaysSoAndChoosesNoFile()
    {
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        BrowseResult result;
        // Empty has no files, so the only click is OK on an empty list.
        WhenBrowserShown([](TBrowseForm& shown) { shown.BtnOk->click(); });
        // Run still returns true: the form closes with the folder and no files.
        QVERIFY(form.Run(FileRequest(base_ + "Empty/"), result));
        QCOMPARE(dialogs_.timed.size(), size_t(1));
        QCOMPARE(dialogs_.timed[0].firstLine, std::string("No files found."));
        QVERIFY(result.selectedFiles.empty());
    }

    void cancelGivesTheStartPathBack()
    {
        // Written in lower case, though the folders on disk are Backups and Natalium.
        const std::string start = base_ + "backups/natalium";
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        BrowseResult result;
        // Moves elsewhere before Cancel, so the result shows the navigation is dropped.
        WhenBrowserShown([this](TBrowseForm& shown) {
            shown.Tree->NavigateToPath(base_ + "Empty");
            shown.BtnCancel->click();
        });
        QVERIFY(!form.Run(FolderRequest(start), result));
        // The start path comes back exactly as passed in, letter case included, not as found on
        // disk.
        QCOMPARE(result.path, start);

        // A sentinel: on cancel BrowseForFolder must leave its output untouched.
        std::string folder = "unchanged";
        // reject closes the form without going through the Cancel button.
        WhenBrowserShown([](TBrowseForm& shown) { shown.reject(); });
        QVERIFY(!BrowseForFolder(nullptr, *session_, start, "*.dat", folder));
        QCOMPARE(folder, std::string("unchanged"));
    }

    void aNewFolderIsMadeAndOpenedOrReportedAsExisting()
    {
        TBrowseForm form(*session_, dialogs_, nullptr, places_);
        form.Prepare(FolderRequest(base_ + "Backups/"));
        // Three answers for three requests: a new name, the same name again, then a cancelled
        // prompt.
        dialogs_.textAnswers = {std::string("Nieuw"), std::string("Nieuw"), std::nullopt};
        form.SpeedNewClick();
        // Made on disk inside the selected folder, then selected in the tree.
        QVERIFY(fs::is_directory(base_ + "Backups/Nieuw"));
        QCOMPARE(form.Tree->SelectedFolder(), base_ + "Backups/Nieuw/");
        QCOMPARE(dialogs_.textRequests[0].prompt, std::string("Enter Name of new Folder:"));

        test::RecordingDialogs settingsDialogs;
        // Switches the session to Dutch while the form stays open; the next message then comes in
        // Dutch.
        QVERIFY(test::ChooseInterfaceLanguage(*session_, environment_, "NLD", settingsDialogs));
        // The language change itself shows no dialog.
        QVERIFY(settingsDialogs.Silent());
        // Back to Backups, since the new folder is now selected and "Nieuw" has to be asked for
        // where it already exists.
        form.Tree->NavigateToPath(base_ + "Backups/");
        form.SpeedNewClick();
        QCOMPARE(dialogs_.messages, std::vector<std::string>{"Deze map bestaat reeds."});
        // The message is in Dutch while the caption is the one given here.
        QCOMPARE(dialogs_.captions, std::vector<std::string>{"Open Error"});
        QCOMPARE(form.Tree->SelectedFolder(), base_ + "Backups/");

        form.SpeedNewClick(); // cancelled: nothing happens
        // No new message, yet the third text request was made and counted.
        QCOMPARE(dialogs_.messages.size(), size_t(1));
        QCOMPARE(dialogs_.textRequests.size(), size_t(3));
    }
};

// QTEST_MAIN makes the QApplication the widgets need; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_BrowseForm)
#include "tst_BrowseForm.moc"
