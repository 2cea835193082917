/*
 * Serves a DataGrid's rows from two record sets: m_main, the caller's, gives the values of the row
 * being edited, and m_reader, a clone with its own position, gives those of the other rows.
 * reset() makes the clone and reads a first batch; fetchMore() goes on from the last bookmark
 * through readRows(). m_bookmarks and m_rowOf map rows to bookmarks and back, and must grow
 * together. data() gets its values through readField(), which chooses the set, using the field
 * numbers resolveFields() worked out for the columns.
 */
#include "ui/grid/GridModel.h"

#include "ui/grid/CellFormat.h"
#include "ui/grid/DataGrid.h"
#include "engine/Constants.h"
#include "engine/Recordset.h"
#include "base/Err.h"

#include <QApplication>
#include <QPalette>

namespace ov {

GridModel::GridModel(DataGrid* grid) : QAbstractTableModel(grid), m_grid(grid) { }

// Defined here because the header only forward-declares dao::Recordset, and the unique_ptr needs
// the full type to delete the clone.
GridModel::~GridModel() = default;

void GridModel::reset(dao::Recordset* recordset)
{
    beginResetModel();
    m_main = recordset;
    m_reader.reset();
    m_bookmarks.clear();
    m_rowOf.clear();
    m_editRow = -1;
    // With no set, or a closed one, this stands: nothing more can be fetched and fetchAll()
    // returns at once.
    m_atEnd = true;
    if (m_main && m_main->isOpen()) {
        m_reader = m_main->Clone();
        m_atEnd = !m_reader || m_reader->EOF_();
    }
    // Must come after the clone is made, since field names are looked up in it; without a reader
    // every column gets -1.
    resolveFields();
    // The first rows at once, so the view has something to paint.
    for (const QByteArray& bm : readRows(kFirstBatch)) {
        m_rowOf.insert(bm, int(m_bookmarks.size()));
        m_bookmarks.append(bm);
    }
    endResetModel();
}

void GridModel::resolveFields()
{
    m_fieldIndex.clear();
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        int index = -1;
        if (m_reader)
            index = m_reader->Fields().indexOf(m_grid->column(c).dataField());
        m_fieldIndex.append(index);
    }
}

void GridModel::columnsReset()
{
    // A full reset, as the number of columns may differ. The rows read so far and the edit row are
    // kept.
    beginResetModel();
    resolveFields();
    endResetModel();
}

void GridModel::columnChanged(int column)
{
    // A column past the resolved ones was added since, so everything is worked out again. A known
    // column keeps its field number here; binding it to another field takes columnsReset().
    if (column >= m_fieldIndex.size()) {
        columnsReset();
        return;
    }
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!m_bookmarks.isEmpty())
        emit dataChanged(index(0, column), index(int(m_bookmarks.size()) - 1, column));
}

void GridModel::rowChanged(int row)
{
    // Takes -1 quietly, which setEditRow() relies on when there was or will be no edit.
    if (row < 0 || row >= m_bookmarks.size() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void GridModel::allRowsChanged()
{
    if (m_bookmarks.isEmpty() || columnCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(int(m_bookmarks.size()) - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_bookmarks.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->columnCount();
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    // Read first, then announce, so the view sees a consistent model.
    const QVector<QByteArray> added = readRows(kFetchBatch);
    // An empty batch means that readRows() has reached the end and set m_atEnd, so the view stops
    // asking.
    if (added.isEmpty())
        return;
    const int first = int(m_bookmarks.size());
    // The last row is inclusive: 64 rows held and 200 read announce rows 64 to 263.
    beginInsertRows(QModelIndex(), first, first + int(added.size()) - 1);
    for (const QByteArray& bm : added) {
        // The size before the append is the new row's number, so the insert has to come first.
        m_rowOf.insert(bm, int(m_bookmarks.size()));
        m_bookmarks.append(bm);
    }
    endInsertRows();
}

QVector<QByteArray> GridModel::readRows(int count)
{
    QVector<QByteArray> rows;
    if (!m_reader || m_atEnd)
        return rows;
    // Running off the end is no error of the caller's.
    const dao::ErrObject errorBefore = dao::Err();
    // readField() moves the reader about, so its position means nothing here: reading goes back to
    // the last known bookmark and steps on from it.
    bool more = m_bookmarks.isEmpty() ? m_reader->MoveFirst()
                                      : (m_reader->setBookmark(m_bookmarks.last()) && m_reader->MoveNext());
    while (more && !m_reader->EOF_() && rows.size() < count) {
        rows.append(m_reader->Bookmark());
        // No step is taken past the last row wanted. A set of exactly 64 rows therefore fills the
        // first batch without m_atEnd being set; the next fetch finds nothing and sets it.
        if (rows.size() < count)
            more = m_reader->MoveNext();
    }
    // A failed move ends the reading just as the end of the set does.
    if (!more || m_reader->EOF_())
        m_atEnd = true;
    dao::Err() = errorBefore;
    return rows;
}

void GridModel::fetchAll()
{
    // Each call either adds rows or sets m_atEnd, so the loop ends.
    while (!m_atEnd)
        fetchMore();
}

bool GridModel::fetchTo(int row)
{
    // Reads whole batches: asking for row 100 with 64 held reads up to 200 more. A negative row
    // reads nothing and gives false.
    while (row >= m_bookmarks.size() && !m_atEnd)
        fetchMore();
    return row >= 0 && row < m_bookmarks.size();
}

QByteArray GridModel::bookmarkAt(int row) const
{
    if (row < 0 || row >= m_bookmarks.size())
        return {};
    return m_bookmarks.at(row);
}

int GridModel::rowOf(const QByteArray& bookmark) const
{
    // Knows just the rows read so far; a bookmark further on in the set gives -1 until its row is
    // fetched.
    return m_rowOf.value(bookmark, -1);
}

QVariant GridModel::readField(int row, int fieldIndex) const
{
    if (fieldIndex < 0 || row < 0 || row >= m_bookmarks.size())
        return {};
    // The main set isn't moved here, so it must stay on the edited row while m_editRow names it.
    // The field number was found in the clone and serves for both sets.
    if (row == m_editRow && m_main && m_main->isOpen())
        return m_main->Fields(fieldIndex).Value();
    if (!m_reader || !m_reader->setBookmark(m_bookmarks.at(row)))
        return {};
    return m_reader->Fields(fieldIndex).Value();
}

QVariant GridModel::fieldValue(int row, const QString& field) const
{
    if (!m_reader)
        return {};
    return readField(row, m_reader->Fields().indexOf(field));
}

QVariant GridModel::cellValue(int row, int column) const
{
    if (column < 0 || column >= m_fieldIndex.size())
        return {};
    return readField(row, m_fieldIndex.at(column));
}

QString GridModel::cellText(int row, int column) const
{
    const QVariant value = cellValue(row, column);
    // The column must be one the grid has. A value without an entry in the translation table falls
    // through to the number format.
    const GridColumn& col = m_grid->column(column);
    const ValueItems& items = col.valueItems();
    if (items.translate) {
        if (const ValueItem* item = items.findValue(value))
            return item->text;
    }
    return formatCellValue(value, col.numberFormat());
}

int GridModel::fieldType(int column) const
{
    if (!m_reader || column < 0 || column >= m_fieldIndex.size() || m_fieldIndex.at(column) < 0)
        return dao::dbText;
    return m_reader->Fields(m_fieldIndex.at(column)).Type();
}

void GridModel::setEditRow(int row)
{
    const int old = m_editRow;
    // Set before the signals, so that views asking again at once see the new state. Both rows are
    // announced, because the pencil and the source of the values change on each.
    m_editRow = row;
    rowChanged(old);
    rowChanged(row);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_bookmarks.size() || index.column() >= m_grid->columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    const GridColumn& col = m_grid->column(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        if (role == Qt::ToolTipRole && !col.wrapText())
            return {};
        return cellText(row, column);
    case Qt::DecorationRole:
        if (col.valueItems().translate) {
            // An entry without a picture gives an invalid value, so no decoration is offered for
            // the cell.
            if (const ValueItem* item = col.valueItems().findValue(cellValue(row, column)))
                return item->picture.isNull() ? QVariant() : QVariant(item->picture);
        }
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(col.alignment());
    case Qt::BackgroundRole:
        // The Active colours are used whatever has the focus, so a selected row looks the same
        // when the focus leaves. GridDelegate clears the style's own selected state and leaves the
        // highlight to these two roles.
        if (m_grid->isRowSelected(row))
            return m_grid->palette().brush(QPalette::Active, QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (m_grid->isRowSelected(row))
            return m_grid->palette().brush(QPalette::Active, QPalette::HighlightedText);
        return {};
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_grid->columnCount())
            return {};
        const GridColumn& col = m_grid->column(section);
        if (role == Qt::DisplayRole)
            return col.caption();
        if (role == Qt::FontRole)
            return col.headFont();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    // Record selectors: a pencil on the row being edited, an arrow on the
    // current one.
    if (role == Qt::DisplayRole) {
        // Tested before the current row, so a row that is both shows the pencil.
        if (section == m_editRow)
            return QStringLiteral("\u270E");
        if (section == m_grid->row())
            return QStringLiteral("\u25B6");
        return QString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // All of these must hold: the grid allows updates, the column isn't locked and the main set
    // can be updated. GridView::edit() opens no new editor on a cell without this flag.
    if (m_grid->allowUpdates() && index.column() < m_grid->columnCount() && !m_grid->column(index.column()).locked()
        && m_main && m_main->Updatable())
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace ov
