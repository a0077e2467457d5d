#pragma once
// The birthday list as the editor's grid shows it: a view on the shared EntryList, never a
// copy. Model row r is list row r + 1 (the list's heading row 0 gives the column headers), so
// the last model row is the list's empty entry row. Every change goes through the list and is
// announced to the views.
#include "core/editing/ListEditing.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>

namespace natalium {

class BirthdayTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `languageCode` chooses the hints of the column headers each time they are shown.
    BirthdayTableModel(ListEditing& editing, std::function<std::string()> languageCode,
                       QObject* parent = nullptr);

    const EntryList& Entries() const { return editing_.Entries(); }

    static int ListRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex IndexOf(std::size_t column, std::size_t listRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the text into the list; a name typed into the empty last row adds a new empty row
    // at once, so the name is never left outside the entries.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Sets one cell by list position (the Escape undo and the calendar use it).
    void SetCell(std::size_t column, std::size_t listRow, const std::string& text);

    // An empty row at list row `listRow`; everybody from there on moves down one.
    void InsertEmptyRow(std::size_t listRow);
    // Removes list row `listRow` (never the heading); the list keeps its empty last row or
    // gets it back at the next cell selection.
    void DeleteRow(std::size_t listRow);
    // Appends an empty row when the last row holds a name.
    void EnsureEmptyLastRow();

    // The list was changed outside the model (read, sorted, refreshed): views start afresh.
    void BeginExternalChange() { beginResetModel(); }
    void EndExternalChange() { endResetModel(); }
    void Reload();

private:
    ListEditing& editing_;
    std::function<std::string()> languageCode_;
};

} // namespace natalium
