#pragma once
// The data-bound grid: the rows of a DataSource's record set in a table
// view, with the columns added in order, a caption line above, the selection
// as a list of bookmarks (chosen with the row headers: Ctrl adds a row,
// Shift takes the range from the first selected row) and the events of a
// record list: edits can be refused before they begin and before they are
// stored; a changed row is written when the current row changes, when the
// grid loses the focus, or by updateRow().
//
// Keys: Shift+Space selects the current row alone, Ctrl+Space adds or
// removes it, Shift+Up/Down move and select from the first selected row (or
// the row left) to the new one, Ctrl+A selects every row; each is a
// selection change its event may refuse, as a row-header click is. Space
// never opens an editor; typing and F2 do, where edits
// are allowed. Ctrl+Tab and Ctrl+Shift+Tab (shortcuts of the grid, so that
// no window switching takes them first) go to the next or previous
// control of the window. With edits allowed, Tab and Shift+Tab move from
// cell to cell across the rows and leave the grid past its last or first
// cell; without, they leave it at once. From an editor, Tab opens the next
// cell's editor only where that is a plain text line (no drop-down, no cell
// button, no date).
//
// Positions handed to and by the mouse events and the geometry queries are
// in the grid's own coordinates (this widget). Rows count from 0 over the
// whole set; columns from 0 in the order added.

#include "ui/grid/GridColumn.h"

#include <QByteArray>
#include <QFrame>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QTableView;

namespace ov {

class DataSource;
class GridDelegate;
class GridModel;
class GridView;

class DataGrid : public QFrame {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- Binding -------------------------------------------------------------
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    // Reads the rows again (the data source's refresh does this itself).
    void rebind();

    // --- Columns -------------------------------------------------------------
    void clearColumns();
    GridColumn& addColumn(const QString& caption, const QString& dataField);
    int columnCount() const { return int(m_columns.size()); }
    GridColumn& column(int index) { return *m_columns.at(size_t(index)); }
    const GridColumn& column(int index) const { return *m_columns.at(size_t(index)); }
    // Index of the column with that caption, -1 when none.
    int columnIndex(const QString& caption) const;
    // The font of every heading without a font of its own.
    QFont headFont() const;
    void setHeadFont(const QFont& font);
    // Scrolls back to the first column.
    void scrollToFirstColumn();

    // --- Rows and values -----------------------------------------------------
    // Rows read so far; all after fetchAllRows().
    int rowCount() const;
    void fetchAllRows();
    // Reads rows until row exists; false when the set has fewer rows.
    bool ensureRow(int row);
    QByteArray rowBookmarkAt(int row) const;
    int rowOfBookmark(const QByteArray& bookmark) const;
    // A field of a row, by name; the pending value for the row being edited.
    QVariant fieldValue(int row, const QString& field) const;
    QVariant fieldValue(const QByteArray& bookmark, const QString& field) const;
    // The text a cell shows.
    QString cellText(int row, int column) const;

    // --- Selection -----------------------------------------------------------
    const QList<QByteArray>& selBookmarks() const { return m_selection; }
    int selCount() const { return int(m_selection.size()); }
    QByteArray selBookmark(int index) const { return m_selection.value(index); }
    void addSelBookmark(const QByteArray& bookmark);
    void removeSelBookmark(int index);
    void clearSelection();
    bool isRowSelected(int row) const;
    // The selected rows' values of a field, in selection order.
    QVariantList selectedValues(const QString& field) const;

    // --- Geometry ------------------------------------------------------------
    int row() const; // current row, -1 when none
    int col() const; // current column, -1 when none
    QByteArray bookmark() const; // of the current row
    bool setCurrentCell(int row, int column);
    bool setRow(int row);
    // Makes column current; during a before-update event the move waits
    // until the event is over.
    void setCol(int column);
    int firstRow() const; // first visible row
    void setFirstRow(int row);
    int visibleRows() const; // rows fully or partly shown
    int fullyVisibleRows() const;
    int rowHeight() const; // pixels
    void setRowHeight(int pixels);
    double rowHeightTwips() const;
    int rowContaining(int y) const; // -1 when none
    int colContaining(int x) const; // -1 when none
    int rowTop(int row) const; // -1 when the row is not shown
    QByteArray visibleRowBookmark(int visibleRow) const;
    // Height of the column headings, and whether a point lies on them.
    int headingTop() const;
    int headingHeight() const;
    bool isOverHeading(const QPoint& pos) const;

    // --- State ---------------------------------------------------------------
    // The current cell's text; while it is edited, the text being typed.
    QString text() const;
    // A row has been changed but not written.
    bool dataChanged() const;
    bool allowUpdates() const { return m_allowUpdates; }
    void setAllowUpdates(bool allow);
    // 1 dotted cell border, 2 solid cell border, 3 highlighted cell,
    // 4 highlighted row, 5 highlighted row with a raised cell, 6 solid
    // cell border with typing going straight into the cell.
    int marqueeStyle() const { return m_marqueeStyle; }
    void setMarqueeStyle(int style);
    QString caption() const;
    void setCaption(const QString& caption);
    // What assistive technology calls the grid while its caption line is
    // blank; the caption names it otherwise. "Items" until set.
    QString listName() const { return m_listName; }
    void setListName(const QString& name);

    // Writes the pending row; false when it was refused or failed.
    bool updateRow();
    // Drops the pending row.
    void cancelRow();
    // Ends an open cell edit, storing it; false when it was refused.
    bool commitEdit();
    bool isEditing() const;
    // Sets a field of the current row in the pending edit (beginning one).
    bool setFieldValue(const QString& field, const QVariant& value);
    // Stores an open edit and moves to the next cell (the next row's first
    // cell after the last column).
    void moveToNextCell();

    QTableView* view() const;

    // --- Internal: called by the view, the delegate and the columns ---------
    void columnChanged(int index);
    void columnFieldChanged(int index);
    void applyColumnVisible(int index, bool visible);
    bool isColumnShown(int index) const;
    void applyColumnWidth(int index);
    double columnWidthTwips(int index) const;
    bool mayEditCell(int row, int column);
    bool storeCellText(int row, int column, const QString& text);
    bool cellMoveRequested() const { return m_pendingCol >= 0; }
    // The before-update event of an edit runs (its handler may ask a
    // question, which takes the focus from the editor).
    bool inUpdateEvent() const { return m_inUpdateEvent; }
    void editorClosed();
    void currentCellChanged(const QModelIndex& previous, const QModelIndex& current);
    bool viewKeyPress(QKeyEvent* event);
    void viewKeyRelease(QKeyEvent* event);
    void viewMouse(QMouseEvent* event);
    void viewFocusOut();
    void viewLeft();
    void clickCellButton(int column);
    // Tab or Shift+Tab closed an editor (its text stored): on to the next
    // cell, or out of the grid past its ends.
    void tabFromEditor(bool forward);

signals:
    void beforeColEdit(int column, bool* cancel);
    void beforeColUpdate(int column, const QVariant& oldValue, bool* cancel);
    void afterColUpdate(int column);
    void buttonClick(int column);
    void headClick(int column);
    void rowColChange(int lastRow, int lastColumn);
    void selChange(bool* cancel);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void dblClick();
    // Before the grid acts on a key; *discard drops the key.
    void keyDown(QKeyEvent* event, bool* discard);
    void keyUp(QKeyEvent* event);
    // The user dragged (or double-clicked) the edge of a heading; columns
    // moved or sized by the program or by the header itself raise nothing.
    void colResize(int column, bool* cancel);
    void rowResize(bool* cancel);
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sourceRefreshed();
    void rowHeaderPressed(int row);
    void applySelection(const QList<QByteArray>& selection);
    void mirrorSelection();
    // Raises the selection event and applies the selection unless refused.
    void changeSelection(const QList<QByteArray>& selection);
    // Bookmarks of the rows from one row to another, both included, walked
    // from the first.
    QList<QByteArray> rowRange(int from, int to) const;
    bool selectionKey(QKeyEvent* event);
    bool tabKey(QKeyEvent* event);
    // Makes the next (previous) shown cell current, across the rows; false
    // past the last (first) cell.
    bool tabToCell(bool forward, bool openEditor);
    bool opensOnArrival(int column) const;
    // Stores an open edit and gives the focus to the neighbouring control.
    void leaveGrid(bool forward);
    void updateAccessibleName();
    void headerResized(int section, int oldSize, int newSize);
    void rowResized(int section, int oldSize, int newSize);
    void moveToPendingCell();
    void resetColumns();
    bool beginRowEdit(int row);
    struct ColumnLayout {
        bool hidden;
        int width;
    };
    QVector<ColumnLayout> captureLayout() const;
    void restoreLayout(const QVector<ColumnLayout>& layout);

    DataSource* m_source = nullptr;
    QLabel* m_caption;
    GridView* m_view;
    GridModel* m_model;
    GridDelegate* m_delegate;
    std::vector<std::unique_ptr<GridColumn>> m_columns;
    QList<QByteArray> m_selection;
    QSet<QByteArray> m_selected;
    bool m_allowUpdates = false;
    int m_marqueeStyle = 6;
    QString m_listName;
    std::optional<QFont> m_headFont;
    QString m_editText;
    bool m_inUpdateEvent = false;
    int m_pendingCol = -1;
    bool m_applyingLayout = false;
    bool m_userSizing = false; // a mouse button is down on the headings
    const QObject* m_headingsArea = nullptr; // compared only, never called
    Qt::KeyboardModifiers m_pressModifiers; // of the last press on a row header
    int m_lastRow = -1;
    int m_lastCol = -1;
};

} // namespace ov
