#include "gui/editing/TEditForm.h"
#include "gui/support/Colours.h"

#include "core/editing/EditorCommands.h"
#include "core/integration/import/AddressBookImport.h"
#include "core/integration/import/ImportCommand.h"
#include "core/integration/import/ImportPlace.h"
#include "core/model/AppState.h"
#include "core/model/DataFile.h"
#include "core/model/EntryList.h"
#include "core/model/ReminderView.h"
#include "core/model/SortGrid.h"
#include "core/settings/SettingsControls.h"
#include "core/settings/TSettings.h"
#include "core/support/DateHelpers.h"
#include "core/support/Language.h"
#include "core/support/UserDialogs.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TCalendarDlg.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/editing/BirthdayTableModel.h"
#include "gui/help/HelpHook.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"
#include "platform/DesktopAddressBook.h"
#include "platform/SystemInfo.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

namespace natalium {

namespace {

const QColor kCellColor(255, 255, 221);

constexpr int kNameCol = kNameColumn;
constexpr int kDateCol = kDateColumn;

constexpr int kWindowHelp = 40000;
constexpr int kHeaderHelp = 20350;
constexpr int kNameHelp = 42100;
constexpr int kDateHelp = 42200;
constexpr int kAddHelp = 41300;
constexpr int kDeleteHelp = 41400;

constexpr int kTopPanelHeight = 41;
constexpr int kBottomPanelHeight = 46;
constexpr int kGridExtraWidth = 30; // vertical scroll bar and frame

// A two-line hint: the texts carry a carriage return between the lines.
// A control's name is the first line of its hint: what it does, without the help line.
QString FirstLine(const QString& hint)
{
    return hint.section(QLatin1Char('\n'), 0, 0);
}

// The glyphs of the two tool buttons: a plus for a new line, a minus for deleting one.
QIcon Glyph(bool plus)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plus ? QColor(0, 128, 0) : QColor(192, 0, 0));
    painter.drawRect(2, 7, 14, 4);
    if (plus)
        painter.drawRect(7, 2, 4, 14);
    return QIcon(pixmap);
}

} // namespace

TEditForm::TEditForm(ListEditing editing, ConfigStore store, QWidget* parent)
    : QDialog(parent), editing_(std::move(editing)), store_(std::move(store))
{
    setObjectName(QStringLiteral("TEditForm"));
    setFont(VerdanaFont());
    SetHelpContext(this, kWindowHelp);
    model_ = new BirthdayTableModel(
        editing_, [this] { return editing_.Settings().LanguageCode; }, this);
    CreateControls();

    const EditorLayout layout = LoadEditorLayout(store_);
    const int top = layout.top;
    const int left = layout.left;
    const int height = layout.height;
    adjusting_ = true;
    for (int col = 0; col < 3; ++col)
        BirthdayGrid->setColumnWidth(
            col, std::clamp(layout.columnWidths[static_cast<std::size_t>(col)], 20, 2000));
    adjusting_ = false;
    // A place left on a screen that is gone would hide the window: it starts at the default.
    if (QGuiApplication::screenAt(QPoint(left + 40, top + 10)) != nullptr)
        move(left, top);
    else
        move(100, 100);
    resize(width(), std::max(height, minimumHeight()));
    FormResize();
    FitOnScreen(*this);

    setWindowTitle(QString::fromStdString(editing_.State().productName + " - Edit"));
    BirthdayGrid->verticalHeader()->setDefaultSectionSize(
        QFontMetrics(BirthdayGrid->font()).boundingRect(QStringLiteral("aAbBcCdD")).height() + 6);

    Calendar = new TCalendarDlg([this] { return editing_.Settings().LanguageCode; },
                                [this] { return editing_.State().shortDateFormat; }, this);
}

TEditForm::~TEditForm()
{
    std::string error;
    if (!StoreGeometry(error))
        std::fprintf(stderr, "%s\n", error.c_str());
    // The grid and its model outlive this part of the window while it is taken down (an open
    // cell editor still hands its text to the list then); they must no longer call back here.
    for (QObject* sender :
         std::initializer_list<QObject*>{model_, BirthdayGrid, BirthdayGrid->selectionModel(),
                                         BirthdayGrid->horizontalHeader(), qApp})
        QObject::disconnect(sender, nullptr, this, nullptr);
}

void TEditForm::CreateControls()
{
    setMinimumHeight(kTopPanelHeight + kBottomPanelHeight + 120);

    TopPanel = new QFrame(this);
    TopPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedAdd = new QToolButton(TopPanel);
    SpeedAdd->setObjectName(QStringLiteral("SpeedAdd"));
    SpeedAdd->setIcon(Glyph(true));
    SpeedAdd->setGeometry(4, 7, 28, 27);
    SpeedAdd->setAutoRaise(true);
    SpeedDelete = new QToolButton(TopPanel);
    SpeedDelete->setObjectName(QStringLiteral("SpeedDelete"));
    SpeedDelete->setIcon(Glyph(false));
    SpeedDelete->setGeometry(34, 7, 28, 27);
    SpeedDelete->setAutoRaise(true);
    SpeedImport = new QToolButton(TopPanel);
    SpeedImport->setObjectName(QStringLiteral("SpeedImport"));
    SpeedImport->setGeometry(70, 7, 126, 27);
    SpeedImport->setAutoRaise(true);
    // A click imports a file or a folder; the arrow (or Alt+Down) also offers the desktop's
    // address book.
    SpeedImport->setPopupMode(QToolButton::MenuButtonPopup);
    for (QToolButton* button : {SpeedAdd, SpeedDelete, SpeedImport})
        ShowFocusFrame(*button);
    auto* importMenu = new QMenu(SpeedImport);
    importMenu->setObjectName(QStringLiteral("ImportMenu"));
    ImportFileAction = importMenu->addAction(QString(), this, &TEditForm::SpeedImportClick);
    ImportAddressBookAction =
        importMenu->addAction(QString(), this, &TEditForm::ImportFromAddressBookClick);
    SpeedImport->setMenu(importMenu);
    // The first item is highlighted as the menu opens, as the main window's menus do, so that
    // Return after Alt+Down takes it (and a screen reader starts on an item). The menu sets its
    // own active action while it is shown, so this waits until it is.
    connect(importMenu, &QMenu::aboutToShow, importMenu, [importMenu] {
        QTimer::singleShot(0, importMenu, [importMenu] {
            if (importMenu->isVisible() && importMenu->activeAction() == nullptr &&
                !importMenu->actions().isEmpty())
                importMenu->setActiveAction(importMenu->actions().constFirst());
        });
    });
    SpeedImport->installEventFilter(this);
    SetHelpContext(SpeedAdd, kAddHelp);
    SetHelpContext(SpeedDelete, kDeleteHelp);
    InstallRightClickHelp(SpeedAdd, kAddHelp, [this] { emit helpRequested(kAddHelp); });
    InstallRightClickHelp(SpeedDelete, kDeleteHelp, [this] { emit helpRequested(kDeleteHelp); });

    BtnOK = new TClrBtn(QStringLiteral("OK"), TopPanel);
    BtnCancel = new TClrBtn(QStringLiteral("Cancel"), TopPanel);
    for (TClrBtn* button : {BtnOK, BtnCancel}) {
        button->resize(90, 27);
        button->move(0, 7);
        // Enter commits a cell and must not close the window.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(BtnOK, &QPushButton::clicked, this, &TEditForm::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedAdd, &QToolButton::clicked, this, &TEditForm::SpeedAddClick);
    connect(SpeedDelete, &QToolButton::clicked, this, &TEditForm::SpeedDeleteClick);
    connect(SpeedImport, &QToolButton::clicked, this, &TEditForm::SpeedImportClick);
    // Ctrl+Return is OK wherever the focus is, an open cell editor included.
    auto* confirm = new QShortcut(this);
    confirm->setKeys(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    confirm->setContext(Qt::WindowShortcut);
    connect(confirm, &QShortcut::activated, this, &TEditForm::ConfirmWithOk);

    BirthdayGrid = new QTableView(this);
    BirthdayGrid->setObjectName(QStringLiteral("BirthdayGrid"));
    BirthdayGrid->setModel(model_);
    BirthdayGrid->verticalHeader()->hide();
    BirthdayGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BirthdayGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BirthdayGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BirthdayGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    BirthdayGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                  QAbstractItemView::EditKeyPressed);
    BirthdayGrid->setShowGrid(true);
    BirthdayGrid->setWordWrap(false);
    BirthdayGrid->setPalette(WindowPalette(kWindowColour, kCellColor));
    ShowFocusFrame(*BirthdayGrid);

    QHeaderView* header = BirthdayGrid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // A style sheet gives the header the desktop's palette: the strip beside the last column
    // takes the window's colour here, or a dark style would make it a dark patch.
    header->setStyleSheet(
        QStringLiteral(
            "QHeaderView { background-color: %1; }"
            "QHeaderView::section { background-color: yellow; color: black; border: 1px solid gray;"
            " padding: 2px 4px; }")
            .arg(kWindowColour.name()));
    SetHelpContext(header, kHeaderHelp);
    // A header click sorts; it does not select the column.
    QObject::disconnect(header, SIGNAL(sectionPressed(int)), BirthdayGrid, SLOT(selectColumn(int)));
    QObject::disconnect(header, SIGNAL(sectionEntered(int)), BirthdayGrid, nullptr);
    connect(header, &QHeaderView::sectionPressed, this, &TEditForm::HeaderClick);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (logical < 3 && !adjusting_)
            FormResize();
    });

    connect(BirthdayGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { BirthdayGridClick(current); });
    connect(BirthdayGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() == kNameCol)
            BirthdayGrid->edit(index);
        BirthdayGridDblClick();
    });
    BirthdayGrid->installEventFilter(this);
    BirthdayGrid->viewport()->installEventFilter(this);
    header->viewport()->installEventFilter(this);
    // Cell editors get the same key handling as the grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->parentWidget() == BirthdayGrid->viewport())
            now->installEventFilter(this);
    });

    BottomPanel = new QFrame(this);
    BottomPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LabelDatum = new QLabel(BottomPanel);
    LabelDatum->setAlignment(Qt::AlignCenter);
    LabelHint = new QLabel(BottomPanel);
    LabelHint->setAlignment(Qt::AlignCenter);
}

void TEditForm::FormResize()
{
    const int gridWidth = BirthdayGrid->columnWidth(0) + BirthdayGrid->columnWidth(1) +
                          BirthdayGrid->columnWidth(2) + kGridExtraWidth;
    // The window's width follows the columns; only its height is the user's to choose.
    if (minimumWidth() != gridWidth || maximumWidth() != gridWidth) {
        setMinimumWidth(gridWidth);
        setMaximumWidth(gridWidth);
    }
    if (width() != gridWidth)
        resize(gridWidth, height());
    const int clientHeight = height();
    TopPanel->setGeometry(0, 0, gridWidth, kTopPanelHeight);
    BtnCancel->move(gridWidth - BtnCancel->width() - 12, BtnCancel->y());
    BtnOK->move(BtnCancel->x() - BtnOK->width() - 12, BtnOK->y());
    BottomPanel->setGeometry(0, clientHeight - kBottomPanelHeight, gridWidth, kBottomPanelHeight);
    LabelDatum->setGeometry(0, 4, gridWidth, 18);
    LabelHint->setGeometry(0, 23, gridWidth, 18);
    BirthdayGrid->setGeometry(0, kTopPanelHeight, gridWidth,
                              clientHeight - kTopPanelHeight - kBottomPanelHeight);
}

void TEditForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TEditForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is the undo key here, wherever the focus is; only Cancel closes the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No button is the default one (Return belongs to the cells): Return presses the
        // button that has the focus, and nothing else.
        if (modifiers == Qt::NoModifier)
            if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
                button->click();
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Ctrl+Tab moves on as Tab does, outside the grid too.
        if (modifiers & Qt::ControlModifier) {
            focusNextPrevChild(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!firstPaintDone_)
        FormPaintOnce();
    // Its frame known now, the window is kept within the screen once more.
    QTimer::singleShot(0, this, [this] { FitOnScreen(*this); });
}

void TEditForm::FormPaintOnce()
{
    firstPaintDone_ = true;
    setAutoFillBackground(true);
    setPalette(WindowPalette(kWindowColour));
    for (TClrBtn* button : {BtnOK, BtnCancel})
        button->SetColors(kWindowColour, kButtonHoverColour);

    const std::string code = editing_.Settings().LanguageCode;
    SetDateLabel();
    BtnCancel->setText(QString::fromStdString(EnNl(code, "Cancel", "Annuleren")));
    SpeedAdd->setToolTip(WithNewlines(EnNl(code, "Insert New Line\rRight Click for Help",
                                           "Nieuwe regel invoegen\rRechtsklik voor Help")));
    SpeedDelete->setToolTip(WithNewlines(EnNl(code, "Delete Current Line\rRight Click for Help",
                                              "Verwijder huidige regel\rRechtsklik voor Help")));
    SpeedImport->setText(QString::fromStdString(EnNl(code, "Import...", "Importeren...")));
    SpeedImport->setToolTip(QString::fromStdString(
        EnNl(code,
             "Bring in the birthdays of a vCard file, a folder of vCard files, a birthday "
             "file or the desktop's address book (Alt+Down)",
             "Haal de verjaardagen binnen uit een vCard-bestand, een map met vCard-bestanden, "
             "een verjaardagsbestand of het adresboek van de desktop (Alt+Omlaag)")));
    ImportFileAction->setText(QString::fromStdString(
        EnNl(code, "From a file or folder...", "Uit een bestand of map...")));
    ImportAddressBookAction->setText(QString::fromStdString(
        EnNl(code, "From the desktop's address book", "Uit het adresboek van de desktop")));
    SpeedAdd->setAccessibleName(FirstLine(SpeedAdd->toolTip()));
    SpeedDelete->setAccessibleName(FirstLine(SpeedDelete->toolTip()));
    BirthdayGrid->setAccessibleName(
        QString::fromStdString(EnNl(code, "Birthdays", "Verjaardagen")));
    BirthdayGrid->setAccessibleDescription(QString::fromStdString(
        EnNl(code,
             "Return: edit or take the cell. F4 or Alt+Down: calendar on a date. Ctrl+Tab: leave "
             "the table. Ctrl+Return: OK. Escape: undo.",
             "Enter: cel bewerken of overnemen. F4 of Alt+Omlaag: kalender bij een datum. "
             "Ctrl+Tab: de tabel verlaten. Ctrl+Enter: OK. Escape: ongedaan maken.")));
    SetCurrentCell(kNameCol, 1);
    BirthdayGrid->setFocus();
    BirthdayGridClick(BirthdayGrid->currentIndex());
}

void TEditForm::SetDateLabel()
{
    LabelDatum->setText(QString::fromStdString(DateFormatLabelText(
        editing_.Settings().LanguageCode,
        DateFormatPattern(ShortDateFormatIndex(editing_.State().shortDateFormat)))));
}

bool TEditForm::EditList(const std::string& caption)
{
    const int column = CurrentColumn();
    const std::size_t row = CurrentRow();
    model_->Reload(); // the list may have been read, refreshed or sorted meanwhile
    model_->EnsureEmptyLastRow();
    SetCurrentCell(column, row);
    if (firstPaintDone_) {
        SetDateLabel();
        BirthdayGridClick(BirthdayGrid->currentIndex());
    }
    setWindowTitle(QString::fromStdString(caption.empty() ? editing_.State().productName + " - Edit"
                                                          : caption));
    BirthdayGrid->setFocus(); // each showing starts in the grid, also after OK by keyboard
    const bool ok = exec() == QDialog::Accepted;
    setWindowTitle(QString::fromStdString(editing_.State().productName + " - Edit"));
    return ok;
}

std::size_t TEditForm::CurrentRow() const
{
    const QModelIndex current = BirthdayGrid->currentIndex();
    return current.isValid() ? static_cast<std::size_t>(BirthdayTableModel::ListRow(current)) : 1;
}

int TEditForm::CurrentColumn() const
{
    const QModelIndex current = BirthdayGrid->currentIndex();
    return current.isValid() ? current.column() : 0;
}

void TEditForm::SetCurrentCell(int column, std::size_t listRow)
{
    const std::size_t lastRow = editing_.Entries().RowCount() - 1;
    const std::size_t row = std::clamp<std::size_t>(listRow, 1, lastRow);
    const int col = column >= 0 && column <= kDateCol ? column : kNameCol;
    BirthdayGrid->setCurrentIndex(model_->IndexOf(static_cast<std::size_t>(col), row));
}

void TEditForm::BirthdayGridClick(const QModelIndex& current)
{
    if (!current.isValid())
        return;
    if (current.column() > kDateCol) {
        // The age and the hidden columns cannot be selected.
        SetCurrentCell(kNameCol, static_cast<std::size_t>(BirthdayTableModel::ListRow(current)));
        return;
    }
    const std::string& code = editing_.Settings().LanguageCode;
    LabelHint->setText(QString::fromStdString(
        current.column() == kNameCol
            ? EnNl(code, " Enter the Name", " Geef de Naam")
            : EnNl(code, " Doubleclick for Calendar", " Dubbelklik voor de Kalender")));
    model_->EnsureEmptyLastRow();
}

void TEditForm::SpeedAddClick()
{
    BirthdayGrid->setFocus(); // an open cell editor hands its text over first
    const int column = CurrentColumn();
    const std::size_t row = CurrentRow();
    model_->InsertEmptyRow(row);
    SetCurrentCell(column, row);
}

void TEditForm::SpeedDeleteClick()
{
    BirthdayGrid->setFocus();
    const int column = CurrentColumn();
    const std::size_t row = CurrentRow();
    model_->DeleteRow(row);
    SetCurrentCell(column, row);
    BirthdayGridClick(BirthdayGrid->currentIndex());
}

void TEditForm::BirthdayGridDblClick()
{
    if (CurrentColumn() != kDateCol)
        return;
    const std::size_t row = CurrentRow();
    const std::string text = editing_.Entries().Cell(kDateColumn, row);
    if (text.find_first_not_of(' ') != std::string::npos) {
        int dayNumber = 0;
        if (!TryParseDate(text, editing_.State().shortDateFormat, dayNumber)) {
            ShowError(NotAValidDateMessage(editing_.Settings().LanguageCode, text));
            return;
        }
        Calendar->SetDateTime(dayNumber);
    }
    if (Calendar->PickDate(true, QString::fromStdString(editing_.State().productName)))
        model_->SetCell(kDateColumn, row, Calendar->SelectedDateText());
}

void TEditForm::OpenCalendarFromKeyboard()
{
    if (CurrentColumn() != kDateCol)
        return;
    CommitCellEditor(); // the calendar starts at the date typed so far
    BirthdayGridDblClick();
}

QWidget* TEditForm::OpenCellEditor() const
{
    // Cell editors are the grid's only widgets on its viewport; a closed one is hidden until
    // it is deleted.
    for (QWidget* editor :
         BirthdayGrid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisibleTo(BirthdayGrid))
            return editor;
    return nullptr;
}

void TEditForm::CommitCellEditor()
{
    QWidget* editor = OpenCellEditor();
    if (editor == nullptr)
        return;
    // What the delegate does when the editor loses the focus, also where the window is not
    // active and no focus moves.
    QAbstractItemDelegate* delegate = BirthdayGrid->itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    BirthdayGrid->setFocus();
}

void TEditForm::StepCell(bool forward)
{
    // Name, date, then the name of the next row; backwards the other way round.
    const int column = CurrentColumn();
    const std::size_t row = CurrentRow();
    if (forward)
        SetCurrentCell(column == kNameCol ? kDateCol : kNameCol,
                       column == kNameCol ? row : row + 1);
    else
        SetCurrentCell(column == kDateCol ? kNameCol : kDateCol,
                       column == kDateCol ? row : row - 1);
}

void TEditForm::LeaveGrid(bool forward)
{
    // The next control that Tab reaches, outside the grid and its cell editors.
    QWidget* next = BirthdayGrid;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next->window() == this && next != this && !BirthdayGrid->isAncestorOf(next) &&
            next->isVisibleTo(this) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (next != BirthdayGrid);
}

void TEditForm::BtnOKClick()
{
    CommitCellEditor();
    QtUserDialogs dialogs(*this, [this] { return editing_.Settings().LanguageCode; });
    std::size_t firstRow = 1;
    if (!editing_.ConfirmOk(dialogs, windowTitle().toStdString(), firstRow)) {
        // Back to the first date to correct, ready to be typed over.
        SetCurrentCell(static_cast<int>(kDateColumn), firstRow);
        BirthdayGrid->setFocus();
        return;
    }
    accept();
}

void TEditForm::ConfirmWithOk()
{
    CommitCellEditor();
    BtnOK->click();
}

bool TEditForm::GridKeyPress(QKeyEvent* key, bool onEditor)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (modifiers & Qt::AltModifier)
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        CommitCellEditor();
        const bool atEdge = forward ? CurrentColumn() == kDateCol &&
                                          CurrentRow() + 1 >= editing_.Entries().RowCount()
                                    : CurrentColumn() == kNameCol && CurrentRow() <= 1;
        if ((modifiers & Qt::ControlModifier) || atEdge)
            LeaveGrid(forward);
        else
            StepCell(forward);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier)
            return false;
        if (onEditor)
            CommitCellEditor(); // the text is taken and the cursor stays on the cell
        else if (OpenCellEditor() == nullptr)
            BirthdayGrid->edit(BirthdayGrid->currentIndex());
        return true;
    case Qt::Key_F4:
    case Qt::Key_Down:
        // Alt+F4 stays the window's; Alt+Down is the usual key for a drop-down.
        if (modifiers != (key->key() == Qt::Key_F4 ? Qt::NoModifier : Qt::AltModifier) ||
            CurrentColumn() != kDateCol)
            return false;
        OpenCalendarFromKeyboard();
        return true;
    default:
        return false;
    }
}

void TEditForm::HeaderClick(int column)
{
    editing_.SortByColumn(column, [this] { SortList(true); });
}

SortOutcome TEditForm::SortList(bool showError)
{
    BirthdayGrid->setFocus(); // commits an open cell editor before rows move
    const int currentColumn = CurrentColumn();
    model_->BeginExternalChange();
    const SortOutcome outcome = editing_.Sort(CurrentRow());
    model_->EndExternalChange();
    SetCurrentCell(currentColumn, outcome.currentRow);
    if (showError && !outcome.error.empty())
        ShowError(outcome.error);
    return outcome;
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SpeedImport && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            SpeedImport->showMenu();
            return true;
        }
    }
    const bool onGrid = watched == BirthdayGrid;
    const bool onEditor =
        !onGrid && watched->parent() == BirthdayGrid->viewport() && watched->isWidgetType();
    if ((onGrid || onEditor) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            KeyDown();
            if (GridKeyPress(key, onEditor))
                return true;
            // Without a cell editor these keys are the window's own: Insert and Delete act on
            // release, Escape undoes (it must not close the window).
            if (onGrid && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                           key->key() == Qt::Key_Escape))
                return true;
            return false;
        }
        if (key->isAutoRepeat())
            return false;
        KeyUp(key->key(), onGrid);
        return onGrid && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                          key->key() == Qt::Key_Escape);
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == BirthdayGrid->horizontalHeader()->viewport()) {
            RequestHelp(kHeaderHelp);
            return true;
        }
        if (watched == BirthdayGrid->viewport()) {
            const QModelIndex index = BirthdayGrid->indexAt(pos);
            if (index.isValid() && index.column() == kNameCol)
                RequestHelp(kNameHelp);
            else if (index.isValid() && index.column() == kDateCol)
                RequestHelp(kDateHelp);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditForm::KeyDown()
{
    if (!undoText_.empty())
        return;
    undoColumn_ = CurrentColumn();
    undoRow_ = CurrentRow();
    undoText_ = editing_.Entries().Cell(static_cast<std::size_t>(undoColumn_), undoRow_);
}

void TEditForm::KeyUp(int key, bool noEditorOpen)
{
    if (key == Qt::Key_Escape) {
        if (!undoText_.empty())
            model_->SetCell(static_cast<std::size_t>(undoColumn_), undoRow_, undoText_);
        undoText_.clear();
    }
    if (!noEditorOpen)
        return;
    if (key == Qt::Key_Delete)
        SpeedDeleteClick();
    else if (key == Qt::Key_Insert)
        SpeedAddClick();
}

void TEditForm::RequestHelp(int context)
{
    emit helpRequested(context);
    ShowHelpTopic(context);
}

void TEditForm::SpeedImportClick()
{
    const std::string& code = editing_.Settings().LanguageCode;
    const QString contactsAndBirthdays = QString::fromStdString(
        EnNl(code, "Contacts and birthday files (*.vcf *.vcard *birthdays)",
             "Contacten en verjaardagsbestanden (*.vcf *.vcard *birthdays)"));
    // A folder of .vcf files (as a sync tool or an export keeps an address book) is chosen by
    // its own entry in the file type list: the dialog then picks folders, showing their
    // contacts.
    const QString contactFolder = QString::fromStdString(
        EnNl(code, "A folder of contacts (*.vcf)", "Een map met contacten (*.vcf)"));
    const QString allFiles =
        QString::fromStdString(EnNl(code, "All files (*)", "Alle bestanden (*)"));
    const QStringList types{contactsAndBirthdays, contactFolder, allFiles};
    // Where the last import was taken from, in the same mode: an import is mostly a sync
    // repeated from the same place.
    const ImportPlace place = ReadImportPlace(store_, HomeFolder());
    QFileDialog dialog(
        this, QString::fromStdString(EnNl(code, "Import birthdays", "Verjaardagen importeren")),
        QString::fromStdString(place.folder));
    dialog.setNameFilters(types);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    // Desktop dialogs cannot switch between files and folders while shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* typeList = dialog.findChild<QWidget*>(QStringLiteral("fileTypeCombo"));
    // The usual birthday file, ~/.birthdays, is hidden: it is offered at once, and hidden files
    // are listed while the filter naming birthday files is chosen.
    const auto filterChosen = [&dialog, &types, typeList, contactsAndBirthdays,
                               contactFolder](const QString& filter) {
        const QDir::Filters shown = dialog.filter();
        dialog.setFilter(filter == contactsAndBirthdays ? shown | QDir::Hidden
                                                        : shown & ~QDir::Hidden);
        const bool folders = filter == contactFolder;
        if (folders == (dialog.fileMode() == QFileDialog::Directory))
            return;
        const bool typeListFocused = typeList != nullptr && dialog.focusWidget() == typeList;
        dialog.setFileMode(folders ? QFileDialog::Directory : QFileDialog::ExistingFile);
        // Folder mode makes the type list a single "Directories" entry (and passes the focus
        // on while it does): the types stay, so that the user can go back to files, and the
        // focus stays where the user chose.
        dialog.setNameFilters(types);
        dialog.selectNameFilter(filter);
        if (typeListFocused)
            typeList->setFocus(Qt::OtherFocusReason);
    };
    const QString firstType = place.folderMode ? contactFolder : contactsAndBirthdays;
    dialog.selectNameFilter(firstType);
    filterChosen(firstType);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, filterChosen);
    if (!place.selected.empty())
        dialog.selectFile(QString::fromStdString(place.selected));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string chosen = dialog.selectedFiles().constFirst().toStdString();
    std::string error; // where the dialog opens is not worth a message
    StoreImportPlace(store_, chosen, dialog.fileMode() == QFileDialog::Directory, error);
    ImportFromFile(chosen);
}

void TEditForm::ImportFromFile(const std::string& path)
{
    Import([&path](ListEditing& list, ImportConversation& conversation, int today) {
        return ImportBirthdays(list, conversation, today, path);
    });
}

void TEditForm::ImportFromAddressBookClick()
{
    const std::string& code = editing_.Settings().LanguageCode;
    QtUserDialogs dialogs(*this, [this] { return editing_.Settings().LanguageCode; });
    // The address-book services may take a moment to start.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> vcards;
    std::string error;
    const bool read = ReadDesktopAddressBook(vcards, error);
    QGuiApplication::restoreOverrideCursor();
    if (!read) {
        dialogs.ShowError(AddressBookUnreadableText(code, error), windowTitle().toStdString());
        return;
    }
    const ImportSource source = AddressBookSource(std::move(vcards), error, code);
    Import([&source](ListEditing& list, ImportConversation& conversation, int today) {
        return ImportFromSource(list, conversation, today, source);
    });
}

void TEditForm::Import(const std::function<bool(ListEditing&, ImportConversation&, int)>& run)
{
    // The editor's dialogs, and its grid around the change of the rows.
    class EditorImport : public ImportInDialogs {
    public:
        EditorImport(TEditForm& form, UserDialogs& dialogs)
            : ImportInDialogs(dialogs, form.editing_.Settings().LanguageCode,
                              form.windowTitle().toStdString()),
              form_(form)
        {
        }
        void RowsChanging() override
        {
            form_.BirthdayGrid->setFocus(); // commits an open cell editor before rows are added
            form_.model_->BeginExternalChange();
        }
        void RowsChanged() override
        {
            form_.model_->EndExternalChange();
            form_.SortList();
        }

    private:
        TEditForm& form_;
    };
    QtUserDialogs dialogs(*this, [this] { return editing_.Settings().LanguageCode; });
    EditorImport conversation(*this, dialogs);
    const QDate today = QDate::currentDate();
    run(editing_, conversation, DayNumberFromCivil(today.year(), today.month(), today.day()));
}

void TEditForm::ShowError(const std::string& message)
{
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(message));
}

bool TEditForm::StoreGeometry(std::string& error) const
{
    // What a small screen made of the window is not stored: only what the user did.
    const QPoint place = PlaceToStore(*this);
    // Where the window system does not tell a window's place, the stored one stays.
    EditorLayout layout;
    layout.top = place.y();
    layout.left = place.x();
    layout.height = SizeToStore(*this).height();
    for (int col = 0; col < 3; ++col)
        layout.columnWidths[static_cast<std::size_t>(col)] = BirthdayGrid->columnWidth(col);
    return StoreEditorLayout(store_, layout, WindowPositionsKnown(), error);
}

} // namespace natalium
