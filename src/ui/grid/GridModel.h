#pragma once
// The table model of a DataGrid over the data source's record set. Rows are
// read on demand (canFetchMore / fetchMore) by a clone of the set, so a view
// of many rows shows its first ones at once; each row is addressed by its
// bookmark. The row being edited is read from the set's edit buffer.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QVector>
#include <memory>

namespace dao {
class Recordset;
}

namespace ov {

class DataGrid;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(DataGrid* grid);
    ~GridModel() override;

    // Rows read first (a few screens), and per later fetch.
    static constexpr int kFirstBatch = 64;
    static constexpr int kFetchBatch = 200;

    // Starts over on the set (null for no rows).
    void reset(dao::Recordset* recordset);
    // Columns were added, removed or re-bound to other fields.
    void columnsReset();
    void columnChanged(int column);
    void rowChanged(int row);
    void allRowsChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // Reads every remaining row.
    void fetchAll();
    // Reads rows until row exists (or the set ends); true when it does.
    bool fetchTo(int row);
    bool allFetched() const { return m_atEnd; }

    QByteArray bookmarkAt(int row) const;
    // -1 for a bookmark of no row shown.
    int rowOf(const QByteArray& bookmark) const;

    // A field of a row by name (the edit buffer for the row being edited).
    QVariant fieldValue(int row, const QString& field) const;
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    // The engine type of a column's field (dao::dbText when unknown).
    int fieldType(int column) const;

    // The row whose edit is pending in the main set, -1 when none.
    int editRow() const { return m_editRow; }
    void setEditRow(int row);
    dao::Recordset* recordset() const { return m_main; }

private:
    // Reads up to count rows after the last one read; their bookmarks.
    QVector<QByteArray> readRows(int count);
    void resolveFields();
    QVariant readField(int row, int fieldIndex) const;

    DataGrid* m_grid;
    dao::Recordset* m_main = nullptr;
    std::unique_ptr<dao::Recordset> m_reader;
    QVector<QByteArray> m_bookmarks;
    QHash<QByteArray, int> m_rowOf;
    QVector<int> m_fieldIndex; // per column, -1 for an unknown field
    bool m_atEnd = true;
    int m_editRow = -1;
};

} // namespace ov
