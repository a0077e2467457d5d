/*
 * Presents the birthday list held by a ListEditing as a Qt table model. The list's row 0 holds the
 * column titles, which headerData serves, so list row n is model row n minus one; IndexOf and
 * rowCount both apply that shift. Edits go through SetCell, InsertEmptyRow and DeleteRow, which
 * change the list between the begin and end notifications Qt views need. Tool tips are built from
 * the language code fetched on each call, so a change of language shows at the next hover.
 */
#include "gui/editing/BirthdayTableModel.h"

#include "core/support/Language.h"

namespace natalium {

namespace {

// Model columns and list columns carry the same numbers; only rows are shifted.
std::size_t Col(const QModelIndex& index)
{
    return static_cast<std::size_t>(index.column());
}
std::size_t Row(const QModelIndex& index)
{
    return static_cast<std::size_t>(BirthdayTableModel::ListRow(index));
}

// Gives the header tool tip for the three shown columns in the current language; any other section
// gets an empty string, which headerData turns into no tip at all.
QString HeaderHint(const std::string& code, int section)
{
    switch (section) {
    case kNameColumn:
        return QString::fromStdString(EnNl(code, "Sort by Name\nRight Click for Help",
                                           "Sorteer op Naam\nRechtsklik voor Help"));
    case kDateColumn:
        return QString::fromStdString(EnNl(code, "Sort by Date\nRight Click for Help",
                                           "Sorteer op Datum\nRechtsklik voor Help"));
    case kAgeColumn:
        return QString::fromStdString(EnNl(code, "Sort by Age\nRight Click for Help",
                                           "Sorteer op Leetijd\nRechtsklik voor Help"));
    default:
        return {};
    }
}

// The columns the user sees: name, date and age. The list's other columns are its own
// bookkeeping (a day offset, a sort key), which a screen reader has no business reading out.
constexpr int kShownColumns = static_cast<int>(kAgeColumn) + 1;

QString DateCellHint(const std::string& code)
{
    return QString::fromStdString(EnNl(code, "Doubleclick, F4 or Alt+Down for Calendar",
                                       "Dubbelklik, F4 of Alt+Omlaag voor Kalender"));
}

} // namespace

BirthdayTableModel::BirthdayTableModel(ListEditing& editing,
                                       std::function<std::string()> languageCode, QObject* parent)
    : QAbstractTableModel(parent), editing_(editing), languageCode_(std::move(languageCode))
{
}

// List row 0 is the header row and has no cell in the model. For example, list row 3 maps to model
// row 2.
QModelIndex BirthdayTableModel::IndexOf(std::size_t column, std::size_t listRow) const
{
    if (listRow == 0)
        return {};
    return index(static_cast<int>(listRow) - 1, static_cast<int>(column));
}

int BirthdayTableModel::rowCount(const QModelIndex& parent) const
{
    // The count is one less than the list's rows, for the header: a list with a header and two
    // entries gives two model rows.
    return parent.isValid() ? 0 : static_cast<int>(editing_.Entries().RowCount()) - 1;
}

int BirthdayTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kShownColumns;
}

QVariant BirthdayTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and edit return the same text, so an editor opens on exactly what the cell shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(editing_.Entries().Cell(Col(index), Row(index)));
    if (role == Qt::TextAlignmentRole && Col(index) == kAgeColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // The editor's hint names only the double click; the keys are told where the date is.
    if (role == Qt::ToolTipRole && Col(index) == kDateColumn)
        return DateCellHint(languageCode_());
    return {};
}

QVariant BirthdayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal titles of the shown columns have data; rows get no header text.
    if (orientation != Qt::Horizontal || section < 0 || section >= kShownColumns)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(
            editing_.Entries().Cell(static_cast<std::size_t>(section), 0));
    if (role == Qt::ToolTipRole) {
        const QString hint = HeaderHint(languageCode_(), section);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

Qt::ItemFlags BirthdayTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The age column stays read-only; only name and date can be edited.
    if (Col(index) == kNameColumn || Col(index) == kDateColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool BirthdayTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The check against flags also stops a direct call from writing the age column.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    SetCell(Col(index), Row(index), value.toString().toStdString());
    // A name typed into the last row may call for a new empty row after it; a date edit never adds
    // one.
    if (Col(index) == kNameColumn)
        EnsureEmptyLastRow();
    return true;
}

void BirthdayTableModel::SetCell(std::size_t column, std::size_t listRow, const std::string& text)
{
    // The header row and out-of-range rows or columns are ignored, with no change and no signal.
    if (listRow == 0 || listRow >= editing_.Entries().RowCount() || column >= kEntryColumnCount)
        return;
    editing_.SetCell(column, listRow, text);
    // Columns past the shown ones change in the list but have no model index, so views are told
    // nothing.
    if (static_cast<int>(column) >= kShownColumns)
        return;
    const QModelIndex changed = IndexOf(column, listRow);
    emit dataChanged(changed, changed);
}

void BirthdayTableModel::InsertEmptyRow(std::size_t listRow)
{
    if (listRow == 0 || listRow >= editing_.Entries().RowCount())
        return;
    const int at = static_cast<int>(listRow) - 1;
    // The new row is announced at model row listRow minus one, the position being inserted at.
    beginInsertRows({}, at, at);
    editing_.InsertRow(listRow);
    endInsertRows();
}

void BirthdayTableModel::DeleteRow(std::size_t listRow)
{
    if (listRow == 0 || listRow >= editing_.Entries().RowCount())
        return;
    if (editing_.Entries().RowCount() == 2) {
        // The only row stays, emptied: the list never loses its entry row.
        beginResetModel();
        editing_.RemoveRow(listRow);
        endResetModel();
        return;
    }
    const int at = static_cast<int>(listRow) - 1;
    beginRemoveRows({}, at, at);
    editing_.RemoveRow(listRow);
    endRemoveRows();
}

void BirthdayTableModel::EnsureEmptyLastRow()
{
    // Ask the list's own rule on a one-row copy first: the views must hear of a new row before
    // it exists.
    EntryList probe;
    // Only the name of the current last row is copied, as row 1 of the probe.
    probe.SetCell(kNameColumn, 1,
                  editing_.Entries().Cell(kNameColumn, editing_.Entries().RowCount() - 1));
    probe.EnsureEmptyLastRow();
    // Two rows, the header and that one, mean the rule adds nothing, so views hear nothing.
    if (probe.RowCount() == 2)
        return;
    // The new row goes at the end, so its model row equals the current count.
    const int at = rowCount();
    beginInsertRows({}, at, at);
    editing_.EnsureEmptyLastRow();
    endInsertRows();
}

void BirthdayTableModel::Reload()
{
    // Nothing changes between the two calls; views drop what they hold and read rows, titles and
    // cells again from the list as it stands.
    beginResetModel();
    endResetModel();
}

} // namespace natalium
