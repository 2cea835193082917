/*
 * Shows a DataSource's recordset as a table and turns the user's keys, clicks and typed text into
 * moves, selections and record edits. The frame holds a caption, a GridView and a GridModel; the
 * view reports its events to the grid, which raises its signals and may let handlers cancel before
 * it acts. Typed text goes through storeCellText into one record edit, which updateRow writes when
 * the current row changes or the focus leaves. Selected rows are kept as bookmarks rather than row
 * numbers, and the view's own selection is a copy of them. Flags mark the times when the grid
 * itself changes the layout or a handler is running, so that the signals this causes are not taken
 * for the user's actions.
 */
#include "ui/grid/DataGrid.h"

#include "ui/grid/CellFormat.h"
#include "ui/grid/DataSource.h"
#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridView.h"
#include "engine/Constants.h"
#include "engine/Recordset.h"
#include "common/ScreenUnits.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace ov {

DataGrid::DataGrid(QWidget* parent) : QFrame(parent), m_listName(QStringLiteral("Items"))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    // The caption line: a title strip above the headings.
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Mid);
    m_caption->setForegroundRole(QPalette::BrightText);
    m_caption->setContentsMargins(4, 3, 4, 3);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->hide();
    layout->addWidget(m_caption);

    m_view = new GridView(this);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_model = new GridModel(this);
    m_view->setModel(m_model);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    layout->addWidget(m_view);
    // Focus given to the frame goes on to the view, which handles the keys.
    setFocusProxy(m_view);
    // Reads the caption label and writes to the view, so both must exist by now.
    updateAccessibleName();
    // Ctrl+Tab and Ctrl+Shift+Tab are shortcuts of the grid rather than
    // keys of the view: as keys they would first reach a multiple-document
    // area, which takes them for switching its windows.
    for (const bool forward : {true, false}) {
        auto* leave = new QShortcut(
            forward ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
        // The shortcut must also work while the focus is in the view or an open cell editor, which
        // are children of the grid.
        leave->setContext(Qt::WidgetWithChildrenShortcut);
        connect(leave, &QShortcut::activated, this, [this, forward] { leaveGrid(forward); });
    }

    QHeaderView* heads = m_view->horizontalHeader();
    QHeaderView* selectors = m_view->verticalHeader();
    // Headings and row headers are the grid's own: a heading click neither
    // moves the current cell nor selects, and the rows select by bookmark.
    for (QHeaderView* header : {heads, selectors}) {
        disconnect(header, &QHeaderView::sectionPressed, m_view, nullptr);
        disconnect(header, &QHeaderView::sectionEntered, m_view, nullptr);
    }
    heads->setSectionsClickable(true);
    heads->setHighlightSections(false);
    heads->setSortIndicatorShown(false);
    // The last shown column fills the rest of the window. Its width on screen is therefore not its
    // own, which captureLayout and headerResized both allow for.
    heads->setStretchLastSection(true);
    heads->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse events of a header arrive at its viewport, so the filter sits there. It tells a user's
    // drag from a resize made by code, and with tracking on it also passes on moves made with no
    // button down.
    heads->viewport()->installEventFilter(this);
    heads->viewport()->setMouseTracking(true);
    m_headingsArea = heads->viewport();
    connect(heads, &QHeaderView::sectionClicked, this, [this](int section) { emit headClick(section); });
    connect(heads, &QHeaderView::sectionResized, this, &DataGrid::headerResized);

    selectors->setSectionResizeMode(QHeaderView::Interactive);
    selectors->setMinimumSectionSize(8);
    selectors->setDefaultSectionSize(fontMetrics().height() + 8);
    selectors->setFixedWidth(22);
    selectors->setHighlightSections(false);
    // The filter sees the press before the header does, so the modifier keys are already stored
    // when sectionPressed calls rowHeaderPressed.
    selectors->viewport()->installEventFilter(this);
    connect(selectors, &QHeaderView::sectionPressed, this, &DataGrid::rowHeaderPressed);
    connect(selectors, &QHeaderView::sectionResized, this, &DataGrid::rowResized);
}

DataGrid::~DataGrid()
{
    // The view goes first, while the grid it reports to is still whole.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    delete m_view;
    m_view = nullptr;
}

QTableView* DataGrid::view() const
{
    return m_view;
}

// --- Binding -------------------------------------------------------------------

void DataGrid::setDataSource(DataSource* source)
{
    // Without this the grid would still refresh itself on signals of the source it has left.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &DataSource::refreshed, this, &DataGrid::sourceRefreshed);
    sourceRefreshed();
}

void DataGrid::rebind()
{
    sourceRefreshed();
}

void DataGrid::sourceRefreshed()
{
    // A refresh goes back to the first row but keeps the column where it can. With no current cell
    // col() is -1, which becomes column 0.
    const int column = qMax(0, col());
    const auto layout = captureLayout();
    // The bookmarks and a waiting column move belong to the rows shown before, so they go before
    // the model takes the recordset.
    m_selection.clear();
    m_selected.clear();
    m_pendingCol = -1;
    m_model->reset(m_source ? m_source->Recordset() : nullptr);
    restoreLayout(layout);
    // The rows before the refresh no longer count as the last position, so the next rowColChange
    // reports -1, -1 as the cell that was left.
    m_lastRow = -1;
    m_lastCol = -1;
    if (m_model->rowCount() > 0 && columnCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, qMin(column, columnCount() - 1)));
}

// --- Columns -------------------------------------------------------------------

QVector<DataGrid::ColumnLayout> DataGrid::captureLayout() const
{
    QVector<ColumnLayout> layout;
    const QHeaderView* heads = m_view->horizontalHeader();
    // Looks from the right, in the order on screen, for the last column that is shown; that is the
    // one the header stretches. It stays -1 when stretching is off or no column is shown.
    int stretched = -1;
    if (heads->stretchLastSection()) {
        for (int visual = heads->count() - 1; visual >= 0 && stretched < 0; --visual) {
            if (!heads->isSectionHidden(heads->logicalIndex(visual)))
                stretched = heads->logicalIndex(visual);
        }
    }
    // The stretched last column's width is the window's, not its own: kept,
    // it would go to that column once another comes after it (a list that
    // rebuilds its columns one by one), and push the others off the view.
    for (int c = 0; c < columnCount() && c < m_model->columnCount(); ++c)
        layout.append(ColumnLayout{m_view->isColumnHidden(c), c == stretched ? 0 : m_view->columnWidth(c)});
    return layout;
}

void DataGrid::restoreLayout(const QVector<ColumnLayout>& layout)
{
    // Setting widths makes the header send sectionResized. With the flag on, headerResized does
    // not take that for a user's resize.
    m_applyingLayout = true;
    for (int c = 0; c < layout.size() && c < columnCount(); ++c) {
        m_view->setColumnHidden(c, layout.at(c).hidden);
        // A captured width of 0 marks the stretched or a hidden column. Such a column gets its set
        // width in twips, if it has one, or else keeps what the view gives it.
        if (layout.at(c).width > 0)
            m_view->setColumnWidth(c, layout.at(c).width);
        else if (column(c).m_widthTwips > 0)
            m_view->setColumnWidth(c, twipsToPixelsX(column(c).m_widthTwips));
    }
    m_applyingLayout = false;
}

void DataGrid::resetColumns()
{
    // A reset of the columns keeps the current row (and column, when it is
    // still there).
    const int currentRow = row();
    // Row, column and layout have to be read before columnsReset, because the view may lose all
    // three in it.
    const int currentCol = col();
    const auto layout = captureLayout();
    m_model->columnsReset();
    restoreLayout(layout);
    mirrorSelection();
    if (m_model->rowCount() > 0 && columnCount() > 0)
        m_view->setCurrentIndex(m_model->index(qMax(0, currentRow), qBound(0, currentCol, columnCount() - 1)));
}

void DataGrid::clearColumns()
{
    // An open editor's text is stored through its GridColumn, so the text and the row are written
    // while the columns still exist.
    commitEdit();
    updateRow();
    m_columns.clear();
    resetColumns();
}

GridColumn& DataGrid::addColumn(const QString& caption, const QString& dataField)
{
    // columnCount() is still the old count here and so becomes the new column's index. The columns
    // are held by pointer, so the returned reference stays valid when the vector grows.
    m_columns.push_back(std::unique_ptr<GridColumn>(new GridColumn(this, columnCount(), caption, dataField)));
    resetColumns();
    return *m_columns.back();
}

int DataGrid::columnIndex(const QString& caption) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (column(c).caption().compare(caption, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QFont DataGrid::headFont() const
{
    // Until a heading font is set, the header's own font applies.
    return m_headFont ? *m_headFont : m_view->horizontalHeader()->font();
}

void DataGrid::setHeadFont(const QFont& font)
{
    m_headFont = font;
    if (columnCount() > 0)
        emit m_model->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DataGrid::scrollToFirstColumn()
{
    m_view->horizontalScrollBar()->setValue(0);
}

void DataGrid::columnChanged(int index)
{
    m_model->columnChanged(index);
    m_view->viewport()->update();
}

void DataGrid::columnFieldChanged(int)
{
    resetColumns();
}

void DataGrid::applyColumnVisible(int index, bool visible)
{
    m_applyingLayout = true;
    m_view->setColumnHidden(index, !visible);
    m_applyingLayout = false;
}

bool DataGrid::isColumnShown(int index) const
{
    return !m_view->isColumnHidden(index);
}

void DataGrid::applyColumnWidth(int index)
{
    const double twips = column(index).m_widthTwips;
    if (twips > 0) {
        m_applyingLayout = true;
        m_view->setColumnWidth(index, twipsToPixelsX(twips));
        m_applyingLayout = false;
    }
}

double DataGrid::columnWidthTwips(int index) const
{
    // The view reports 0 for a hidden column, so its set width is given instead, or 0 when none
    // was set.
    if (!m_view->isColumnHidden(index))
        return pixelsToTwipsX(m_view->columnWidth(index));
    const double twips = column(index).m_widthTwips;
    return twips > 0 ? twips : 0;
}

void DataGrid::headerResized(int section, int oldSize, int newSize)
{
    // Only the user's own drag (or double-click) on a heading's edge is a
    // resize: the header also moves sections when columns come and go (the
    // stretched last column gives its width back as another is added), and
    // remembering those would overwrite the widths the user chose.
    if (m_applyingLayout || !m_userSizing || newSize == 0 || oldSize == 0)
        return;
    // The last column's width follows the window.
    QHeaderView* heads = m_view->horizontalHeader();
    // Walks left over hidden columns to the last one on screen. With four columns and the fourth
    // hidden, the third is the stretched one.
    int last = heads->count() - 1;
    while (last > 0 && heads->isSectionHidden(heads->logicalIndex(last)))
        --last;
    if (heads->stretchLastSection() && section == heads->logicalIndex(last))
        return;
    bool cancel = false;
    emit colResize(section, &cancel);
    if (cancel) {
        // The handler refused the new width. Putting the old one back sends sectionResized again,
        // and the flag keeps that from raising a second colResize.
        m_applyingLayout = true;
        m_view->horizontalHeader()->resizeSection(section, oldSize);
        m_applyingLayout = false;
    }
}

void DataGrid::rowResized(int, int oldSize, int newSize)
{
    if (m_applyingLayout)
        return;
    // Dragging the edge of one row sets the height of every row. The new height is applied before
    // the handler is asked, and a cancel puts the old one back.
    setRowHeight(newSize);
    bool cancel = false;
    emit rowResize(&cancel);
    if (cancel)
        setRowHeight(oldSize);
}

// --- Rows and values -------------------------------------------------------------

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

void DataGrid::fetchAllRows()
{
    m_model->fetchAll();
}

bool DataGrid::ensureRow(int row)
{
    return m_model->fetchTo(row);
}

QByteArray DataGrid::rowBookmarkAt(int row) const
{
    return m_model->bookmarkAt(row);
}

int DataGrid::rowOfBookmark(const QByteArray& bookmark) const
{
    return m_model->rowOf(bookmark);
}

QVariant DataGrid::fieldValue(int row, const QString& field) const
{
    return m_model->fieldValue(row, field);
}

QVariant DataGrid::fieldValue(const QByteArray& bookmark, const QString& field) const
{
    return m_model->fieldValue(m_model->rowOf(bookmark), field);
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->cellText(row, column);
}

// --- Selection -------------------------------------------------------------------

void DataGrid::applySelection(const QList<QByteArray>& selection)
{
    // The list keeps the order in which rows were selected, and its first entry is the anchor for
    // Shift. The set holds the same bookmarks for the quick lookup in isRowSelected, so the two
    // must change together.
    m_selection = selection;
    m_selected = QSet<QByteArray>(selection.begin(), selection.end());
    m_model->allRowsChanged();
    mirrorSelection();
    m_view->viewport()->update();
}

void DataGrid::mirrorSelection()
{
    // The view's own selection (it takes none from the user) follows the
    // bookmarks, so that assistive technology reports the selected rows.
    // Runs of neighbouring rows make one range each: Ctrl+A is one range.
    QItemSelectionModel* model = m_view->selectionModel();
    if (!model)
        return;
    QList<int> rows;
    // A bookmark without a row in the model is left out of the view's selection but stays in
    // m_selection.
    for (const QByteArray& bm : m_selection)
        if (const int r = m_model->rowOf(bm); r >= 0)
            rows.append(r);
    // The selection may be in any order; neighbours can be joined only once the rows are sorted.
    std::sort(rows.begin(), rows.end());
    QItemSelection ranges;
    const int lastColumn = m_model->columnCount() - 1;
    for (qsizetype i = 0; i < rows.size() && lastColumn >= 0;) {
        qsizetype j = i;
        // Extends the run while the next row number follows directly: rows 2, 3, 4 and 7 give the
        // ranges 2 to 4 and 7 to 7.
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        ranges.select(m_model->index(rows.at(i), 0), m_model->index(rows.at(j), lastColumn));
        i = j + 1;
    }
    // Replaces the view's old selection as a whole, so an empty set of ranges clears it.
    model->select(ranges, QItemSelectionModel::ClearAndSelect);
}

void DataGrid::addSelBookmark(const QByteArray& bookmark)
{
    // Duplicates are refused so that the list and the set keep the same size and one removal is
    // enough to deselect a row.
    if (bookmark.isEmpty() || m_selected.contains(bookmark))
        return;
    QList<QByteArray> selection = m_selection;
    selection.append(bookmark);
    applySelection(selection);
}

void DataGrid::removeSelBookmark(int index)
{
    if (index < 0 || index >= m_selection.size())
        return;
    QList<QByteArray> selection = m_selection;
    selection.removeAt(index);
    applySelection(selection);
}

void DataGrid::clearSelection()
{
    applySelection({});
}

bool DataGrid::isRowSelected(int row) const
{
    // The first test spares a bookmark lookup for each row asked about while nothing is selected.
    return !m_selected.isEmpty() && m_selected.contains(m_model->bookmarkAt(row));
}

QVariantList DataGrid::selectedValues(const QString& field) const
{
    QVariantList values;
    for (const QByteArray& bm : m_selection)
        values << fieldValue(bm, field);
    return values;
}

void DataGrid::changeSelection(const QList<QByteArray>& selection)
{
    // The path for selections made by mouse or keyboard, which a handler may cancel. The handler
    // runs while the old selection is still in place. Calls such as addSelBookmark go straight to
    // applySelection and raise no selChange.
    bool cancel = false;
    emit selChange(&cancel);
    if (!cancel)
        applySelection(selection);
}

QList<QByteArray> DataGrid::rowRange(int from, int to) const
{
    QList<QByteArray> rows;
    if (from < 0 || to < 0)
        return rows;
    // Walks in either direction, so the row it starts from comes first: from 5 to 3 gives 5, 4, 3.
    // The next Shift selection then finds the same anchor at the front.
    const int step = to >= from ? 1 : -1;
    for (int r = from;; r += step) {
        rows.append(m_model->bookmarkAt(r));
        if (r == to)
            break;
    }
    return rows;
}

void DataGrid::rowHeaderPressed(int row)
{
    const QByteArray bm = m_model->bookmarkAt(row);
    if (bm.isEmpty())
        return;
    // sectionPressed carries no modifier keys; these were stored by eventFilter for the same
    // press.
    const Qt::KeyboardModifiers mods = m_pressModifiers;
    QList<QByteArray> selection;
    const int anchor = m_selection.isEmpty() ? -1 : m_model->rowOf(m_selection.first());
    if ((mods & Qt::ShiftModifier) && anchor >= 0) {
        // From the first selected row to this one, both included, in the
        // order of the rows walked from the first.
        selection = rowRange(anchor, row);
    } else if (mods & Qt::ControlModifier) {
        // Ctrl toggles one row: a selected row is taken out, another is added at the end, so the
        // anchor at the front stays unless it is the row removed.
        selection = m_selection;
        if (!selection.removeOne(bm))
            selection.append(bm);
    } else {
        selection.append(bm);
    }
    changeSelection(selection);
    // The selection changes even when the open editor refuses to close; in that case just the
    // current cell stays where it was.
    if (commitEdit())
        setCurrentCell(row, qMax(0, col()));
}

// --- Geometry --------------------------------------------------------------------

int DataGrid::row() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int DataGrid::col() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

QByteArray DataGrid::bookmark() const
{
    return m_model->bookmarkAt(row());
}

bool DataGrid::setCurrentCell(int row, int column)
{
    // Rows are read as needed, so a row counts as missing only when fetchTo cannot reach it.
    if (column < 0 || column >= columnCount() || !m_model->fetchTo(row))
        return false;
    // The open text is stored before the move. If it is refused, the current cell stays and the
    // caller gets false.
    if (!commitEdit())
        return false;
    m_view->setCurrentIndex(m_model->index(row, column));
    m_view->scrollTo(m_model->index(row, column));
    // Handlers run during the move and may send the grid elsewhere, so the result tells where it
    // really ended.
    return this->row() == row;
}

bool DataGrid::setRow(int row)
{
    return setCurrentCell(row, qMax(0, col()));
}

void DataGrid::setCol(int column)
{
    // The beforeColUpdate handler is running, and the editor whose text it checks is still open.
    if (m_inUpdateEvent) {
        // The open editor closes first; the move follows.
        m_pendingCol = column;
        return;
    }
    if (row() >= 0)
        setCurrentCell(row(), column);
}

void DataGrid::moveToPendingCell()
{
    const int column = m_pendingCol;
    // Cleared before the move, so that a handler run by the move can ask for another column
    // without losing it and the next closing editor does not repeat this one.
    m_pendingCol = -1;
    if (column >= 0 && row() >= 0)
        m_view->setCurrentIndex(m_model->index(row(), column));
}

int DataGrid::firstRow() const
{
    if (m_model->rowCount() == 0)
        return -1;
    return m_view->rowAt(0);
}

void DataGrid::setFirstRow(int row)
{
    if (!m_model->fetchTo(row) || columnCount() == 0)
        return;
    // Scrolls without changing the current cell. The current column is passed along so that the
    // view does not scroll sideways to column 0.
    m_view->scrollTo(m_model->index(row, qMax(0, col())), QAbstractItemView::PositionAtTop);
}

int DataGrid::visibleRows() const
{
    const int first = firstRow();
    if (first < 0)
        return 0;
    const int height = m_view->viewport()->height();
    int count = 0;
    // A row counts as soon as its top is inside the view, so one cut off at the bottom is
    // included. In a view 100 pixels high, rows of 24 start at 0, 24, 48, 72 and 96, which makes
    // 5.
    for (int r = first; r < m_model->rowCount() && m_view->rowViewportPosition(r) < height; ++r)
        ++count;
    return count;
}

int DataGrid::fullyVisibleRows() const
{
    const int first = firstRow();
    if (first < 0)
        return 0;
    const int height = m_view->viewport()->height();
    int count = 0;
    // Here the bottom edge must fit as well: with rows of 24 in 100 pixels the fifth would end at
    // 120, so the count is 4.
    for (int r = first; r < m_model->rowCount() && m_view->rowViewportPosition(r) + m_view->rowHeight(r) <= height; ++r)
        ++count;
    return count;
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::setRowHeight(int pixels)
{
    if (pixels <= 0)
        return;
    // A new default size resizes the rows and sends sectionResized, which is tied to rowResized.
    // Without the flag that would call this method again.
    m_applyingLayout = true;
    QHeaderView* rows = m_view->verticalHeader();
    // The minimum is lowered first, so that the default size does not lie below it.
    if (rows->minimumSectionSize() > pixels)
        rows->setMinimumSectionSize(pixels);
    rows->setDefaultSectionSize(pixels);
    m_applyingLayout = false;
}

double DataGrid::rowHeightTwips() const
{
    return pixelsToTwipsY(rowHeight());
}

int DataGrid::rowContaining(int y) const
{
    // y counts from the top of the grid's frame, so the caption and headings are taken off first.
    // A point over them gives a negative value and the result -1.
    const int vy = y - m_view->viewport()->mapTo(this, QPoint(0, 0)).y();
    if (vy < 0 || vy >= m_view->viewport()->height())
        return -1;
    return m_view->rowAt(vy);
}

int DataGrid::colContaining(int x) const
{
    const int vx = x - m_view->viewport()->mapTo(this, QPoint(0, 0)).x();
    if (vx < 0 || vx >= m_view->viewport()->width())
        return -1;
    return m_view->columnAt(vx);
}

int DataGrid::rowTop(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return -1;
    const int vy = m_view->rowViewportPosition(row);
    // A row whose top edge is scrolled out of view gives -1, even if its lower part still shows.
    if (vy < 0 || vy >= m_view->viewport()->height())
        return -1;
    return vy + m_view->viewport()->mapTo(this, QPoint(0, 0)).y();
}

QByteArray DataGrid::visibleRowBookmark(int visibleRow) const
{
    const int first = firstRow();
    if (first < 0 || visibleRow < 0)
        return {};
    return m_model->bookmarkAt(first + visibleRow);
}

int DataGrid::headingTop() const
{
    return m_view->horizontalHeader()->mapTo(this, QPoint(0, 0)).y();
}

int DataGrid::headingHeight() const
{
    return m_view->horizontalHeader()->height();
}

bool DataGrid::isOverHeading(const QPoint& pos) const
{
    const int top = headingTop();
    return pos.y() >= top && pos.y() < top + headingHeight() && colContaining(pos.x()) >= 0;
}

// --- State -----------------------------------------------------------------------

QString DataGrid::text() const
{
    // The text comes from the best source at the moment: the typed text while its handler runs,
    // then the open editor, then the stored cell.
    if (m_inUpdateEvent)
        return m_editText;
    if (QWidget* editor = m_view->activeEditor())
        return GridDelegate::editorText(editor);
    if (row() < 0 || col() < 0)
        return {};
    return m_model->cellText(row(), col());
}

bool DataGrid::dataChanged() const
{
    // A row is being edited from the first stored cell until updateRow or cancelRow ends it.
    return m_model->editRow() >= 0;
}

void DataGrid::setAllowUpdates(bool allow)
{
    if (!allow)
        commitEdit();
    m_allowUpdates = allow;
}

void DataGrid::setMarqueeStyle(int style)
{
    // Styles run from 1 to 6; any other number becomes 6.
    m_marqueeStyle = (style >= 1 && style <= 6) ? style : 6;
    m_view->viewport()->update();
}

QString DataGrid::caption() const
{
    return m_caption->text();
}

void DataGrid::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
    updateAccessibleName();
}

void DataGrid::setListName(const QString& name)
{
    m_listName = name;
    updateAccessibleName();
}

void DataGrid::updateAccessibleName()
{
    // The table view is what takes the focus, so it is the one a screen
    // reader names.
    const QString shown = m_caption->text().trimmed();
    m_view->setAccessibleName(shown.isEmpty() ? m_listName : shown);
}

bool DataGrid::beginRowEdit(int row)
{
    dao::Recordset* main = m_model->recordset();
    if (!main || !main->isOpen() || row < 0)
        return false;
    // Further cells of the same row join the edit already open, so the row is written once.
    if (m_model->editRow() == row)
        return true;
    // One row is edited at a time: another row's changes are written first, and if that fails no
    // new edit starts.
    if (m_model->editRow() >= 0 && !updateRow())
        return false;
    // Edit works on the recordset's current record, so the bookmark must be set before it.
    if (!main->setBookmark(m_model->bookmarkAt(row)) || !main->Edit())
        return false;
    m_model->setEditRow(row);
    return true;
}

bool DataGrid::updateRow()
{
    const int editRow = m_model->editRow();
    // With no row in edit there is nothing to write, and that counts as success, so callers may
    // call this freely.
    if (editRow < 0 || !m_source)
        return true;
    const bool ok = m_source->UpdateRecord();
    // The edit mark goes whether or not the record was stored; the caller learns which from the
    // result. The row is then drawn again from the recordset.
    m_model->setEditRow(-1);
    m_model->rowChanged(editRow);
    return ok;
}

void DataGrid::cancelRow()
{
    const int editRow = m_model->editRow();
    if (editRow < 0 || !m_source)
        return;
    m_source->CancelUpdate();
    m_model->setEditRow(-1);
}

bool DataGrid::commitEdit()
{
    return m_view->commitOpenEditor();
}

bool DataGrid::isEditing() const
{
    return m_view->isEditing();
}

bool DataGrid::setFieldValue(const QString& field, const QVariant& value)
{
    const int current = row();
    if (!beginRowEdit(current))
        return false;
    // Writes straight to the field of the current row, without the column events and the
    // translation of storeCellText. The value stays in the open edit until updateRow.
    const bool ok = m_model->recordset()->setValue(field, value);
    m_model->rowChanged(current);
    return ok;
}

void DataGrid::moveToNextCell()
{
    if (!commitEdit())
        return;
    int r = row();
    int c = col();
    if (r < 0)
        return;
    // Skips hidden columns. Past the last one the move goes on to the first shown column of the
    // next row, and on the last row it stays put.
    do {
        ++c;
    } while (c < columnCount() && m_view->isColumnHidden(c));
    if (c >= columnCount()) {
        if (!m_model->fetchTo(r + 1))
            return;
        ++r;
        c = 0;
        while (c < columnCount() - 1 && m_view->isColumnHidden(c))
            ++c;
    }
    setCurrentCell(r, c);
}

// --- Events from the view ----------------------------------------------------------

bool DataGrid::mayEditCell(int row, int column)
{
    if (!m_allowUpdates || column < 0 || column >= columnCount() || this->column(column).locked())
        return false;
    // Only the current row can be edited, and the handler is asked last, when nothing else forbids
    // it.
    if (row != this->row())
        return false;
    bool cancel = false;
    emit beforeColEdit(column, &cancel);
    return !cancel;
}

bool DataGrid::storeCellText(int row, int column, const QString& text)
{
    // True lets the editor close, false keeps the user in the cell. A second call while the
    // handler runs, for instance because it moves the focus, is let through without storing
    // anything.
    if (row < 0 || column < 0 || column >= columnCount() || m_inUpdateEvent)
        return true;
    const QVariant oldValue = m_model->cellValue(row, column);
    if (m_model->cellText(row, column) == text)
        return true; // nothing changed
    GridColumn& col = this->column(column);

    m_editText = text;
    // While this is on, text() gives the new text, setCol waits for the editor to close, and
    // viewFocusOut does not write the row.
    m_inUpdateEvent = true;
    bool cancel = false;
    emit beforeColUpdate(column, oldValue, &cancel);
    m_inUpdateEvent = false;
    if (cancel)
        return false;

    // The translation after the event: its handler may have added the pair.
    QVariant value;
    const ValueItems& items = col.valueItems();
    const ValueItem* item = items.translate ? items.findText(text) : nullptr;
    if (item) {
        // The user typed the display text of a pair, and the pair's value is stored in its place.
        value = item->value;
    } else if (items.translate && items.restrictToList && !text.isEmpty()) {
        // The list is binding and the text is not in it. An empty text does not come here, so a
        // cell can still be cleared.
        QApplication::beep();
        return false;
    } else {
        bool ok = true;
        value = cellTextToValue(text, m_model->fieldType(column), &ok);
        if (!ok) {
            QApplication::beep();
            return false;
        }
    }
    // The record edit opens after the text has passed its checks, so a refused text does not leave
    // a row in edit.
    if (!beginRowEdit(row))
        return false;
    m_model->recordset()->setValue(col.dataField(), value);
    m_model->rowChanged(row);
    emit afterColUpdate(column);
    return true;
}

void DataGrid::editorClosed()
{
    // The move that a handler asked for through setCol can happen now that the editor is gone.
    if (m_pendingCol >= 0)
        moveToPendingCell();
    QWidget* focus = QApplication::focusWidget();
    // The focus went to another control of the application, so the row is written as in
    // viewFocusOut, which stepped back while the editor was open. With no focus widget at all the
    // row stays in edit.
    if (focus && !isAncestorOf(focus) && focus != this) {
        updateRow();
        emit lostFocus();
    }
}

void DataGrid::currentCellChanged(const QModelIndex& previous, const QModelIndex& current)
{
    if (previous.row() != current.row()) {
        // Leaving a row writes it. This comes before the bookmark is set below, which would
        // otherwise move the recordset off a record still in edit.
        if (m_model->editRow() >= 0 && m_model->editRow() != current.row())
            updateRow();
        // The data source's current record follows the grid.
        if (dao::Recordset* main = m_model->recordset(); main && current.isValid() && main->EditMode() == 0)
            main->setBookmark(m_model->bookmarkAt(current.row()));
        // The headers of the row left and the row entered are drawn again, since they can show
        // which row is current.
        if (previous.isValid())
            emit m_model->headerDataChanged(Qt::Vertical, previous.row(), previous.row());
        if (current.isValid())
            emit m_model->headerDataChanged(Qt::Vertical, current.row(), current.row());
    }
    m_view->viewport()->update();
    const int lastRow = m_lastRow;
    const int lastCol = m_lastCol;
    // Stored before the signal goes out, so that a handler moving the cell again finds this
    // position as its last one.
    m_lastRow = current.row();
    m_lastCol = current.column();
    if (current.isValid())
        emit rowColChange(lastRow, lastCol);
}

bool DataGrid::viewKeyPress(QKeyEvent* event)
{
    bool discard = false;
    // The window's handler sees the key first and can discard it. Tab keys come next, then the
    // selection keys, then Ctrl+Home and Ctrl+End; false leaves the key to the view.
    emit keyDown(event, &discard);
    if (discard)
        return true;
    if (tabKey(event) || selectionKey(event))
        return true;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_Home) {
        setCurrentCell(0, qMax(0, col()));
        return true;
    }
    if (ctrl && event->key() == Qt::Key_End) {
        // rowCount() covers the rows read so far, so the rest must be read before the last row is
        // known.
        m_model->fetchAll();
        setCurrentCell(m_model->rowCount() - 1, qMax(0, col()));
        return true;
    }
    return false;
}

bool DataGrid::selectionKey(QKeyEvent* event)
{
    const int key = event->key();
    // Other flags are masked out, such as the keypad flag that some platforms set on arrow keys;
    // with it the exact comparisons below would fail.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->matches(QKeySequence::SelectAll)) {
        m_model->fetchAll();
        changeSelection(rowRange(0, m_model->rowCount() - 1));
        return true;
    }
    const int current = row();
    if (key == Qt::Key_Space) {
        // Plain Space has no meaning of its own here (a window's key event
        // may give it one); it never falls through to open an editor.
        if (current >= 0 && mods == Qt::ShiftModifier) {
            changeSelection({bookmark()});
        } else if (current >= 0 && mods == Qt::ControlModifier) {
            // Ctrl+Space toggles the current row, as Ctrl+click on its header does.
            QList<QByteArray> selection = m_selection;
            if (!selection.removeOne(bookmark()))
                selection.append(bookmark());
            changeSelection(selection);
        }
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::ShiftModifier) {
        // A refused text uses the key up as well: the user stays in the cell and the selection
        // does not change.
        if (current < 0 || !commitEdit())
            return true;
        const int to = current + (key == Qt::Key_Down ? 1 : -1);
        if (to < 0 || !m_model->fetchTo(to))
            return true;
        // As a Shift+click on a row header: from the first selected row, or
        // from the row the extension starts on when none is selected.
        int anchor = m_selection.isEmpty() ? -1 : m_model->rowOf(m_selection.first());
        // The anchor is fixed while the current row moves, so going back shrinks the range: with
        // anchor 4 and current row 6, Shift+Up selects 4 and 5.
        if (anchor < 0)
            anchor = current;
        changeSelection(rowRange(anchor, to));
        setCurrentCell(to, qMax(0, col()));
        return true;
    }
    return false;
}

bool DataGrid::tabKey(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Shift+Tab usually arrives as Backtab, but a Tab with Shift held also counts as backward.
    const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    // Ctrl+Tab comes as the grid's shortcut; a key press that gets here all
    // the same leaves too, rather than moving the cell.
    if (mods & Qt::ControlModifier) {
        leaveGrid(forward);
        return true;
    }
    // The view's focus handling asks with this key whether the grid keeps
    // the focus: ignored, the focus goes on to the neighbouring control.
    if (m_allowUpdates && tabToCell(forward, false))
        event->accept();
    else
        event->ignore();
    return true;
}

bool DataGrid::tabToCell(bool forward, bool openEditor)
{
    int r = row();
    int c = col();
    if (r < 0 || c < 0)
        return false;
    const int step = forward ? 1 : -1;
    const auto hidden = [this](int column) { return m_view->isColumnHidden(column); };
    do {
        c += step;
    } while (c >= 0 && c < columnCount() && hidden(c));
    if (c < 0 || c >= columnCount()) {
        // Past the edge of the row the move goes on in the next or previous one: back from the
        // first column of row 3 it reaches the last shown column of row 2. False means that there
        // is no such cell and the focus should leave the grid.
        r += step;
        if (r < 0 || !m_model->fetchTo(r))
            return false;
        c = forward ? 0 : columnCount() - 1;
        while (c >= 0 && c < columnCount() && hidden(c))
            c += step;
        if (c < 0 || c >= columnCount())
            return false;
    }
    // A refused move (the open cell's text) still keeps the user here.
    if (setCurrentCell(r, c) && openEditor && opensOnArrival(c))
        view()->edit(m_model->index(r, c));
    return true;
}

bool DataGrid::opensOnArrival(int column) const
{
    // A drop-down or a date opens on typing, F2 or its button, so that
    // passing through a row changes none of them by the arrow keys.
    const GridColumn& c = this->column(column);
    const ValueItems& items = c.valueItems();
    return !c.button() && !(items.presentAsCombo && items.count() > 0) && m_model->fieldType(column) != dao::dbDate;
}

void DataGrid::leaveGrid(bool forward)
{
    // A refused text keeps the user in its cell.
    if (!commitEdit())
        return;
    // Asks the view to pass the focus on, since it is the view that holds it and not the frame.
    m_view->focusNeighbour(forward);
}

void DataGrid::tabFromEditor(bool forward)
{
    // Tab in an open editor goes to the next cell and opens it if its kind allows; from the last
    // cell it leaves the grid.
    if (!tabToCell(forward, true))
        leaveGrid(forward);
}

void DataGrid::viewKeyRelease(QKeyEvent* event)
{
    emit keyUp(event);
}

void DataGrid::viewMouse(QMouseEvent* event)
{
    // The view reports positions in its viewport; handlers get them in the grid's own coordinates,
    // which rowContaining and colContaining expect.
    const QPoint pos = m_view->viewport()->mapTo(this, event->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress: emit mouseDown(event->button(), event->modifiers(), pos); break;
    case QEvent::MouseButtonRelease: emit mouseUp(event->button(), event->modifiers(), pos); break;
    case QEvent::MouseMove: emit mouseMove(event->buttons(), event->modifiers(), pos); break;
    case QEvent::MouseButtonDblClick: emit dblClick(); break;
    default: break;
    }
}

void DataGrid::viewFocusOut()
{
    QWidget* focus = QApplication::focusWidget();
    // The focus is still within the grid if it went to a cell editor, and a handler that shows a
    // message also takes it for a while. Neither ends the row's edit.
    if (m_inUpdateEvent || m_view->isEditing() || (focus && isAncestorOf(focus)))
        return;
    updateRow();
    emit lostFocus();
}

void DataGrid::viewLeft() { }

void DataGrid::clickCellButton(int column)
{
    emit buttonClick(column);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Kept for rowHeaderPressed, which runs when the header handles this same press.
    if (event->type() == QEvent::MouseButtonPress && watched == m_view->verticalHeader()->viewport())
        m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // From here until the button is released, a change of width counts as the user's. A
        // double-click on a heading's edge fits the column, so it counts too.
        if (watched == m_headingsArea)
            m_userSizing = true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_headingsArea)
            m_userSizing = false;
        break;
    default: break;
    }
    // Pointer moves over the headings reach the grid's mouse events too.
    if (event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (widget)
            emit mouseMove(mouse->buttons(), mouse->modifiers(), widget->mapTo(this, mouse->position().toPoint()));
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QWidget*>(watched)
               && m_view->activeEditor() == watched) {
        // Keys typed in an open editor do not pass through viewKeyPress, so the window's handler
        // gets them here; a discarded key does not reach the editor.
        bool discard = false;
        emit keyDown(static_cast<QKeyEvent*>(event), &discard);
        if (discard)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ov
