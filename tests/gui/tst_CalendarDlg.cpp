// The calendar dialog: spin rules at month ends, week numbers and quarters, the grid, the date
// text, the buttons and what PickDate hands back; the keyboard's way through it and the names a
// screen reader says.
#include "KeyboardWalk.h"
#include "core/support/DateHelpers.h"
#include "gui/dialogs/TCalendarDlg.h"
#include "gui/dialogs/TClrBtn.h"

#include <QAccessible>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <string>

using namespace natalium;

namespace {

// The whole part is the day; a fraction of a day adds a time, as timeFieldsShowTheFraction does.
double Day(int y, int m, int d)
{
    return DayNumberFromCivil(y, m, d);
}

// The dialog asks its two callbacks for the language and the date format; they read these fields
// through `this`, so a test may change them after the dialog is made, and a Fixture has to stay
// where it was made.
struct Fixture {
    std::string language = "ENU";
    std::string format = "dd-mm-yyyy";
    // Declared after language and format, so both are set when the dialog's constructor runs; the
    // labels take the language at creation, as dutchTexts shows.
    TCalendarDlg dlg{[this] { return language; }, [this] { return format; }};
};

// Answers the next modal dialog by clicking `button` once it is shown.
void ClickWhenShown(TCalendarDlg& dlg, QAbstractButton* button)
{
    // A zero timer fires only once an event loop runs, which is the modal loop PickDate enters
    // after this call, so the click lands in the shown dialog.
    QTimer::singleShot(0, &dlg, [&dlg, button] {
        // A failure here returns from this lambda only; the button then stays unclicked.
        QTRY_VERIFY(dlg.isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

} // namespace

class CalendarDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Each _data slot feeds the rows of the test of the same name; QtTest runs the slots in
    // declaration order.
    void monthUpKeepsToMonthEnd_data();
    void monthUpKeepsToMonthEnd();
    void leapDayYearSteps();
    void weekAndQuarter_data();
    void weekAndQuarter();
    void gridIsSundayFirstAndBlankOutsideMonth();
    void clickingADaySetsTheDay();
    void dateTextFollowsFormat();
    void timeFieldsShowTheFraction();
    void todayReturnsTrueWithTodaysDate();
    void okAndCancelResults();
    void enterAfterClickingADayIsOk();
    void captionAndFocus();
    void dutchTexts();
    void tabOrderAndNames_data();
    void tabOrderAndNames();
    void theYearIsTypedAndSteppedByKeysAndWheel();
    void aScreenReaderHearsWholeDatesAndNamedValues_data();
    void aScreenReaderHearsWholeDatesAndNamedValues();
};

void CalendarDlgTest::monthUpKeepsToMonthEnd_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("expected");
    // Rows for both lengths of February.
    QTest::newRow("common year") << 2023 << "28-02-2023";
    QTest::newRow("leap year") << 2024 << "29-02-2024";
}

void CalendarDlgTest::monthUpKeepsToMonthEnd()
{
    QFETCH(int, year);
    QFETCH(QString, expected);
    Fixture f;
    // The 31st, a day February never has.
    f.dlg.SetDateTime(Day(year, 1, 31));
    // One month up clamps 31 to February's last day: the 28th, or the 29th in a leap year.
    QTest::mouseClick(f.dlg.MaandSpinUp, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(f.dlg.SelectedDateText()), expected);
    // The date field shows the same text the dialog returns.
    QCOMPARE(f.dlg.DatumPanel->text(), expected);
    QCOMPARE(f.dlg.MaandPanel->text(), QStringLiteral("February"));
    // And back down: 28/29 January, the day does not grow back.
    QTest::mouseClick(f.dlg.MaandSpinDown, Qt::LeftButton);
    // Back in January the day stays 28 or 29, not 31: the clamped day is kept; DayNumber compares
    // only the whole day.
    QCOMPARE(f.dlg.DayNumber(), static_cast<int>(Day(year, 1, year == 2024 ? 29 : 28)));
}

void CalendarDlgTest::leapDayYearSteps()
{
    Fixture f;
    f.dlg.SetDateTime(Day(2024, 2, 29));
    // The slot called directly here and the button clicked below both clamp the 29th to the 28th
    // when the target year is a common one.
    f.dlg.JaarSpinUpClick();
    QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-2025"));
    QCOMPARE(f.dlg.JaarPanel->text(), QStringLiteral("2025"));

    f.dlg.SetDateTime(Day(2024, 2, 29));
    QTest::mouseClick(f.dlg.JaarSpinDown, Qt::LeftButton);
    QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-2023"));
}

void CalendarDlgTest::weekAndQuarter_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("quarter");
    // Rows at both year ends: a 1 January that shows week 53, and late-December Mondays whose week
    // runs into the new year and still show 53.
    QTest::newRow("1 Jan 2010, a Friday") << QDate(2010, 1, 1) << "53"
                                          << "1";
    QTest::newRow("29 Dec 2008, a Monday") << QDate(2008, 12, 29) << "53"
                                           << "4";
    QTest::newRow("30 Dec 2024") << QDate(2024, 12, 30) << "53"
                                 << "4";
    QTest::newRow("4 Jan 2021") << QDate(2021, 1, 4) << "1"
                                << "1";
    // The quarter boundary: 30 September and 1 October share week 39 but fall in quarters 3 and 4.
    QTest::newRow("30 Sep") << QDate(2022, 9, 30) << "39"
                            << "3";
    QTest::newRow("1 Oct") << QDate(2022, 10, 1) << "39"
                           << "4";
}

void CalendarDlgTest::weekAndQuarter()
{
    QFETCH(QDate, date);
    QFETCH(QString, week);
    QFETCH(QString, quarter);
    Fixture f;
    // Converts the row's QDate into the dialog's day number, so only the date part is set.
    f.dlg.SetDateTime(Day(date.year(), date.month(), date.day()));
    QCOMPARE(f.dlg.WeekPanel->text(), week);
    QCOMPARE(f.dlg.KwartaalPanel->text(), quarter);
}

void CalendarDlgTest::gridIsSundayFirstAndBlankOutsideMonth()
{
    Fixture f;
    f.dlg.SetDateTime(Day(2015, 8, 14)); // August 2015 starts on a Saturday
    QTableWidget* grid = f.dlg.Calendar1;
    // Row 0 holds the system locale's short day names, Sunday first; QLocale numbers Sunday 7 and
    // Monday 1.
    QCOMPARE(grid->item(0, 0)->text(), QLocale::system().dayName(7, QLocale::ShortFormat));
    QCOMPARE(grid->item(0, 1)->text(), QLocale::system().dayName(1, QLocale::ShortFormat));
    // Saturday the 1st sits at column 6 of row 1, so column 5 comes before it: blank and flagless,
    // it cannot be chosen.
    QCOMPARE(grid->item(1, 5)->text(), QString());
    QCOMPARE(grid->item(1, 5)->flags(), Qt::NoItemFlags);
    QCOMPARE(grid->item(1, 6)->text(), QStringLiteral("1"));
    // With the 1st on a Saturday, rows 2 to 5 hold the 2nd to the 29th and row 6 starts with the
    // 30th on Sunday, so the 31st lands at column 1.
    QCOMPARE(grid->item(6, 1)->text(), QStringLiteral("31"));
    // The 14th is the Friday of row 3, which runs from the 9th to the 15th, so the current cell
    // follows the chosen day.
    QCOMPARE(grid->currentRow(), 3);
    QCOMPARE(grid->currentColumn(), 5); // Friday 14 August

    // A month of four weeks leaves the last two rows blank.
    f.dlg.SetDateTime(Day(2015, 2, 1));
    QCOMPARE(grid->item(4, 6)->text(), QStringLiteral("28"));
    QCOMPARE(grid->item(5, 0)->text(), QString());
    QCOMPARE(grid->item(6, 0)->text(), QString());
}

void CalendarDlgTest::clickingADaySetsTheDay()
{
    Fixture f;
    f.dlg.SetDateTime(Day(2015, 8, 14));
    QTableWidget* grid = f.dlg.Calendar1;
    // Shown so the grid has a layout and visualRect gives real cells to click.
    grid->show();
    // Row 6, column 1 is the 31st, as in the grid test above.
    const QRect cell = grid->visualRect(grid->model()->index(6, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(f.dlg.SelectedDateText(), std::string("31-08-2015"));
    // The week field follows the clicked day.
    QCOMPARE(f.dlg.WeekPanel->text(), QStringLiteral("36"));

    // A blank cell cannot be chosen: the date stays.
    const QRect blank = grid->visualRect(grid->model()->index(1, 0));
    // Column 0 of row 1 lies before the 1st, an empty cell with no flags.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, blank.center());
    QCOMPARE(f.dlg.SelectedDateText(), std::string("31-08-2015"));
}

void CalendarDlgTest::dateTextFollowsFormat()
{
    Fixture f;
    f.dlg.SetDateTime(Day(1965, 3, 12));
    // The format callback is read again on each call, so the same date reads differently without
    // being set again; here "mm" is the month.
    f.format = "yyyy-mm-dd";
    QCOMPARE(f.dlg.SelectedDateText(), std::string("1965-03-12"));
    f.format = "mm-dd-yyyy";
    QCOMPARE(f.dlg.SelectedDateText(), std::string("03-12-1965"));
}

void CalendarDlgTest::timeFieldsShowTheFraction()
{
    Fixture f;
    QCOMPARE(f.dlg.SpinUur->value(), 12); // noon until a time is given
    // The fraction is 7 h 8 min 9 s over a day's 86400 seconds; the spins split it back into
    // hours, minutes and seconds.
    f.dlg.SetDateTime(Day(2020, 5, 5) + (7 * 3600 + 8 * 60 + 9) / 86400.0);
    QCOMPARE(f.dlg.SpinUur->value(), 7);
    QCOMPARE(f.dlg.SpinMinuut->value(), 8);
    QCOMPARE(f.dlg.SpinSeconde->value(), 9);
    // The time leaves the whole day number unchanged.
    QCOMPARE(f.dlg.DayNumber(), static_cast<int>(Day(2020, 5, 5)));
    QCOMPARE(f.dlg.SpinUur->maximum(), 23);
    QCOMPARE(f.dlg.SpinSeconde->maximum(), 59);
}

void CalendarDlgTest::todayReturnsTrueWithTodaysDate()
{
    Fixture f;
    f.dlg.SetDateTime(Day(1980, 6, 1));
    const QDate today = QDate::currentDate();
    // Today closes the dialog like OK, so PickDate returns true with the current date.
    ClickWhenShown(f.dlg, f.dlg.BtnVandaag);
    // Compared with the host's date, as no clock has been set yet.
    QVERIFY(f.dlg.PickDate(true, QStringLiteral("Natalium")));
    QCOMPARE(QString::fromStdString(f.dlg.SelectedDateText()),
             today.toString(QStringLiteral("dd-MM-yyyy")));

    // With a fixed clock the time fields take its time of day too.
    f.dlg.SetClock([] { return Day(2031, 7, 9) + 0.75; });
    // 0.75 of a day is 18 hours, which the hour spin then shows.
    ClickWhenShown(f.dlg, f.dlg.BtnVandaag);
    QVERIFY(f.dlg.PickDate(false, QStringLiteral("Natalium")));
    QCOMPARE(f.dlg.SelectedDateText(), std::string("09-07-2031"));
    QCOMPARE(f.dlg.SpinUur->value(), 18);
}

void CalendarDlgTest::okAndCancelResults()
{
    Fixture f;
    f.dlg.SetDateTime(Day(1990, 11, 3));
    // OK returns true and keeps the date set before.
    ClickWhenShown(f.dlg, f.dlg.BtnOK);
    QVERIFY(f.dlg.PickDate(true, QStringLiteral("Natalium")));
    QCOMPARE(f.dlg.SelectedDateText(), std::string("03-11-1990"));

    ClickWhenShown(f.dlg, f.dlg.BtnCancel);
    // Cancel returns false.
    QVERIFY(!f.dlg.PickDate(true, QStringLiteral("Natalium")));

    // Escape is Cancel; the date chosen last stays for the next call.
    QTimer::singleShot(0, &f.dlg, [&f] {
        QTRY_VERIFY(f.dlg.isVisible());
        // One month up while open, from the 3rd of November to the 3rd of December.
        f.dlg.MaandSpinUpClick();
        QTest::keyClick(&f.dlg, Qt::Key_Escape);
    });
    QVERIFY(!f.dlg.PickDate(true, QStringLiteral("Natalium")));
    // The month step made during the cancelled showing is still in the dialog afterwards.
    QCOMPARE(f.dlg.SelectedDateText(), std::string("03-12-1990"));
}

void CalendarDlgTest::enterAfterClickingADayIsOk()
{
    Fixture f;
    f.dlg.SetDateTime(Day(2015, 8, 14));
    QTimer::singleShot(0, &f.dlg, [&f] {
        QTRY_VERIFY(f.dlg.isVisible());
        // Activated and waited for, so the Return key reaches this dialog and not another window.
        f.dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QTableWidget* grid = f.dlg.Calendar1;
        const QRect cell = grid->visualRect(grid->model()->index(6, 1)); // 31 August
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Return, right after the click, accepts the dialog with the clicked day.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QVERIFY(f.dlg.PickDate(true, QStringLiteral("Natalium")));
    QCOMPARE(f.dlg.SelectedDateText(), std::string("31-08-2015"));
}

void CalendarDlgTest::captionAndFocus()
{
    Fixture f;
    // Set only if the callback reached its end; a failing QTRY returns from the lambda early and
    // the check after PickDate then fails.
    bool checked = false;
    QTimer::singleShot(0, &f.dlg, [&] {
        QTRY_VERIFY(f.dlg.isVisible());
        QCOMPARE(f.dlg.windowTitle(), QStringLiteral("Natalium - Calendar"));
        // With false as the first argument the focus starts on Cancel.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dlg.BtnCancel));
        checked = true;
        // Closed through the slot, so PickDate returns false.
        f.dlg.BtnCancelClick();
    });
    QVERIFY(!f.dlg.PickDate(false, QStringLiteral("Natalium")));
    QVERIFY(checked);

    checked = false;
    QTimer::singleShot(0, &f.dlg, [&] {
        QTRY_VERIFY(f.dlg.isVisible());
        // With true the focus starts on OK.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dlg.BtnOK));
        checked = true;
        // Space presses the focused button, OK, so PickDate returns true.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    QVERIFY(f.dlg.PickDate(true, QStringLiteral("Natalium")));
    QVERIFY(checked);
}

void CalendarDlgTest::dutchTexts()
{
    std::string language = "NLD";
    std::string format = "dd-mm-yyyy";
    // A dialog of its own, whose creation language is Dutch rather than the Fixture's English.
    TCalendarDlg dlg([&] { return language; }, [&] { return format; });
    QCOMPARE(dlg.JaarLabel->text(), QStringLiteral("Jaar"));
    QCOMPARE(dlg.KwartaalLabel->text(), QStringLiteral("Kwartaal"));
    QCOMPARE(dlg.MaandLabel->text(), QStringLiteral("Maand"));
    QCOMPARE(dlg.TijdLabel->text(), QStringLiteral("Tijd"));
    QCOMPARE(dlg.BtnVandaag->text(), QStringLiteral("Vandaag"));
    QCOMPARE(dlg.BtnCancel->text(), QStringLiteral("Annuleren"));
    QCOMPARE(dlg.WeekLabel->text(), QStringLiteral("Week"));
    // The caption is built from the given text and the language at this call.
    dlg.PrepareShowing(true, QStringLiteral("Natalium"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Natalium - Kalender"));
    // The caption follows the language at each showing, the labels the one at creation.
    language = "ENU";
    // After the callback turns English only the caption changes; the labels stay Dutch.
    dlg.PrepareShowing(true, QStringLiteral("Natalium"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Natalium - Calendar"));
    QCOMPARE(dlg.JaarLabel->text(), QStringLiteral("Jaar"));
}

void CalendarDlgTest::tabOrderAndNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("order"); // from OK, where the editor opens it, one per Tab
    // Each entry is the accessible name of the control that holds the focus after that many Tabs.
    QTest::newRow("English")
        << "ENU"
        << QStringList{"OK",        "Today",         "Cancel", "Next month",       "Previous month",
                       "Next year", "Previous year", "Year",   "Day of the month", "Hours",
                       "Minutes",   "Seconds"};
    QTest::newRow("Dutch")
        << "NLD"
        << QStringList{
               "OK",           "Vandaag",    "Annuleren", "Volgende maand",   "Vorige maand",
               "Volgend jaar", "Vorig jaar", "Jaar",      "Dag van de maand", "Uren",
               "Minuten",      "Seconden"};
}

void CalendarDlgTest::tabOrderAndNames()
{
    QFETCH(QString, language);
    QFETCH(QStringList, order);
    Fixture f;
    f.language = language.toStdString();
    // A second dialog is needed: the Fixture's own was made in English, and the labels take the
    // language at creation.
    TCalendarDlg dlg([&f] { return f.language; }, [&f] { return f.format; });
    // The 31st of a month, so the step to the next month later clamps it.
    dlg.SetDateTime(Day(2021, 1, 31));
    dlg.PrepareShowing(true, QStringLiteral("Natalium"));
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.BtnOK));
    QCOMPARE(test::UnnamedControls(dlg).join(", "), QString());
    // Compared with the data row's order, which starts at OK.
    QCOMPARE(test::TabSequence(), order);

    // The arrows work from the keyboard: Tab to "next month", Space.
    QVERIFY(test::TabTo(dlg.MaandSpinUp));
    test::PressKey(Qt::Key_Space);
    // One month forward from the 31st in a common year clamps to the 28th.
    QCOMPARE(dlg.SelectedDateText(), std::string("28-02-2021"));
}

void CalendarDlgTest::theYearIsTypedAndSteppedByKeysAndWheel()
{
    Fixture f;
    // A leap day, so any step to a common year must clamp it to the 28th.
    f.dlg.SetDateTime(Day(2024, 2, 29));
    QSpinBox* year = f.dlg.JaarPanel;
    // Sends a wheel turn of `notches` steps straight to the year spin; 120 units of angle delta
    // are one notch, and positive turns up.
    const auto wheel = [year](int notches) {
        QWheelEvent turn(year->rect().center(), year->mapToGlobal(year->rect().center()), {},
                         QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(year, &turn);
    };
    QTimer::singleShot(0, &f.dlg, [&] {
        // If a check fails and the lambda returns early, the guard rejects the open dialog so
        // PickDate's loop ends instead of waiting.
        const auto closeOnFailure = qScopeGuard([&f] {
            if (f.dlg.isVisible())
                f.dlg.reject();
        });
        QTRY_VERIFY(f.dlg.isVisible());
        f.dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QVERIFY(test::TabTo(year));
        // Tab focus selects the spin's text, so the typed digits replace the year.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1985"));
        test::PressKey(Qt::Key_Up); // the typed year first, then a step
        QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-1986"));
        // PageDown steps ten years: 1986 to 1976.
        test::PressKey(Qt::Key_PageDown);
        QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-1976"));
        // Two notches down: 1976 to 1974.
        wheel(-2);
        QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-1974"));
        // The week field is recomputed for the stepped date as well.
        QCOMPARE(f.dlg.WeekPanel->text(), QStringLiteral("9"));
        // Within the calendar's years.
        year->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9995"));
        // 9995 plus ten stops at 9999, the spin's upper bound.
        test::PressKey(Qt::Key_PageUp);
        QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-9999"));
        wheel(1);
        // The wheel cannot pass 9999 either.
        QCOMPARE(year->value(), 9999);
        // Typed and taken with Return, which is OK.
        year->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1985"));
        // Return accepts the dialog with the typed year, taken in without an arrow step.
        test::PressKey(Qt::Key_Return);
    });
    QVERIFY(f.dlg.PickDate(true, QStringLiteral("Natalium")));
    QCOMPARE(f.dlg.SelectedDateText(), std::string("28-02-1985"));
    // The spin itself still shows the typed year after the dialog has closed.
    QCOMPARE(year->text(), QStringLiteral("1985"));
}

void CalendarDlgTest::aScreenReaderHearsWholeDatesAndNamedValues_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names"); // 14 and 1 December, week, quarter, date, year
    QTest::addColumn<QString>("nextMonthsFirst");
    QTest::newRow("English") << "ENU"
                             << QStringList{"Monday 14 December 2026",
                                            "Tuesday 1 December 2026",
                                            "Week 51",
                                            "Quarter 4",
                                            "Chosen date: Monday 14 December 2026",
                                            "Year"}
                             << "Friday 1 January 2027";
    QTest::newRow("Dutch") << "NLD"
                           << QStringList{"maandag 14 december 2026",
                                          "dinsdag 1 december 2026",
                                          "Week 51",
                                          "Kwartaal 4",
                                          "Gekozen datum: maandag 14 december 2026",
                                          "Jaar"}
                           << "vrijdag 1 januari 2027";
}

void CalendarDlgTest::aScreenReaderHearsWholeDatesAndNamedValues()
{
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    QFETCH(QString, nextMonthsFirst);
    const std::string code = language.toStdString();
    // code is captured by reference and stays fixed for the dialog's life; the format is fixed as
    // well.
    TCalendarDlg dlg([&code] { return code; }, [] { return std::string("dd-mm-yyyy"); });
    // The 14th, which lies in the grid's third week row.
    dlg.SetDateTime(Day(2026, 12, 14));
    dlg.PrepareShowing(true, QStringLiteral("Natalium"));
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const auto name = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    // The grid's accessible table; cells are addressed by the same row and column as its items,
    // row 0 being the day names.
    QAccessibleTableInterface* grid =
        QAccessible::queryAccessibleInterface(dlg.Calendar1)->tableInterface();
    QVERIFY(grid != nullptr);
    const auto cellName = [grid](int row, int column) {
        QAccessibleInterface* cell = grid->cellAt(row, column);
        // An empty string when no accessible cell exists there.
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    };
    // December 2026 begins on a Tuesday; the 14th is in the third week.
    QCOMPARE(cellName(3, 1), names[0]);
    // The 1st is a Tuesday: column 2 of row 1, Sunday being column 0.
    QCOMPARE(cellName(1, 2), names[1]);
    // The values are named by their labels, which a screen reader also finds as their labels.
    const auto labelledBy = [](QWidget* value, QWidget* label) {
        const auto labels =
            QAccessible::queryAccessibleInterface(value)->relations(QAccessible::Label);
        return std::any_of(labels.begin(), labels.end(), [label](const auto& relation) {
            // True if any Label relation points at the given label widget.
            return relation.first->object() == label;
        });
    };
    QCOMPARE(name(dlg.WeekPanel), names[2]);
    QVERIFY(labelledBy(dlg.WeekPanel, dlg.WeekLabel));
    QCOMPARE(name(dlg.KwartaalPanel), names[3]);
    QVERIFY(labelledBy(dlg.KwartaalPanel, dlg.KwartaalLabel));
    // The chosen date's field is named with a prefix and the whole date; no label relation is
    // checked for it.
    QCOMPARE(name(dlg.DatumPanel), names[4]);
    // The year spin is named by its label's text alone.
    QCOMPARE(name(dlg.JaarPanel), names[5]);
    QVERIFY(labelledBy(dlg.JaarPanel, dlg.JaarLabel));

    // A new month, new names.
    QTest::mouseClick(dlg.MaandSpinUp, Qt::LeftButton);
    // The next month starts on a Friday, column 5 of row 1, and the cell's name changes with the
    // month.
    QCOMPARE(cellName(1, 5), nextMonthsFirst);
}

// QTEST_MAIN makes the QApplication the dialogs need; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(CalendarDlgTest)
#include "tst_CalendarDlg.moc"
