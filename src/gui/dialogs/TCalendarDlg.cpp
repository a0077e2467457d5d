/*
 * Runs the reusable date and time picker. Its one calendar date is dayNumber_. Every change made
 * by a grid click, a spin arrow, the year field, SetDateTime or Today goes through
 * SetCalendarDate. That stores the day number, refills the grid only when the month or year shown
 * changes, moves the current cell and then lets UpdateStep refresh the week, quarter, month, year
 * and date panels. While filling_ is set, the grid and spin signals caused by the dialog's own
 * updates are ignored, so no update starts a second one. The buttons set result_ before closing,
 * and PickDate returns it after the modal loop.
 */
#include "gui/dialogs/TCalendarDlg.h"
#include "gui/support/Colours.h"

#include "core/support/CalendarLogic.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/help/HelpHook.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"

#include <QDateTime>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace natalium {

using namespace std::chrono;

namespace {

constexpr int kHelpContext = 60000;
constexpr int kCellWidth = 45;
constexpr int kCellHeight = 20;

// Local date-time as a day count since 30 December 1899 plus the elapsed fraction of the day; noon
// on 31 December 1899 gives 1 + 43200000 / 86400000 = 1.5.
double LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Converts with CivilFromDayNumber; DayNumberOf below is its inverse through DayNumberFromCivil.
year_month_day DateOfDayNumber(int dayNumber)
{
    const CivilDate c = CivilFromDayNumber(dayNumber);
    return year(c.year) / month(static_cast<unsigned>(c.month)) / day(static_cast<unsigned>(c.day));
}

int DayNumberOf(year_month_day date)
{
    return DayNumberFromCivil(static_cast<int>(date.year()),
                              static_cast<int>(static_cast<unsigned>(date.month())),
                              static_cast<int>(static_cast<unsigned>(date.day())));
}

// A sunken, white, centred panel that shows a read-only value.
QLabel* MakePanel(QWidget* parent, int x, int y, int w, int h)
{
    auto* panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(x, y, w, h);
    panel->setAutoFillBackground(true);
    panel->setPalette(WindowPalette(Qt::white));
    return panel;
}

QLabel* MakeLabel(QWidget* parent, int x, int y, int w, int h)
{
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// A spin button: an up and a down arrow stacked, holding no value of its own.
void MakeSpinButton(QWidget* parent, int x, int y, int h, QToolButton*& up, QToolButton*& down)
{
    up = new QToolButton(parent);
    up->setArrowType(Qt::UpArrow);
    // The two halves split the height so that odd heights are filled too: 24 gives 12 and 12, 25
    // gives 12 and 13. Auto-repeat keeps stepping while an arrow is held down.
    up->setGeometry(x, y, 18, h / 2);
    up->setAutoRepeat(true);
    down = new QToolButton(parent);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(x, y + h / 2, 18, h - h / 2);
    down->setAutoRepeat(true);
    ShowFocusFrame(*up);
    ShowFocusFrame(*down);
}

QSpinBox* MakeTimeSpin(QWidget* parent, int x, int y, int maximum)
{
    auto* spin = new QSpinBox(parent);
    // From 0 to `maximum` inclusive: 23 for hours, 59 for minutes and seconds.
    spin->setRange(0, maximum);
    spin->setGeometry(x, y, 50, 24);
    return spin;
}

} // namespace

TCalendarDlg::TCalendarDlg(std::function<std::string()> languageCode,
                           std::function<std::string()> shortDateFormat, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      languageCode_(std::move(languageCode)), shortDateFormat_(std::move(shortDateFormat)),
      now_(LocalNow)
{
    setObjectName(QStringLiteral("TCalendarDlg"));
    setFont(VerdanaFont());
    setFixedSize(351, 307);
    setProperty(kHelpContextProperty, kHelpContext);
    CreateControls();

    // Colours, the texts of the language in effect, the time fields at noon.
    setAutoFillBackground(true);
    setPalette(WindowPalette(kWindowColour));
    // All three buttons get the window colour with the same hover colour.
    for (TClrBtn* button : {BtnOK, BtnVandaag, BtnCancel})
        button->SetColors(kWindowColour, kButtonHoverColour);

    // The language is read once here, so the labels keep the language in effect at creation.
    const std::string code = languageCode_();
    WeekLabel->setText(QStringLiteral("Week"));
    JaarLabel->setText(QString::fromStdString(EnNl(code, "Year", "Jaar")));
    KwartaalLabel->setText(QString::fromStdString(EnNl(code, "Quarter", "Kwartaal")));
    MaandLabel->setText(QString::fromStdString(EnNl(code, "Month", "Maand")));
    BtnCancel->setText(QString::fromStdString(EnNl(code, "Cancel", "Annuleren")));
    BtnVandaag->setText(QString::fromStdString(EnNl(code, "Today", "Vandaag")));
    TijdLabel->setText(QString::fromStdString(EnNl(code, "Time", "Tijd")));
    BtnOK->setText(QStringLiteral("OK"));

    // Set before the date, so the time fields start at 12:00:00 and the calendar at today's date.
    SpinUur->setValue(12);
    SpinMinuut->setValue(0);
    SpinSeconde->setValue(0);
    SetCalendarDate(DateOfDayNumber(CalendarLogic::SplitDateTime(now_()).dayNumber));
    SetCaption();
    SetAccessibleNames(code);
}

void TCalendarDlg::SetAccessibleNames(const std::string& code)
{
    // The arrows and the time fields show no text of their own; a screen reader says these.
    const auto name = [&code](QWidget* control, const char* english, const char* dutch) {
        control->setAccessibleName(QString::fromStdString(EnNl(code, english, dutch)));
    };
    name(MaandSpinUp, "Next month", "Volgende maand");
    name(MaandSpinDown, "Previous month", "Vorige maand");
    name(JaarSpinUp, "Next year", "Volgend jaar");
    name(JaarSpinDown, "Previous year", "Vorig jaar");
    name(Calendar1, "Day of the month", "Dag van de maand");
    name(SpinUur, "Hours", "Uren");
    name(SpinMinuut, "Minutes", "Minuten");
    name(SpinSeconde, "Seconds", "Seconden");
}

void TCalendarDlg::CreateControls()
{
    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(8, 6, 335, 228);

    WeekLabel = MakeLabel(Panel, 10, 6, 44, 22);
    // Row at the top: the week number on the left, the quarter on the right.
    WeekPanel = MakePanel(Panel, 56, 6, 40, 22);
    KwartaalLabel = MakeLabel(Panel, 186, 6, 90, 22);
    KwartaalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KwartaalPanel = MakePanel(Panel, 282, 6, 40, 22);

    MaandLabel = MakeLabel(Panel, 10, 32, 100, 16);
    MaandPanel = MakePanel(Panel, 10, 50, 110, 24);
    // Month name, its spin arrows, the short date and then the year arrows, all on one 24 pixel
    // row.
    MakeSpinButton(Panel, 122, 50, 24, MaandSpinUp, MaandSpinDown);
    DatumPanel = MakePanel(Panel, 146, 50, 100, 24);
    MakeSpinButton(Panel, 250, 50, 24, JaarSpinUp, JaarSpinDown);
    JaarLabel = MakeLabel(Panel, 270, 32, 60, 16);
    // A panel like the others that also takes a typed year (shown once it is complete: on
    // Return, Tab or leaving the field) and steps by the keys and the wheel.
    JaarPanel = new QSpinBox(Panel);
    JaarPanel->setGeometry(270, 50, 52, 24);
    JaarPanel->setButtonSymbols(QAbstractSpinBox::NoButtons);
    JaarPanel->setAlignment(Qt::AlignCenter);
    JaarPanel->setRange(CalendarLogic::kFirstYear, CalendarLogic::kLastYear);
    // valueChanged comes only when editing ends, so typing 2024 never jumps through the years 2,
    // 20 and 202.
    JaarPanel->setKeyboardTracking(false);
    // A typed year outside the range is corrected to the nearest end of the range instead of being
    // refused.
    JaarPanel->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    JaarPanel->setAutoFillBackground(true);
    JaarPanel->setPalette(WindowPalette(Qt::white));
    connect(JaarPanel, &QSpinBox::valueChanged, this, &TCalendarDlg::JaarPanelChanged);
    // Each value is named by the label over or beside it.
    WeekLabel->setBuddy(WeekPanel);
    KwartaalLabel->setBuddy(KwartaalPanel);
    MaandLabel->setBuddy(MaandPanel);
    JaarLabel->setBuddy(JaarPanel);

    // Seven rows: row 0 holds the day names and rows 1 to 6 hold the weeks of the month, so grid
    // week w is on row w + 1.
    Calendar1 = new QTableWidget(7, 7, Panel);
    // Two pixels beyond the 7 by 45 and 7 by 20 cells.
    Calendar1->setGeometry(10, 80, 7 * kCellWidth + 2, 7 * kCellHeight + 2);
    Calendar1->horizontalHeader()->hide();
    Calendar1->verticalHeader()->hide();
    // The headers' minimum is lowered so that the 45 and 20 pixel sections set below are not
    // widened to it.
    Calendar1->horizontalHeader()->setMinimumSectionSize(10);
    Calendar1->verticalHeader()->setMinimumSectionSize(10);
    for (int i = 0; i < 7; ++i) {
        Calendar1->setColumnWidth(i, kCellWidth);
        Calendar1->setRowHeight(i, kCellHeight);
    }
    Calendar1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Calendar1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cells can only be chosen, never edited.
    Calendar1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Calendar1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid instead of moving from cell to cell.
    Calendar1->setTabKeyNavigation(false);
    // The chosen day is the current and the selected cell at once: the style's focus mark
    // vanishes on the selection's colour.
    ShowFocusFrame(*Calendar1);
    // Row 0: the locale's short day names, Sunday first.
    const QLocale locale = QLocale::system();
    for (int col = 0; col < 7; ++col) {
        const int qtDay = col == 0 ? 7 : col; // Qt counts Monday 1 .. Sunday 7
        auto* item = new QTableWidgetItem(locale.dayName(qtDay, QLocale::ShortFormat));
        // The day names cannot be selected; Calendar1CellChanged also ignores row 0.
        item->setFlags(Qt::NoItemFlags);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(QColor(0, 0, 128));
        item->setBackground(QColor(255, 255, 200));
        Calendar1->setItem(0, col, item);
    }
    connect(Calendar1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { Calendar1CellChanged(row, column); });
    connect(Calendar1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QTableWidgetItem* item = Calendar1->item(row, column);
        // Only a day cell accepts the dialog; a double click on a day name or an empty cell does
        // nothing.
        if (row > 0 && item != nullptr && (item->flags() & Qt::ItemIsEnabled))
            BtnOKClick();
    });

    TijdLabel = MakeLabel(this, 16, 240, 60, 24);
    SpinUur = MakeTimeSpin(this, 84, 240, 23);
    auto* colon1 = MakeLabel(this, 136, 240, 8, 24);
    colon1->setText(QStringLiteral(":"));
    SpinMinuut = MakeTimeSpin(this, 146, 240, 59);
    auto* colon2 = MakeLabel(this, 198, 240, 8, 24);
    colon2->setText(QStringLiteral(":"));
    SpinSeconde = MakeTimeSpin(this, 208, 240, 59);
    for (QSpinBox* spin : {SpinUur, SpinMinuut, SpinSeconde})
        connect(spin, &QSpinBox::valueChanged, this, [this] { UpdateStep(); });

    BtnOK = new TClrBtn(this);
    BtnOK->setGeometry(12, 272, 100, 28);
    BtnVandaag = new TClrBtn(this);
    BtnVandaag->setGeometry(125, 272, 100, 28);
    BtnCancel = new TClrBtn(this);
    BtnCancel->setGeometry(238, 272, 100, 28);
    // Enter is OK, also after a click in the grid; only a click on Today gives today.
    BtnOK->setDefault(true);
    BtnVandaag->setAutoDefault(false);

    connect(MaandSpinUp, &QToolButton::clicked, this, &TCalendarDlg::MaandSpinUpClick);
    connect(MaandSpinDown, &QToolButton::clicked, this, &TCalendarDlg::MaandSpinDownClick);
    connect(JaarSpinUp, &QToolButton::clicked, this, &TCalendarDlg::JaarSpinUpClick);
    connect(JaarSpinDown, &QToolButton::clicked, this, &TCalendarDlg::JaarSpinDownClick);
    connect(BtnOK, &QPushButton::clicked, this, &TCalendarDlg::BtnOKClick);
    connect(BtnVandaag, &QPushButton::clicked, this, &TCalendarDlg::BtnVandaagClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TCalendarDlg::BtnCancelClick);
}

year_month_day TCalendarDlg::Date() const
{
    // dayNumber_ is the single source of the chosen date; each step reads it back from here.
    return DateOfDayNumber(dayNumber_);
}

double TCalendarDlg::DateTime() const
{
    // The whole-day part is the calendar date and the fraction is the time of the three fields.
    return CalendarLogic::JoinDateTime(
        dayNumber_, {SpinUur->value(), SpinMinuut->value(), SpinSeconde->value()});
}

void TCalendarDlg::SetDateTime(double value)
{
    // Dates outside the years 1 to 9999 cannot be shown; they stop at the nearest end.
    static const double first = DayNumberFromCivil(CalendarLogic::kFirstYear, 1, 1);
    // Computed once on the first call; the fraction keeps the upper bound inside the last day.
    static const double last = DayNumberFromCivil(CalendarLogic::kLastYear, 12, 31) + 0.99998;
    const DateTimeParts parts =
        CalendarLogic::SplitDateTime(std::isfinite(value) ? std::clamp(value, first, last) : first);
    filling_ = true; // one update step for the whole change
    SpinUur->setValue(parts.time.hour);
    SpinMinuut->setValue(parts.time.minute);
    SpinSeconde->setValue(parts.time.second);
    filling_ = false;
    SetCalendarDate(DateOfDayNumber(parts.dayNumber));
}

void TCalendarDlg::SetCalendarDate(year_month_day date)
{
    dayNumber_ = DayNumberOf(date);
    // shownYear_ starts at 0, outside the year range, so the first call always fills the grid.
    if (static_cast<int>(date.year()) != shownYear_ ||
        static_cast<unsigned>(date.month()) != shownMonth_) {
        shownYear_ = static_cast<int>(date.year());
        shownMonth_ = static_cast<unsigned>(date.month());
        FillGrid();
    }
    const GridCell cell = CalendarLogic::CellOf(date);
    filling_ = true;
    // Without filling_, setting the current cell would run Calendar1CellChanged and call this
    // method again.
    Calendar1->setCurrentCell(cell.week + 1, cell.weekday);
    filling_ = false;
    // Runs last, so the panels see both the new day number and the new grid.
    UpdateStep();
}

void TCalendarDlg::FillGrid()
{
    filling_ = true;
    // Six weeks of seven days; a 0 marks a cell outside the month.
    const MonthCells cells = CalendarLogic::MonthGrid(year(shownYear_), month(shownMonth_));
    for (int week = 0; week < 6; ++week) {
        for (int col = 0; col < 7; ++col) {
            const int d = cells[static_cast<std::size_t>(week)][static_cast<std::size_t>(col)];
            // setItem replaces the cell's previous item, so each refill builds new items for all
            // 42 day cells.
            auto* item = new QTableWidgetItem(d == 0 ? QString() : QString::number(d));
            if (d != 0)
                item->setData(Qt::AccessibleTextRole,
                              DateInWords(year(shownYear_) / month(shownMonth_) /
                                          day(static_cast<unsigned>(d))));
            item->setTextAlignment(Qt::AlignCenter);
            // Empty cells can neither be selected nor made into a date.
            item->setFlags(d == 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Calendar1->setItem(week + 1, col, item);
        }
    }
    filling_ = false;
}

void TCalendarDlg::Calendar1CellChanged(int row, int column)
{
    if (filling_ || row < 1)
        return;
    const QTableWidgetItem* item = Calendar1->item(row, column);
    // Empty cells do not change the date.
    if (item == nullptr || item->text().isEmpty())
        return;
    // The day comes from the cell's text; WithDay keeps the current year and month.
    SetCalendarDate(CalendarLogic::WithDay(Date(), item->text().toInt()));
}

void TCalendarDlg::UpdateStep()
{
    if (filling_)
        return;
    const year_month_day date = Date();
    {
        // Blocked so that showing the year does not run JaarPanelChanged and step the date again.
        const QSignalBlocker quiet(JaarPanel);
        JaarPanel->setValue(static_cast<int>(date.year()));
    }
    KwartaalPanel->setText(QString::number(CalendarLogic::Quarter(date.month())));
    // Uses the system locale, whereas DateInWords uses the locale of the interface language.
    MaandPanel->setText(QLocale::system().standaloneMonthName(
        static_cast<int>(static_cast<unsigned>(date.month())), QLocale::LongFormat));
    // Computed from the day number, not from the grid row.
    WeekPanel->setText(QString::number(WeekNumber(dayNumber_)));
    DatumPanel->setText(QString::fromStdString(SelectedDateText()));
    // A screen reader reads a panel by its name: the label with the value.
    const auto named = [](QLabel* label, QLabel* panel) {
        panel->setAccessibleName(label->text() + QLatin1Char(' ') + panel->text());
    };
    named(WeekLabel, WeekPanel);
    named(KwartaalLabel, KwartaalPanel);
    named(MaandLabel, MaandPanel);
    DatumPanel->setAccessibleName(
        QString::fromStdString(EnNl(languageCode_(), "Chosen date", "Gekozen datum")) +
        QStringLiteral(": ") + DateInWords(date));
}

void TCalendarDlg::JaarPanelChanged(int year)
{
    // Typed or stepped: the same day in that year (29 February becomes 28 February).
    SetCalendarDate(CalendarLogic::StepYears(Date(), year - static_cast<int>(Date().year())));
}

QString TCalendarDlg::DateInWords(year_month_day date) const
{
    // Dutch for the Dutch interface language, British English for any other.
    const QLocale locale = IsDutch(languageCode_())
                               ? QLocale(QLocale::Dutch, QLocale::Netherlands)
                               : QLocale(QLocale::English, QLocale::UnitedKingdom);
    const QDate shown(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                      static_cast<int>(unsigned(date.day())));
    // For example "Tuesday 5 March 2024", or "dinsdag 5 maart 2024" in Dutch.
    return locale.toString(shown, QStringLiteral("dddd d MMMM yyyy"));
}

std::string TCalendarDlg::SelectedDateText() const
{
    // The format is read at each call, so it follows the setting in effect.
    return FormatDate(dayNumber_, shortDateFormat_());
}

void TCalendarDlg::MaandSpinUpClick()
{
    SetCalendarDate(CalendarLogic::StepMonths(Date(), 1));
}
void TCalendarDlg::MaandSpinDownClick()
{
    SetCalendarDate(CalendarLogic::StepMonths(Date(), -1));
}
void TCalendarDlg::JaarSpinUpClick()
{
    SetCalendarDate(CalendarLogic::StepYears(Date(), 1));
}
void TCalendarDlg::JaarSpinDownClick()
{
    SetCalendarDate(CalendarLogic::StepYears(Date(), -1));
}

void TCalendarDlg::BtnOKClick()
{
    // Set before done() so that PickDate finds it once exec() returns.
    result_ = true;
    done(QDialog::Accepted);
}

void TCalendarDlg::BtnCancelClick()
{
    result_ = false;
    done(QDialog::Rejected);
}

void TCalendarDlg::BtnVandaagClick()
{
    // Sets both the date and the time fields to now before accepting.
    SetDateTime(now_());
    result_ = true;
    done(QDialog::Accepted);
}

void TCalendarDlg::SetCaption()
{
    setWindowTitle(captionPrefix_ +
                   QString::fromStdString(EnNl(languageCode_(), " - Calendar", " - Kalender")));
}

void TCalendarDlg::PrepareShowing(bool focusOnOk, const QString& captionPrefix)
{
    focusOnOk_ = focusOnOk;
    captionPrefix_ = captionPrefix;
    // Cleared here so that Escape or closing the window, which bypass BtnCancelClick, return
    // false.
    result_ = false;
    SetCaption();
    // A dialog without a parent is shown where it is, without centring.
    if (QWidget* owner = parentWidget())
        CentreOn(*this, OuterRectOf(*owner->window()));
}

bool TCalendarDlg::PickDate(bool focusOnOk, const QString& captionPrefix)
{
    PrepareShowing(focusOnOk, captionPrefix);
    exec(); // Escape and closing the window count as Cancel
    return result_;
}

void TCalendarDlg::showEvent(QShowEvent* event)
{
    // Formed again at each showing, so the caption follows the language in effect then.
    SetCaption();
    QDialog::showEvent(event);
    (focusOnOk_ ? BtnOK : BtnCancel)->setFocus(Qt::ActiveWindowFocusReason);
}

bool TCalendarDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible())
        (focusOnOk_ ? BtnOK : BtnCancel)->setFocus(Qt::ActiveWindowFocusReason);
    return QDialog::event(event);
}

} // namespace natalium
