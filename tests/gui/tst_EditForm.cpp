// The birthday editor on a real shared list: inserting, deleting, the empty last row, sorting
// by header click, Escape undo, the calendar on a date cell, OK and Cancel, texts and geometry,
// and the whole window from the keyboard alone.
#include "KeyboardWalk.h"
#include "ModalSteps.h"
#include "QueuedEvents.h"
#include "core/model/AppState.h"
#include "core/model/EditState.h"
#include "core/model/EntryList.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/DateHelpers.h"
#include "gui/dialogs/TCalendarDlg.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/dialogs/TYesNoDlg.h"
#include "gui/editing/BirthdayTableModel.h"
#include "gui/editing/TEditForm.h"
#include "platform/ConfigStore.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace natalium;

namespace {

// Each field is the cell text exactly as the list stores it, so an age keeps its padding (" 44", "
// 9") and a date keeps the day-first form used by the fixture's date format.
struct Person {
    std::string name;
    std::string date;
    std::string age;
};

// The editor works on the fixture's own list, state, settings and controls, which reach the form
// through ListEditing. The form is declared last, so it is destroyed first and never outlives the
// objects it edits; its destruction also writes its geometry to the config store, as
// geometryKeptInDefaults relies on.
struct Fixture {
    EntryList entries;
    AppState state;
    EditState edits;
    TSettings settings;
    SettingsControls controls;
    std::unique_ptr<TEditForm> form;

    // `shown`: on screen at once; else first shown by EditList, as the Edit command does.
    explicit Fixture(const std::vector<Person>& people, const std::string& language = "ENU",
                     bool shown = true)
    {
        // After Reset the list holds the header row 0 and one empty entry row, which is why a list
        // left with no people still has a row count of 2.
        entries.Reset({"Name", "Date", "Age"});
        // Rows go in before the last row, so people keep their given order and the empty entry row
        // stays last. With two people the rows are header 0, people 1 and 2, and the empty row 3.
        for (const Person& p : people) {
            EntryRow row{};
            row[kNameColumn] = p.name;
            row[kDateColumn] = p.date;
            row[kAgeColumn] = p.age;
            // Fixed text in the two hidden columns lets a check see whether a sort rewrote them: a
            // failed date sort must leave "1234" in place.
            row[kOffsetColumn] = "   12";
            row[kDayNumberColumn] = "1234";
            entries.InsertRow(entries.RowCount() - 1, row);
        }
        // Marks the list as read. Header sorting needs this: the test that calls ListLeftUnread
        // afterwards sees no sort at all.
        edits.ListRead();
        // Every fixture date is day-first to match this format. A test that wants another format
        // changes it after construction, and the editor reads cells in whichever format is set at
        // that moment.
        state.shortDateFormat = "dd-mm-yyyy";
        settings.LanguageCode = language;
        // Both sort settings start at 0, which is by name, so the header tests can see them change
        // to 1 (date) or 2 (age).
        settings.SortOrder = 0;
        controls.RadioSorteer = 0;
        form = std::make_unique<TEditForm>(ListEditing(entries, state, edits, settings, controls),
                                           ConfigStore());
        // A fixture built with shown false stays hidden, so RunModal can show it through
        // EditList's modal loop instead.
        if (!shown)
            return;
        form->show();
        // Later mouse positions come from visualRect, so the grid must be laid out and exposed
        // before any click is computed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Starts at row 1 to skip the header. The last name returned is always the empty entry row, so
    // every expected list ends in "".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t row = 1; row < entries.RowCount(); ++row)
            names.push_back(entries.Cell(kNameColumn, row));
        return names;
    }

    QTableView* Grid() const { return form->BirthdayGrid; }

    // The list row counts the header as 0; IndexOf maps the list's column and row to the grid's
    // model index, and the centre is in viewport coordinates, which is what clicks on the viewport
    // take.
    QPoint CellCentre(int column, std::size_t listRow) const
    {
        const QModelIndex index = form->Model()->IndexOf(static_cast<std::size_t>(column), listRow);
        return Grid()->visualRect(index).center();
    }

    // Types into the current cell as a user does: the first key opens the cell editor, which
    // takes the rest.
    void TypeIntoCell(const QString& text) const
    {
        // Only the first key goes to the grid; pressing it opens the cell editor with that
        // character in it. The rest is typed only once the QLineEdit has the focus, or it would go
        // to the grid as navigation keys.
        QTest::keyClick(Grid(), text.at(0).toLatin1());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }

    void DoubleClickCell(int column, std::size_t listRow) const
    {
        // The single click makes the cell current first. The double click then acts on that cell:
        // on a name it opens the cell editor, and on a date it opens the calendar.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(column, listRow));
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, CellCentre(column, listRow));
    }

    void ClickHeader(int column) const
    {
        QHeaderView* header = Grid()->horizontalHeader();
        // sectionViewportPosition allows for horizontal scrolling, so the click lands mid-section
        // even when the header is scrolled.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

// Closes the next message box and hands back its text.
std::shared_ptr<QString> AnswerMessageBox()
{
    // Shared so the string outlives this function: the timer writes to it after the caller has
    // gone on, and the caller reads it through the pointer once the box is closed.
    auto text = std::make_shared<QString>();
    // A zero-time timer runs in the next event loop to spin, which is the message box's own modal
    // loop. QTRY keeps polling until that box is the active modal widget.
    QTimer::singleShot(0, [text] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        *text = box->text();
        // Accepting ends the box's modal loop, so the code that raised the box can return and the
        // test can go on.
        box->accept();
    });
    return text;
}

using Names = std::vector<std::string>;

} // namespace

// Every slot builds its own Fixture, so no list content passes from one test to the next. Only the
// editor geometry kept in the config store carries over. Each _data slot supplies the rows for the
// slot of the same name.
class EditFormTest : public QObject {
    Q_OBJECT
private slots:
    void insertOnFirstEntryRow();
    void insertAndDeleteKeysOnlyWithoutCellEditor();
    void deleteOfEmptyEntryRow();
    void deleteOfTheOnlyRowKeepsAnEmptyRow();
    void typingNameIntoEmptyRowAppendsOne();
    void headerSortsByName();
    void headerSortsByDateKeepingEqualDates();
    void headerAgeSetsSortOption();
    void headerSortsNothingBeforeAListExists();
    void badDateStopsSortWithError();
    void escapeUndoesWhereTheTextWasTaken();
    void cancelAfterDeleteKeepsTheDelete();
    void escapeOnAnEmptyCellKeepsTheEditorOpen();
    void buttonsOpenAgainWithoutTheHoverColour();
    void okReturnsTrueAndCaptionComesBack();
    void dateDoubleClickOpensCalendar();
    void badDateDoubleClickShowsErrorOnly();
    void hintsAndLabels_data();
    void hintsAndLabels();
    void rightClickHelpTopics();
    void geometryKeptInDefaults();
    void keyboardAloneConfirmsAnEdit();
    void aDateInTheWrongFormatIsNamedAtOkAndCanBeCorrected_data();
    void aDateInTheWrongFormatIsNamedAtOkAndCanBeCorrected();
    void ctrlReturnInAnOpenCellIsOk();
    void calendarFromTheKeyboard_data();
    void calendarFromTheKeyboard();
    void calendarKeysOnANameCellDoNothing();
    void escapeStillUndoesAfterReturnAndTab();
    void tabOrderAndNames_data();
    void tabOrderAndNames();
    void tabLeavesTheGridOnlyAtItsEnds();
    void aScreenReaderMeetsOnlyTheColumnsShown_data();
    void aScreenReaderMeetsOnlyTheColumnsShown();
};

void EditFormTest::insertOnFirstEntryRow()
{
    Fixture f({{"Anna", "01-02-1980", " 44"}, {"Bert", "03-04-1970", " 54"}});
    // SetCurrentCell takes the column first, then the list row: this puts the cursor on the first
    // person's name.
    f.form->SetCurrentCell(0, 1);
    QTest::mouseClick(f.form->SpeedAdd, Qt::LeftButton);
    // The new empty row goes above the current row, and the cursor stays on row 1, which is now
    // the new row.
    QCOMPARE(f.Names(), (Names{"", "Anna", "Bert", ""}));
    // Every column, the hidden ones included, is empty in an inserted row.
    for (const std::string& cell : f.entries.Row(1))
        QCOMPARE(cell, std::string());
    QCOMPARE(f.entries.Cell(kAgeColumn, 2), std::string(" 44")); // rows move whole
    QCOMPARE(f.form->CurrentRow(), std::size_t{1});
}

void EditFormTest::insertAndDeleteKeysOnlyWithoutCellEditor()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->SetCurrentCell(0, 2);
    // Insert adds an empty row above the current row 2; Delete then removes the current row, which
    // is that new row, so the list is back as it was.
    QTest::keyClick(f.Grid(), Qt::Key_Insert);
    QCOMPARE(f.Names(), (Names{"Anna", "", "Bert", ""}));
    QTest::keyClick(f.Grid(), Qt::Key_Delete);
    QCOMPARE(f.Names(), (Names{"Anna", "Bert", ""}));

    // With a cell editor open the keys belong to the editor.
    f.form->SetCurrentCell(0, 1);
    // edit() opens the cell editor straight away. From then on Delete and Insert are editing keys
    // inside the QLineEdit and leave the list's rows alone.
    f.Grid()->edit(f.Grid()->currentIndex());
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QCOMPARE(f.Names(), (Names{"Anna", "Bert", ""}));
}

void EditFormTest::deleteOfEmptyEntryRow()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->SetCurrentCell(0, 3); // the empty entry row
    QTest::keyClick(f.Grid(), Qt::Key_Delete);
    // It went, and the cell selection that follows brings a new empty row back.
    QCOMPARE(f.Names(), (Names{"Anna", "Bert", ""}));
    // Header, two people and a fresh empty row give 4 rows, the same count as before the Delete.
    QCOMPARE(f.entries.RowCount(), std::size_t{4});
    QCOMPARE(f.form->CurrentRow(), std::size_t{2});
}

void EditFormTest::deleteOfTheOnlyRowKeepsAnEmptyRow()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->SetCurrentCell(0, 1);
    // The first delete leaves only the empty entry row. Deleting again cannot take the list below
    // the header plus one empty row.
    f.form->SpeedDeleteClick();
    QCOMPARE(f.Names(), (Names{""}));
    f.form->SpeedDeleteClick();
    QCOMPARE(f.entries.RowCount(), std::size_t{2});
    QCOMPARE(f.entries.Cell(kNameColumn, 0), std::string("Name"));
}

void EditFormTest::typingNameIntoEmptyRowAppendsOne()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->SetCurrentCell(0, 2);
    f.TypeIntoCell("Carol");
    // Leaving a name typed into the empty row makes it a person and appends a new empty row, so
    // the cursor at row 2, column 1 is the new person's date.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the date cell
    QCOMPARE(f.Names(), (Names{"Anna", "Carol", ""}));
    QCOMPARE(f.form->CurrentRow(), std::size_t{2});
    QCOMPARE(f.form->CurrentColumn(), 1);
    // Blanks alone are no name.
    f.form->SetCurrentCell(0, 3);
    // Row 3 is the new empty row. Blanks typed into it and left with Up add no row: the count
    // stays at header, two people and the empty row.
    f.TypeIntoCell("   ");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f.entries.RowCount(), std::size_t{4});
}

void EditFormTest::headerSortsByName()
{
    Fixture f({{"anna", "01-01-1990", ""}, {"Zoe", "02-02-1980", ""}, {"Bob", "03-03-1970", ""}});
    f.form->SetCurrentCell(1, 3); // sorting happens wherever the cursor is
    f.ClickHeader(0);
    // Capitals sort before lower case ("Bob", "Zoe", "anna"), and dates move with their names; the
    // empty entry row stays last.
    QCOMPARE(f.Names(), (Names{"Bob", "Zoe", "anna", ""}));
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("03-03-1970"));
    // The cursor keeps its column and row through the sort.
    QCOMPARE(f.form->CurrentRow(), std::size_t{3});
    QCOMPARE(f.form->CurrentColumn(), 1);
    QCOMPARE(f.settings.SortOrder, 0);
    // A sort changes the list, so saving is enabled.
    QVERIFY(f.edits.SaveEnabled());
}

void EditFormTest::headerSortsByDateKeepingEqualDates()
{
    Fixture f({{"December", "31-12-1950", ""},
               {"Same day first", "15-06-1990", ""},
               {"January", "01-01-1999", ""},
               {"Same day second", "15-06-1961", ""}});
    f.ClickHeader(1);
    // Dates sort by month and day only. Both 15-06 people keep their input order even though the
    // later year comes first, so equal dates do not swap.
    QCOMPARE(f.Names(), (Names{"January", "Same day first", "Same day second", "December", ""}));
    QCOMPARE(f.settings.SortOrder, 1);
    QCOMPARE(f.controls.RadioSorteer, 1);
    // The hidden day-number column still holds a day number.
    QCOMPARE(f.entries.Cell(kDayNumberColumn, 4), std::to_string(DayNumberFromCivil(1950, 12, 31)));
}

void EditFormTest::headerAgeSetsSortOption()
{
    // Ages are compared as padded three-wide text, so "  9" < " 45" < "100" gives youngest first.
    // The dates are empty and an age sort does not need them.
    Fixture f({{"Old", "", "100"}, {"Young", "", "  9"}, {"Mid", "", " 45"}});
    f.ClickHeader(2);
    QCOMPARE(f.Names(), (Names{"Young", "Mid", "Old", ""}));
    QCOMPARE(f.settings.SortOrder, 2);
    QCOMPARE(f.controls.RadioSorteer, 2);
}

void EditFormTest::headerSortsNothingBeforeAListExists()
{
    Fixture f({{"b", "", ""}, {"a", "", ""}});
    // With the list marked unread, the click moves only the radio option: no rows, no saved sort
    // order and no enabled save.
    f.edits.ListLeftUnread();
    f.ClickHeader(2);
    QCOMPARE(f.Names(), (Names{"b", "a", ""}));
    QCOMPARE(f.controls.RadioSorteer, 2); // the option follows the click all the same
    QCOMPARE(f.settings.SortOrder, 0);
    QVERIFY(!f.edits.SaveEnabled());
}

void EditFormTest::badDateStopsSortWithError()
{
    Fixture f({{"Zed", "10-10-1970", ""}, {"Bad", "32-01-1980", ""}, {"Amy", "01-01-1960", ""}});
    const auto message = AnswerMessageBox();
    f.ClickHeader(1);
    QTRY_VERIFY(!message->isEmpty());
    // The message quotes the bad cell as it stands.
    QCOMPARE(*message, QStringLiteral("'32-01-1980' is not a valid date"));
    QCOMPARE(f.Names(), (Names{"Zed", "Bad", "Amy", ""}));
    // Even the valid row before the bad one keeps the "1234" day number, so no day number is
    // written when one date fails.
    QCOMPARE(f.entries.Cell(kDayNumberColumn, 1), std::string("1234"));

    // Save sorts through SortList and reports the error itself.
    f.settings.SortOrder = 1;
    // Here no message box is answered: SortList returns the error in the outcome and does not
    // reorder the list.
    const SortOutcome outcome = f.form->SortList(false);
    QVERIFY(!outcome.sorted);
    QCOMPARE(outcome.error, std::string("'32-01-1980' is not a valid date"));
    QCOMPARE(f.Names(), (Names{"Zed", "Bad", "Amy", ""}));
    // With row 2 corrected, the dates 10-10, 01-02 and 01-01 sort to 01-01, 01-02, 10-10.
    f.entries.SetCell(kDateColumn, 2, "01-02-1980");
    QVERIFY(f.form->SortList(false).sorted);
    QCOMPARE(f.Names(), (Names{"Amy", "Bad", "Zed", ""}));
}

void EditFormTest::escapeUndoesWhereTheTextWasTaken()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->SetCurrentCell(0, 1);
    f.TypeIntoCell("Xavier");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The commit arrives through a queued event, so the comparison is retried until it lands.
    QTRY_COMPARE(f.entries.Cell(kNameColumn, 1), std::string("Xavier")); // committed queued
    QTest::keyClick(f.Grid(), Qt::Key_Down);
    QTest::keyClick(f.Grid(), Qt::Key_Right); // to Bert's date
    // Escape undoes the last committed text in the cell it was taken from (row 1's name), not in
    // the current cell; the current date is left alone.
    QTest::keyClick(f.Grid(), Qt::Key_Escape);
    QCOMPARE(f.entries.Cell(kNameColumn, 1), std::string("Anna"));
    QCOMPARE(f.entries.Cell(kDateColumn, 2), std::string("03-04-1970"));
    QVERIFY(f.form->isVisible()); // Escape undoes; it does not close the window

    // Forgotten after Escape: the next keys hold the text of the cell they are typed in.
    f.TypeIntoCell("1-1-2001");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // This time the last commit was the current date cell, so the next Escape restores that cell's
    // old date.
    QTRY_COMPARE(f.entries.Cell(kDateColumn, 2), std::string("1-1-2001"));
    QTest::keyClick(f.Grid(), Qt::Key_Escape);
    QCOMPARE(f.entries.Cell(kDateColumn, 2), std::string("03-04-1970"));
}

void EditFormTest::escapeOnAnEmptyCellKeepsTheEditorOpen()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    // The form is hidden so that EditList can show it modally. The timer's steps then run inside
    // EditList's loop.
    f.form->hide();
    bool openAfterGridEscape = false;
    bool cellEditorOpened = false;
    bool openAfterCellEscape = false;
    QTimer::singleShot(0, [&] {
        f.form->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(f.form.get()));
        // Open means: not closed by the key, nor by anything the key queued.
        QSignalSpy closed(f.form.get(), &QDialog::finished);
        const auto stillOpen = [&] {
            // Queued events are delivered first, so a close that the key only posted is caught
            // too.
            return test::DeliverQueuedEvents() && closed.isEmpty() && f.form->isVisible();
        };
        f.form->SetCurrentCell(0, 2); // the empty entry row
        f.Grid()->setFocus();
        QTest::keyClick(f.Grid(), Qt::Key_Escape); // no cell editor open
        openAfterGridEscape = stillOpen();
        if (openAfterGridEscape) {
            f.DoubleClickCell(0, 2); // a cell editor on the empty cell
            const auto openEditor = [&f] { return f.Grid()->viewport()->findChild<QLineEdit*>(); };
            // qWaitFor polls while it processes events, and gives up after its default timeout.
            cellEditorOpened = QTest::qWaitFor([&] { return openEditor() != nullptr; });
            if (cellEditorOpened)
                QTest::keyClick(openEditor(), Qt::Key_Escape);
            openAfterCellEscape = stillOpen();
            // Escape is sent both with focus on a button and to the form itself, since either
            // could reach the dialog's own Escape-to-reject.
            QTest::keyClick(f.form->BtnOK, Qt::Key_Escape); // focus outside the grid
            QTest::keyClick(f.form.get(), Qt::Key_Escape);
            openAfterCellEscape = openAfterCellEscape && stillOpen();
        }
        // Closes the form however the checks went, so EditList returns and the test cannot hang.
        if (f.form->isVisible())
            f.form->reject();
    });
    f.form->EditList();
    QVERIFY(openAfterGridEscape);
    QVERIFY(cellEditorOpened);
    QVERIFY(openAfterCellEscape);
    // None of the Escapes added or removed a row.
    QCOMPARE(f.Names(), (Names{"Anna", ""}));
}

void EditFormTest::buttonsOpenAgainWithoutTheHoverColour()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->hide();
    QColor face;
    QColor hovered;
    QTimer::singleShot(0, [&] {
        face = f.form->BtnOK->BackColor();
        // The pointer enters OK and clicks it: the window closes under the pointer.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(f.form->BtnOK, &enter);
        hovered = f.form->BtnOK->BackColor();
        // OK ends the modal EditList, so the assertions below run after the window has closed.
        f.form->BtnOK->click();
    });
    QVERIFY(f.form->EditList());
    QVERIFY(hovered != face);
    QColor reopened;
    QTimer::singleShot(0, [&] {
        reopened = f.form->BtnOK->BackColor();
        f.form->BtnCancel->click();
    });
    f.form->EditList();
    // On the next showing the button has its normal colour again, although it never received a
    // leave event.
    QCOMPARE(reopened, face);
}

void EditFormTest::cancelAfterDeleteKeepsTheDelete()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->hide();
    QTimer::singleShot(0, [&f] {
        QTRY_VERIFY(f.form->isVisible());
        f.form->SetCurrentCell(0, 1);
        f.form->SpeedDeleteClick();
        QTest::mouseClick(f.form->BtnCancel, Qt::LeftButton);
    });
    // Cancel makes EditList return false, yet the delete made while open stays in the list: Cancel
    // does not roll it back.
    QVERIFY(!f.form->EditList());
    QCOMPARE(f.Names(), (Names{"Bert", ""}));
}

void EditFormTest::okReturnsTrueAndCaptionComesBack()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->hide();
    QString shownCaption;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(f.form->isVisible());
        shownCaption = f.form->windowTitle();
        QTest::mouseClick(f.form->BtnOK, Qt::LeftButton);
    });
    // The caption passed in is shown only while this call is open. Afterwards the title is back to
    // the standard edit caption.
    QVERIFY(f.form->EditList("Natalium - Creating New File"));
    QCOMPARE(shownCaption, QStringLiteral("Natalium - Creating New File"));
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Natalium - Edit"));
}

void EditFormTest::dateDoubleClickOpensCalendar()
{
    Fixture f({{"Anna", "29-02-1980", ""}});
    f.state.shortDateFormat = "yyyy-mm-dd"; // the cell text is read in the format in effect...
    // The cell is rewritten to match the new format, since it is read in the format set when the
    // calendar opens.
    f.entries.SetCell(kDateColumn, 1, "1980-02-29");
    QString calendarDate;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(f.form->Calendar->isVisible());
        calendarDate = f.form->Calendar->DatumPanel->text();
        // One year forward from 29-02-1980 gives 1981, which has no 29 February, so the date
        // becomes 28-02 and is written back as 1981-02-28.
        f.form->Calendar->JaarSpinUpClick();
        QTest::mouseClick(f.form->Calendar->BtnOK, Qt::LeftButton);
    });
    f.DoubleClickCell(1, 1);
    QTRY_VERIFY(!f.form->Calendar->isVisible());
    QCOMPARE(calendarDate, QStringLiteral("1980-02-29"));
    // ...and the chosen date is written in it.
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("1981-02-28"));
}

void EditFormTest::badDateDoubleClickShowsErrorOnly()
{
    Fixture f({{"Anna", "31-02-1980", ""}});
    const auto message = AnswerMessageBox();
    f.form->SetCurrentCell(1, 1);
    // The double-click handler is called directly on the current date cell. The invalid 31-02
    // shows only the error: no calendar, no change to the cell, and no save enabled.
    f.form->BirthdayGridDblClick();
    QCOMPARE(*message, QStringLiteral("'31-02-1980' is not a valid date"));
    QVERIFY(!f.form->Calendar->isVisible());
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("31-02-1980"));
    QVERIFY(!f.edits.SaveEnabled());
}

void EditFormTest::hintsAndLabels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dateLabel");
    QTest::addColumn<QString>("nameHint");
    QTest::addColumn<QString>("dateHint");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("addHint");
    QTest::addColumn<QString>("ageHeaderHint");
    // Each row pairs a language code with the texts the form must show in that language, tooltips
    // with their second line included.
    QTest::newRow("English") << "ENU"
                             << "Date Format: dd-mm-jjjj"
                             << " Enter the Name"
                             << " Doubleclick for Calendar"
                             << "Cancel"
                             << "Insert New Line\nRight Click for Help"
                             << "Sort by Age\nRight Click for Help";
    QTest::newRow("Dutch") << "NLD"
                           << "Datumformaat: dd-mm-jjjj"
                           << " Geef de Naam"
                           << " Dubbelklik voor de Kalender"
                           << "Annuleren"
                           << "Nieuwe regel invoegen\nRechtsklik voor Help"
                           << "Sorteer op Leetijd\nRechtsklik voor Help";
}

void EditFormTest::hintsAndLabels()
{
    QFETCH(QString, language);
    QFETCH(QString, dateLabel);
    QFETCH(QString, nameHint);
    QFETCH(QString, dateHint);
    QFETCH(QString, cancel);
    QFETCH(QString, addHint);
    QFETCH(QString, ageHeaderHint);
    Fixture f({{"Anna", "01-02-1980", " 44"}}, language.toStdString());
    QCOMPARE(f.form->LabelDatum->text(), dateLabel);
    QCOMPARE(f.form->LabelHint->text(), nameHint);
    QCOMPARE(f.form->BtnCancel->text(), cancel);
    QCOMPARE(f.form->SpeedAdd->toolTip(), addHint);
    QCOMPARE(f.Grid()->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
             ageHeaderHint);
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Natalium - Edit"));
    QCOMPARE(f.form->CurrentRow(), std::size_t{1});

    // A click on the date cell switches the hint line to the date hint.
    QTest::mouseClick(f.Grid()->viewport(), Qt::LeftButton, {}, f.CellCentre(1, 1));
    QCOMPARE(f.form->LabelHint->text(), dateHint);
    // The age column cannot be chosen: the cursor goes to the name.
    f.form->SetCurrentCell(1, 1);
    // Trying to make the age cell current puts the cursor on the name cell instead, and the hint
    // follows.
    f.Grid()->setCurrentIndex(f.form->Model()->IndexOf(kAgeColumn, 1));
    QCOMPARE(f.form->CurrentColumn(), 0);
    QCOMPARE(f.form->LabelHint->text(), nameHint);
}

void EditFormTest::rightClickHelpTopics()
{
    Fixture f({{"Anna", "01-02-1980", " 44"}});
    QSignalSpy spy(f.form.get(), &TEditForm::helpRequested);
    QHeaderView* header = f.Grid()->horizontalHeader();
    // x = 10 lands in the first header section, the name column.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, QPoint(10, header->height() / 2));
    QTest::mouseClick(f.Grid()->viewport(), Qt::RightButton, {}, f.CellCentre(0, 1));
    QTest::mouseClick(f.Grid()->viewport(), Qt::RightButton, {}, f.CellCentre(1, 1));
    QTest::mouseClick(f.form->SpeedAdd, Qt::RightButton);
    QTest::mouseClick(f.form->SpeedDelete, Qt::RightButton);
    QList<int> topics;
    for (const QList<QVariant>& call : spy)
        topics << call.at(0).toInt();
    // Each right click emits one helpRequested with its own topic, in click order.
    QCOMPARE(topics, (QList<int>{20350, 42100, 42200, 41300, 41400}));
    QCOMPARE(f.Names(), (Names{"Anna", ""})); // the right click on a button ran no command
    QCOMPARE(f.form->property("helpContext").toInt(), 40000);
}

void EditFormTest::geometryKeptInDefaults()
{
    {
        // The inner scope destroys this fixture's form before the store is read, and that
        // destruction writes the geometry.
        Fixture f({{"Anna", "01-02-1980", ""}});
        QCOMPARE(f.Grid()->columnWidth(0), 300);
        QCOMPARE(f.Grid()->columnWidth(1), 130);
        QCOMPARE(f.Grid()->columnWidth(2), 80);
        // The window is the three column widths plus 30, 300 + 130 + 80 + 30 = 540 wide. The
        // buttons are right-aligned with 12-pixel gaps.
        QCOMPARE(f.form->width(), 300 + 130 + 80 + 30);
        QCOMPARE(f.form->BtnCancel->geometry().right() + 1, f.form->width() - 12);
        QCOMPARE(f.form->BtnOK->geometry().right() + 1, f.form->BtnCancel->x() - 12);
        f.Grid()->setColumnWidth(0, 200); // as the user drags it: the window follows
        // Dragging the first column to 200 shrinks the window by 100, to 440.
        QCOMPARE(f.form->width(), 200 + 130 + 80 + 30);
        f.form->resize(f.form->width(), 333);
    } // destroyed: written to "Defaults"
    const ConfigStore store;
    QCOMPARE(store.ReadInteger("Defaults", "EditCol_0", 0), 200);
    QCOMPARE(store.ReadInteger("Defaults", "EditHeight", 0), 333);
    // A new form reads the stored width and height back.
    Fixture again({{"Anna", "01-02-1980", ""}});
    QCOMPARE(again.Grid()->columnWidth(0), 200);
    QCOMPARE(again.form->height(), 333);

    // A place on no screen gives way to the default one.
    std::string error;
    // A left edge of -5000 puts the window on no screen, and the next form built falls back to
    // (100, 100).
    QVERIFY(store.WriteInteger("Defaults", "EditLeft", -5000, error));
    // A second, never shown form over the same objects as the first; only its placement is
    // checked.
    TEditForm offScreen(
        ListEditing(again.entries, again.state, again.edits, again.settings, again.controls),
        store);
    QCOMPARE(offScreen.frameGeometry().topLeft(), QPoint(100, 100));
}

// The editor shown modally by EditList, with `steps` run once it is active and has the focus.
bool RunModal(Fixture& f, const std::function<void()>& steps)
{
    // The steps wait until EditList has shown the form. A failing check returns early from them,
    // and the scope guard then rejects the form so EditList returns instead of blocking the test.
    // The final result is EditList's return value.
    test::WhenShown(*f.form, [&f, steps] {
        const auto closeOnFailure = qScopeGuard([&f] {
            if (f.form->isVisible()) // a failed step leaves the window open
                f.form->reject();
        });
        f.form->activateWindow();
        QTRY_VERIFY(f.form->isActiveWindow());
        steps();
    });
    return f.form->EditList();
}

void EditFormTest::keyboardAloneConfirmsAnEdit()
{
    Fixture f({{"Anna", "01-02-1980", ""}}, "ENU", false);
    bool stepsDone = false;
    QString asked;
    const bool ok = RunModal(f, [&] {
        QCOMPARE(QApplication::focusWidget(), f.Grid());
        // From the focused grid on the single person, Down reaches the empty entry row.
        test::PressKey(Qt::Key_Down); // the empty entry row
        f.TypeIntoCell("Carol");
        test::PressKey(Qt::Key_Return); // takes the name; the cursor stays on the cell
        QCOMPARE(f.entries.Cell(kNameColumn, 2), std::string("Carol"));
        QCOMPARE(QApplication::focusWidget(), f.Grid());
        QCOMPARE(f.form->CurrentRow(), std::size_t{2});
        // Ctrl+Tab leaves the grid to the first button; a plain Tab would move between cells.
        test::PressKey(Qt::Key_Tab, Qt::ControlModifier); // out of the table, to the buttons
        QCOMPARE(QApplication::focusWidget(), f.form->SpeedAdd);
        QVERIFY(test::TabTo(f.form->BtnOK, 4)); // past Delete and Import
        // Set before the last key so that a failed check earlier shows as stepsDone false after
        // EditList returns.
        stepsDone = true;
        // Carol has no date yet: OK says so, and No takes the list as it is.
        test::WhenModal<TYesNoDlg>([&asked](TYesNoDlg& question) {
            asked = question.Message();
            question.BtnNo->click();
        });
        test::PressKey(Qt::Key_Return);
    });
    QVERIFY(stepsDone);
    QVERIFY2(asked.contains(QStringLiteral("Carol (no date)")), qPrintable(asked));
    QVERIFY(ok);
    QCOMPARE(f.Names(), (Names{"Anna", "Carol", ""}));

    // Shown again, the editor starts in the grid, not on the OK pressed last time. Return on a
    // focused tool button presses it (and not OK); on Cancel it cancels.
    bool startsInGrid = false;
    const bool again = RunModal(f, [&] {
        startsInGrid = QApplication::focusWidget() == f.Grid();
        test::PressKey(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), f.form->SpeedAdd);
        // The current row is still the one typed last, so the new row goes above it and the focus
        // returns to the grid.
        test::PressKey(Qt::Key_Return); // a new line above Carol, and back into the grid
        QVERIFY(f.form->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.Grid());
        // Ctrl+Shift+Tab from the grid goes backwards, and the first stop is the last button,
        // Cancel.
        test::PressKey(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.form->BtnCancel);
        test::PressKey(Qt::Key_Return);
    });
    QVERIFY(startsInGrid);
    QVERIFY(!again);
    // Cancel made EditList return false, but the row inserted while open stays.
    QCOMPARE(f.Names(), (Names{"Anna", "", "Carol", ""}));
}

void EditFormTest::aDateInTheWrongFormatIsNamedAtOkAndCanBeCorrected_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("named");
    QTest::newRow("English") << "ENU"
                             << "These dates cannot be read as dd-mm-jjjj, so these people get "
                                "no reminders:\n  Bert (1970-04-03)\n\nCorrect them now?";
    QTest::newRow("Dutch") << "NLD"
                           << "Deze datums zijn niet te lezen als dd-mm-jjjj, dus deze personen "
                              "krijgen geen herinneringen:\n  Bert (1970-04-03)\n\nNu verbeteren?";
}

void EditFormTest::aDateInTheWrongFormatIsNamedAtOkAndCanBeCorrected()
{
    QFETCH(QString, language);
    QFETCH(QString, named);
    // The empty line is no person: nothing to name.
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}, {"", "", ""}},
              language.toStdString(), false);
    QString asked;
    bool stayed = false;
    std::size_t rowAfterYes = 0;
    int columnAfterYes = -1;
    bool askedAgain = false;
    const bool ok = RunModal(f, [&] {
        f.form->SetCurrentCell(1, 2);
        // The editor is left open; clicking OK takes the typed text first, which is why the
        // question quotes the year-first date.
        f.TypeIntoCell("1970-04-03"); // year first, where the day comes first
        test::WhenModal<TYesNoDlg>([&asked](TYesNoDlg& question) {
            asked = question.Message();
            question.BtnYes->click();
        });
        QTest::mouseClick(f.form->BtnOK, Qt::LeftButton);
        // Yes: back in the editor, on the date to correct.
        stayed = f.form->isVisible();
        f.form->activateWindow(); // the offscreen platform does not give it back by itself
        QTRY_VERIFY(f.form->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), f.Grid());
        rowAfterYes = f.form->CurrentRow();
        columnAfterYes = f.form->CurrentColumn();
        f.TypeIntoCell("03-04-1970");
        test::PressKey(Qt::Key_Return);
        // Now every date reads: OK closes without a question. (A question would be answered
        // by this watch, which goes with the window.)
        auto* watch = new QTimer(f.form.get());
        // Runs every 10 ms, also inside any modal loop the OK click starts, so an unexpected
        // question still gets answered and EditList returns.
        QObject::connect(watch, &QTimer::timeout, watch, [watch, &askedAgain] {
            if (auto* question = qobject_cast<TYesNoDlg*>(QApplication::activeModalWidget())) {
                askedAgain = true;
                watch->stop();
                question->BtnNo->click();
            }
        });
        watch->start(10);
        QTest::mouseClick(f.form->BtnOK, Qt::LeftButton);
    });
    QCOMPARE(asked, named);
    QVERIFY(stayed);
    QCOMPARE(rowAfterYes, std::size_t{2});
    QCOMPARE(columnAfterYes, 1);
    QVERIFY(ok);
    QVERIFY(!askedAgain);
    QCOMPARE(f.entries.Cell(kDateColumn, 2), std::string("03-04-1970"));
}

void EditFormTest::ctrlReturnInAnOpenCellIsOk()
{
    Fixture f({{"Anna", "01-02-1980", ""}}, "ENU", false);
    bool typed = false;
    const bool ok = RunModal(f, [&] {
        f.form->SetCurrentCell(1, 1);
        f.TypeIntoCell("3-3-1983");
        typed = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
        // Ctrl+Return acts as OK even with the cell editor open; the typed date is taken first,
        // and no question follows.
        test::PressKey(Qt::Key_Return, Qt::ControlModifier);
    });
    QVERIFY(typed);
    QVERIFY(ok);
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("3-3-1983"));
}

void EditFormTest::calendarFromTheKeyboard_data()
{
    // Keys and modifiers are stored as int. An empty typed text means the cell is never opened, so
    // the calendar shows the stored date.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed"); // into the date cell first, without Return
    QTest::addColumn<QString>("calendarShows");
    QTest::addColumn<QString>("cellAfter");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << QString() << "01-02-1980"
                        << "01-02-1981";
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << QString()
                              << "01-02-1980"
                              << "01-02-1981";
    // In an open cell the calendar starts from the typed text, not from the stored date.
    QTest::newRow("F4 in an open cell") << int(Qt::Key_F4) << int(Qt::NoModifier) << "03-04-1975"
                                        << "03-04-1975"
                                        << "03-04-1976";
    // One year on from 29-02-2000 gives 28-02-2001, since 2001 has no 29 February.
    QTest::newRow("Alt+Down in an open cell")
        << int(Qt::Key_Down) << int(Qt::AltModifier) << "29-02-2000"
        << "29-02-2000"
        << "28-02-2001";
}

void EditFormTest::calendarFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(QString, calendarShows);
    QFETCH(QString, cellAfter);
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    f.form->SetCurrentCell(1, 1);
    if (!typed.isEmpty())
        f.TypeIntoCell(typed);
    QString shown;
    bool focusOnOk = false;
    // The handler runs once the calendar is modal. The scope guard closes it if a check fails, so
    // the key press below can return.
    test::WhenModal<TCalendarDlg>([&](TCalendarDlg& calendar) {
        const auto closeOnFailure = qScopeGuard([&calendar] {
            if (calendar.isVisible())
                calendar.reject();
        });
        calendar.activateWindow();
        QTRY_VERIFY(calendar.isActiveWindow());
        shown = calendar.DatumPanel->text();
        focusOnOk = QApplication::focusWidget() == calendar.BtnOK;
        // Space presses the year-up button, moving the date one year on, and Return then presses
        // the calendar's OK, which holds the focus.
        QTest::keyClick(calendar.JaarSpinUp, Qt::Key_Space); // next year, by keyboard too
        test::PressKey(Qt::Key_Return);                      // OK
    });
    test::PressKey(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown, calendarShows);
    QVERIFY(focusOnOk);
    QCOMPARE(QString::fromStdString(f.entries.Cell(kDateColumn, 1)), cellAfter);
    // Closing the calendar leaves the editor open.
    QVERIFY(f.form->isVisible());
}

void EditFormTest::calendarKeysOnANameCellDoNothing()
{
    Fixture f({{"Anna", "01-02-1980", ""}});
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    f.form->SetCurrentCell(0, 1);
    bool calendarOpened = false;
    // If the calendar opened modally, this closer runs inside its loop, records that, and closes
    // it so the key press returns.
    const auto closeCalendar = [&] {
        if (f.form->Calendar->isVisible()) {
            calendarOpened = true;
            f.form->Calendar->reject();
        }
    };
    QTimer::singleShot(0, f.form.get(), closeCalendar);
    test::PressKey(Qt::Key_F4);
    QTimer::singleShot(0, f.form.get(), closeCalendar);
    test::PressKey(Qt::Key_Down, Qt::AltModifier);
    // Both zero-time timers have fired once queued events are delivered, so a calendar that was
    // opened has been seen by now.
    QVERIFY(test::DeliverQueuedEvents()); // both closers have run: an opened calendar was seen
    QVERIFY(!calendarOpened);
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("01-02-1980"));
}

void EditFormTest::escapeStillUndoesAfterReturnAndTab()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    f.form->SetCurrentCell(0, 1);
    f.TypeIntoCell("Xavier");
    // Return commits the name, and Tab then goes on to that row's date.
    test::PressKey(Qt::Key_Return);
    test::PressKey(Qt::Key_Tab); // to Anna's date
    QCOMPARE(f.form->CurrentColumn(), 1);
    // Escape still undoes the name committed in the row's first cell, with the cursor now one cell
    // on.
    test::PressKey(Qt::Key_Escape);
    QCOMPARE(f.entries.Cell(kNameColumn, 1), std::string("Anna"));
    QCOMPARE(QApplication::focusWidget(), f.Grid()); // Escape neither closes nor leaves
    QVERIFY(f.form->isVisible());

    // In an open cell Escape drops the typing; the window stays open.
    f.TypeIntoCell("9-9-1999");
    // With the cell editor open, Escape only drops the typed text: the stored date stays and the
    // focus returns to the grid.
    test::PressKey(Qt::Key_Escape);
    QCOMPARE(f.entries.Cell(kDateColumn, 1), std::string("01-02-1980"));
    QCOMPARE(QApplication::focusWidget(), f.Grid());
    QVERIFY(f.form->isVisible());
}

void EditFormTest::tabOrderAndNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("order"); // from the insert button on, one entry per Tab
    // The grid counts as one stop per cell: name and date of the single person, then name and date
    // of the empty row, with the age column skipped.
    const auto walk = [](const QStringList& buttons, const QString& grid) {
        // The grid is passed cell by cell (name, date of Anna, then of the empty row).
        return buttons + QStringList{grid, grid, grid, grid};
    };
    QTest::newRow("English") << "ENU"
                             << walk({"Insert New Line", "Delete Current Line", "Import...", "OK",
                                      "Cancel"},
                                     "Birthdays");
    QTest::newRow("Dutch") << "NLD"
                           << walk({"Nieuwe regel invoegen", "Verwijder huidige regel",
                                    "Importeren...", "OK", "Annuleren"},
                                   "Verjaardagen");
}

void EditFormTest::tabOrderAndNames()
{
    QFETCH(QString, language);
    QFETCH(QStringList, order);
    Fixture f({{"Anna", "01-02-1980", ""}}, language.toStdString());
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    // An empty join means every control has an accessible name.
    QCOMPARE(test::UnnamedControls(*f.form).join(", "), QString());
    QCOMPARE(test::AccessibleRole(f.Grid()), QAccessible::Table);
    // The walk starts at the insert button, the first entry in the expected order.
    f.form->SpeedAdd->setFocus(Qt::TabFocusReason);
    QCOMPARE(test::TabSequence(), order);
}

void EditFormTest::tabLeavesTheGridOnlyAtItsEnds()
{
    Fixture f({{"Anna", "01-02-1980", ""}, {"Bert", "03-04-1970", ""}});
    f.form->activateWindow();
    QTRY_VERIFY(f.form->isActiveWindow());
    using Cell = std::pair<int, std::size_t>;
    // The pair is column first, then row, matching SetCurrentCell's order.
    const auto cell = [&f] { return Cell{f.form->CurrentColumn(), f.form->CurrentRow()}; };

    // Forwards: name, date, next row's name ... and after the last date out to the buttons.
    f.form->SetCurrentCell(0, 1);
    f.Grid()->setFocus();
    // Starting at the name in row 1, Tab visits each row's name and date, ages skipped, down to
    // the empty entry row 3.
    const std::vector<Cell> forwards{{1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}};
    for (const Cell& expected : forwards) {
        test::PressKey(Qt::Key_Tab);
        QCOMPARE(cell(), expected);
        QCOMPARE(QApplication::focusWidget(), f.Grid());
    }
    // Tab after the last date leaves the grid for the first button.
    test::PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form->SpeedAdd);

    // Backwards the same way; before the first name out to Cancel.
    f.form->SetCurrentCell(1, 2);
    f.Grid()->setFocus();
    // Starting at row 2's date, Shift+Tab walks back to the first name in row 1.
    const std::vector<Cell> backwards{{0, 2}, {1, 1}, {0, 1}};
    for (const Cell& expected : backwards) {
        test::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(cell(), expected);
    }
    // Backtab before the first name wraps out to the last button, Cancel.
    test::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.form->BtnCancel);

    // A Tab typed into an open cell takes the text and moves on like the grid's own Tab.
    f.form->SetCurrentCell(0, 2);
    f.TypeIntoCell("Bob");
    // A Tab from an open cell first commits the text, then moves to the date as the grid's own Tab
    // does, and the grid keeps the focus.
    test::PressKey(Qt::Key_Tab);
    QCOMPARE(f.entries.Cell(kNameColumn, 2), std::string("Bob"));
    QCOMPARE(cell(), (Cell{1, 2}));
    QCOMPARE(QApplication::focusWidget(), f.Grid());
}

// The list's bookkeeping columns (a day offset, a sort key) are neither shown nor read out; a
// date cell tells the keys that open the calendar.
void EditFormTest::aScreenReaderMeetsOnlyTheColumnsShown_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ENU") << QStringLiteral("ENU");
    QTest::newRow("NLD") << QStringLiteral("NLD");
}

void EditFormTest::aScreenReaderMeetsOnlyTheColumnsShown()
{
    QFETCH(QString, language);
    Fixture f({{"Anna", "15-06-1980", " 46"}}, language.toStdString());
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(f.form->BirthdayGrid);
    QVERIFY(grid != nullptr && grid->tableInterface() != nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    // The list has more columns than this, but only the three shown ones are exposed to assistive
    // tools.
    QCOMPARE(table->columnCount(), 3);
    // (The header cells a cell hands out are new objects nobody keeps; the table's own
    // column descriptions are its headers.)
    for (int column = 0; column < table->columnCount(); ++column)
        QVERIFY(!table->columnDescription(column).isEmpty());
    // Accessible row 0 is the first person, so the header row is not counted as a table row.
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Anna"));
    // The model's date column has the same index as the list's date column, and its tooltip names
    // every key that opens the calendar.
    const QString hint =
        f.form->BirthdayGrid->model()->index(0, kDateColumn).data(Qt::ToolTipRole).toString();
    QCOMPARE(hint, QString::fromLatin1(language == QStringLiteral("ENU")
                                           ? "Doubleclick, F4 or Alt+Down for Calendar"
                                           : "Dubbelklik, F4 of Alt+Omlaag voor Kalender"));
}

// QTEST_MAIN creates the application and runs the slots in declaration order, each _data slot
// ahead of its test.
QTEST_MAIN(EditFormTest)
#include "tst_EditForm.moc"
