#pragma once
// The date picker the birthday editor opens on a date cell: one month at a time in a
// Sunday-first grid, spin buttons for month and year, the week number, the quarter, the month
// name, the date in the current short date format and a row of time fields. Created once and
// reused: the chosen date and the time fields keep their values between calls.
#include <QDialog>

#include <chrono>
#include <functional>
#include <string>

class QLabel;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QFrame;

namespace natalium {

class TClrBtn;

class TCalendarDlg : public QDialog {
    Q_OBJECT
public:
    // `languageCode` and `shortDateFormat` are asked each time a text or a date is formed:
    // the labels follow the language at creation, the caption the language at each showing,
    // and the date text the date format in effect. `today` gives the local date and time as a
    // date-time value (days since 30 December 1899); by default the local clock.
    TCalendarDlg(std::function<std::string()> languageCode,
                 std::function<std::string()> shortDateFormat, QWidget* parent = nullptr);

    // The calendar date := the whole-day part of `value` (the grid jumps to its month); the
    // time fields show the time of its fraction.
    void SetDateTime(double value);

    // Shows the dialog modally, centred on its owner, with the focus on OK or on Cancel and
    // the caption `captionPrefix` + " - Calendar". True after OK or Today.
    bool PickDate(bool focusOnOk, const QString& captionPrefix);

    // The calendar date in the current short date format.
    std::string SelectedDateText() const;

    int DayNumber() const { return dayNumber_; }
    std::chrono::year_month_day Date() const;
    double DateTime() const; // the calendar date with the time of the spin fields
    bool Result() const { return result_; }

    // Where the local date and time come from (tests fix it).
    void SetClock(std::function<double()> now) { now_ = std::move(now); }

    // The spin buttons and the grid, as the user works them.
    void MaandSpinUpClick();
    void MaandSpinDownClick();
    void JaarSpinUpClick();
    void JaarSpinDownClick();
    void BtnOKClick();
    void BtnVandaagClick();
    void BtnCancelClick();

    // Gives the dialog the state PickDate shows it in, without running it modally.
    void PrepareShowing(bool focusOnOk, const QString& captionPrefix);

    // Controls, named as the help refers to them.
    QFrame* Panel = nullptr;
    QLabel* WeekLabel = nullptr;
    QLabel* WeekPanel = nullptr;
    QLabel* KwartaalLabel = nullptr;
    QLabel* KwartaalPanel = nullptr;
    QLabel* MaandLabel = nullptr;
    QLabel* MaandPanel = nullptr;
    QToolButton* MaandSpinUp = nullptr;
    QToolButton* MaandSpinDown = nullptr;
    QLabel* DatumPanel = nullptr;
    QToolButton* JaarSpinUp = nullptr;
    QToolButton* JaarSpinDown = nullptr;
    QLabel* JaarLabel = nullptr;
    // The year: shown as a panel, and typed or stepped by Up/Down, Page Up/Down and the wheel.
    QSpinBox* JaarPanel = nullptr;
    QTableWidget* Calendar1 = nullptr;
    QLabel* TijdLabel = nullptr;
    QSpinBox* SpinUur = nullptr;
    QSpinBox* SpinMinuut = nullptr;
    QSpinBox* SpinSeconde = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnVandaag = nullptr;
    TClrBtn* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void SetCalendarDate(std::chrono::year_month_day date);
    void FillGrid();
    void UpdateStep(); // the panels follow the calendar date and the time fields
    void Calendar1CellChanged(int row, int column);
    void JaarPanelChanged(int year);
    // The date in words in the interface language, as a screen reader says it.
    QString DateInWords(std::chrono::year_month_day date) const;
    void SetCaption();
    void SetAccessibleNames(const std::string& code);

    std::function<std::string()> languageCode_;
    std::function<std::string()> shortDateFormat_;
    std::function<double()> now_;
    int dayNumber_ = 0;
    int shownYear_ = 0;
    unsigned shownMonth_ = 0;
    bool filling_ = false;
    bool focusOnOk_ = true;
    bool result_ = false;
    QString captionPrefix_;
};

} // namespace natalium
