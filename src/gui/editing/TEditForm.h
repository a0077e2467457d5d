#pragma once
// The birthday editor: a modal window with the shared birthday list in a grid. Names and dates
// are edited in place; rows are inserted above the current one and deleted; a click on a column
// header sorts the list; a double-click on a date, or F4 or Alt+Down, opens the calendar. Every
// change acts on the shared list at once, so Cancel keeps the edits made (the main window only
// refreshes after OK).
//
// From the keyboard: Tab and Shift+Tab walk the cells and leave the grid after its last cell or
// before its first, Ctrl+Tab leaves it at once; Return opens a cell for editing and takes the
// text typed; Ctrl+Return is OK from anywhere in the window; Escape undoes (it never closes).
#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>

#include "core/editing/ListEditing.h"
#include "core/model/SortGrid.h"
#include "platform/ConfigStore.h"

class QAction;
class QFrame;
class QLabel;
class QTableView;
class QToolButton;

namespace natalium {

class ImportConversation;

class BirthdayTableModel;
class TCalendarDlg;
class TClrBtn;

class TEditForm : public QDialog {
    Q_OBJECT
public:
    // Reads its position, height and column widths from "Defaults" in `store`, and writes them
    // back when destroyed. `editing` is the list it works on, with the interface language, the
    // sort order and the date format; what it refers to must outlive the window.
    TEditForm(ListEditing editing, ConfigStore store, QWidget* parent = nullptr);
    ~TEditForm() override;

    // The main window's Edit command: shows the editor modally on the shared list and returns
    // true for OK. A non-empty `caption` replaces the usual caption for this showing only (a
    // new list is being created); afterwards the caption is ProductName + " - Edit" again.
    bool EditList(const std::string& caption = {});

    // The actions of the window, as the buttons, keys and mouse run them.
    void SpeedAddClick();    // an empty row above the current one
    void SpeedDeleteClick(); // removes the current row
    // "Importeren...": asks for a vCard or birthday(1) file, or a folder of .vcf files, then
    // ImportFromFile.
    void SpeedImportClick();
    // Brings the list in step with the file or folder at `path`: shows what would change and, on
    // Yes, adds the new people and updates the changed ones as edits (sorted by the sort setting,
    // Save enabled). Nothing is written to disk.
    void ImportFromFile(const std::string& path);
    // The import menu's second entry: the contacts of the desktop's address book, with the
    // same preview as a file.
    void ImportFromAddressBookClick();
    void BirthdayGridDblClick();
    // F4 or Alt+Down: the calendar for a date cell, with the text typed so far taken first.
    void OpenCalendarFromKeyboard();
    void HeaderClick(int column); // sorts by the clicked column

    // Sorts the shared list by the sort setting, as Save and the lists window need it: the
    // current row stays where it is, a changed order enables Save, and a date that cannot be read
    // stops the sort before any row moves, with the error shown when `showError` is set.
    SortOutcome SortList(bool showError = true);
    void FormResize();

    // The current cell as list positions (row 1 is the first entry).
    std::size_t CurrentRow() const;
    int CurrentColumn() const;
    void SetCurrentCell(int column, std::size_t listRow);

    // Writes position, height and column widths to "Defaults"; false with `error` on failure.
    bool StoreGeometry(std::string& error) const;

    BirthdayTableModel* Model() const { return model_; }

    // Controls, named as the help refers to them.
    QFrame* TopPanel = nullptr;
    QToolButton* SpeedAdd = nullptr;
    QToolButton* SpeedDelete = nullptr;
    QToolButton* SpeedImport = nullptr;
    QAction* ImportFileAction = nullptr;
    QAction* ImportAddressBookAction = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnCancel = nullptr;
    QTableView* BirthdayGrid = nullptr;
    QFrame* BottomPanel = nullptr;
    QLabel* LabelDatum = nullptr;
    QLabel* LabelHint = nullptr;
    TCalendarDlg* Calendar = nullptr;

signals:
    // A right click asked for help topic `context` (also passed to the help hook).
    void helpRequested(int context);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FormPaintOnce();
    void BirthdayGridClick(const QModelIndex& current);
    void KeyDown();
    void KeyUp(int key, bool noEditorOpen);
    bool GridKeyPress(QKeyEvent* key, bool onEditor);
    QWidget* OpenCellEditor() const;
    void CommitCellEditor();
    void LeaveGrid(bool forward);
    void StepCell(bool forward);
    // OK: dates that cannot be read are named first, and the user may go back to them.
    void BtnOKClick();
    void ConfirmWithOk();
    void RequestHelp(int context);
    void ShowError(const std::string& message);
    // The import (ImportCommand) into this editor: its dialogs, the grid let go and taken up
    // around the change, and the editor's sort afterwards.
    void Import(const std::function<bool(ListEditing&, ImportConversation&, int)>& run);
    void SetDateLabel();

    ListEditing editing_;
    ConfigStore store_;
    BirthdayTableModel* model_ = nullptr;
    bool firstPaintDone_ = false;
    bool adjusting_ = false;

    // Escape puts back the text a cell had before the keys typed since the last Escape.
    std::string undoText_;
    int undoColumn_ = 0;
    std::size_t undoRow_ = 0;
};

} // namespace natalium
