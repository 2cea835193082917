/*
 * Forms the common base of the list windows: a button bar above a read-only grid, shown in an MDI
 * child frame or as a window of its own. A derived window adds buttons, binds a statement and
 * calls showWindow. Activation from either kind of window ends in subWindowActivated, which tells
 * the notifier when the window's menu comes and goes. The flags m_placed, m_rowsFresh, m_active
 * and m_closing keep events that arrive during showing and closing from saving or announcing too
 * much. RecordListWindow adds the standard commands for one kind of record.
 */
#include "lists/ListWindow.h"

#include "browser/BrowserGrid.h"
#include "common/Messages.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Constants.h"
#include "ui/ChildFrame.h"
#include "ui/DelayedToolTip.h"
#include "ui/GridMemory.h"
#include "ui/WindowMemory.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "ui/resources/ImageResources.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ov {

// May be null; showWindow then shows the list as a window of its own.
QMdiArea* listWindowArea()
{
    return mainWindowParts().mdiArea;
}

ListWindow::ListWindow(const QString& caption, const QString& iconName, int helpContext, ListMenu menu, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_menu(menu)
{
    setWindowTitle(caption);
    setWindowIcon(LoadImageResource(iconName).icon());
    setProperty("helpContext", helpContext);
    setAttribute(Qt::WA_DeleteOnClose);
    new DelayedToolTip(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    picCommandBar = new QWidget(this);
    picCommandBar->setObjectName(QStringLiteral("picCommandBar"));
    m_bar = new QHBoxLayout(picCommandBar);
    m_bar->setContentsMargins(0, 0, 0, 0);
    // The buttons' left edges stand 1260 twips apart: 144 twips between them.
    m_bar->setSpacing(twipsToPixelsX(144));
    // The stretch stays the last item and keeps the buttons on the left; addButton and
    // addButtonGap insert in front of it.
    m_bar->addStretch(1);
    outer->addWidget(picCommandBar);

    m_grid = new DataGrid(this);
    Data1 = new DataSource(this);
    // A snapshot does not follow later changes to the tables, so changed records show only after
    // refreshRows or bindStatement.
    Data1->setRecordsetType(dao::dbOpenSnapshot);
    m_grid->setDataSource(Data1);
    m_grid->setAllowUpdates(false);
    m_grid->setMarqueeStyle(5);
    outer->addWidget(m_grid, 1);
    setFocusProxy(m_grid);
    // The list has no caption line of its own: a screen reader names it
    // after the window.
    m_grid->setListName(caption);

    // One selected row, the current one: the grid's own ways of selecting
    // (row headers with Ctrl or Shift) are refused.
    connect(m_grid, &DataGrid::selChange, this, [](bool* cancel) { *cancel = true; });
    // The selection follows the current row, so moving with the keys also moves the row that the
    // commands act on.
    connect(m_grid, &DataGrid::rowColChange, this, [this](int, int) { selectRow(m_grid->row()); });
    connect(m_grid, &DataGrid::mouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) {
        // A press outside the rows gives a negative number and leaves the selection as it is.
        const int row = m_grid->rowContaining(pos.y());
        if (row >= 0)
            selectRow(row);
    });
    connect(m_grid, &DataGrid::dblClick, this, [this] {
        if (selectedRow() >= 0)
            rowChosen();
    });
    connect(m_grid, &DataGrid::keyDown, this, [this](QKeyEvent* event, bool* discard) {
        // Enter without modifiers does the same as a double click. The key is kept from the grid
        // even when no row is selected.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            *discard = true;
            if (selectedRow() >= 0)
                rowChosen();
        }
    });
    // The section names are empty until restoreGridLayout has run; until then neither column
    // widths nor the row height are saved.
    connect(m_grid, &DataGrid::colResize, this, [this](int column, bool*) {
        if (!m_columnsSection.isEmpty())
            SaveGridColumn(m_grid->view(), column, m_columnsSection);
    });
    connect(m_grid, &DataGrid::rowResize, this, [this](bool*) {
        if (!m_rowSection.isEmpty())
            WriteIni(m_rowSection, QStringLiteral("RowHeight"), formatSingle(m_grid->rowHeightTwips()));
    });
}

ListWindow::~ListWindow()
{
    // Covers a window that is destroyed without being closed. closeEvent clears m_active, so a
    // closed window is not announced twice.
    if (m_active)
        emit windowNotifier().listWindowActive(m_menu, false);
}

// Buttons and handlers are appended in step, so a button's index also finds its handler: the first
// button added is 0. Both lists must keep the same order and length.
QPushButton* ListWindow::addButton(const QString& caption, const QString& picture, const QString& tip,
                                   std::function<void()> handler)
{
    auto* b = new QPushButton(caption, picCommandBar);
    const Picture pic = LoadImageResource(picture);
    if (!pic.isNull())
        b->setIcon(pic.icon());
    b->setIconSize(QSize(16, 16));
    // 1176 x 324 twips, no smaller than the caption needs.
    const QSize designed(twipsToPixelsX(1176), twipsToPixelsY(324));
    // At least the designed size, but wider when the caption needs it and never lower than 26
    // pixels.
    b->setMinimumSize(designed.expandedTo(QSize(b->sizeHint().width(), 26)));
    b->setAutoDefault(false);
    // The window's own delayed tip, not Qt's: it shows after two seconds.
    b->setProperty("ovToolTip", tip);
    b->installEventFilter(this);
    const int index = int(m_buttons.size());
    m_buttons.append(b);
    m_handlers.append(std::move(handler));
    connect(b, &QPushButton::pressed, this, [this, b] { ShowToolTip(this, b, false); });
    // The click goes by index through runCommand, which makes its checks before it calls the
    // handler.
    connect(b, &QPushButton::clicked, this, [this, index] { runCommand(index); });
    m_bar->insertWidget(m_bar->count() - 1, b);
    updateMinimumSize();
    return b;
}

// Only what exceeds the bar's spacing is inserted, and never less than 0. At 15 twips to a pixel
// and a spacing of 10 pixels, 360 twips are 24 pixels, which leaves 14 to insert.
void ListWindow::addButtonGap(double twips)
{
    // The layout's spacing stands on each side of the gap already.
    m_bar->insertSpacing(m_bar->count() - 1, qMax(0, twipsToPixelsX(twips) - m_bar->spacing()));
    updateMinimumSize();
}

QPushButton* ListWindow::addPrintButton(const QString& tip, PrintReport print)
{
    m_printReport = std::move(print);
    m_printTip = tip;
    // The handler looks at m_printReport when clicked, so it uses the function held at that
    // moment.
    m_print = addButton(QStringLiteral("&Print"), QStringLiteral("print.bmp"), tip, [this] {
        if (m_printReport)
            m_printReport();
    });
    updatePrintButton();
    return m_print;
}

// Runs again each time the window becomes active. Without a report function the button is disabled
// and its tip gives the reason.
void ListWindow::updatePrintButton()
{
    if (!m_print)
        return;
    const bool available = bool(m_printReport);
    m_print->setEnabled(available);
    m_print->setProperty("ovToolTip",
                         available ? m_printTip : m_printTip + QStringLiteral(" (no report printer is installed)"));
}

void ListWindow::updateMinimumSize()
{
    // Never narrower than the last button's right edge + 200 twips, never
    // lower than four command bars.
    const QMargins m = layout()->contentsMargins();
    const int barWidth = m_bar->minimumSize().width() + m.left() + m.right();
    const int barHeight = m_bar->minimumSize().height();
    setMinimumSize(barWidth + twipsToPixelsX(200), 4 * barHeight + m.top() + m.bottom());
}

void ListWindow::runCommand(int index)
{
    QPushButton* b = button(index);
    // The button is tested first, because m_handlers.at needs an index within range.
    if (!b || !b->isEnabled() || !m_handlers.at(index))
        return;
    ShowToolTip(this, b, false);
    // A copy: the handler may unload the window.
    const std::function<void()> handler = m_handlers.at(index);
    handler();
}

// Gives -1 without a selection. The selection is held as a bookmark and turned into a row number
// on each call, so callers should not keep the number across a refresh.
int ListWindow::selectedRow() const
{
    if (m_grid->selCount() == 0)
        return -1;
    return m_grid->rowOfBookmark(m_grid->selBookmark(0));
}

QVariant ListWindow::selectedValue(const QString& field) const
{
    const int row = selectedRow();
    return row < 0 ? QVariant() : m_grid->fieldValue(row, field);
}

// Keeps at most one row selected by clearing before adding. One click can arrive here through both
// mouseDown and rowColChange; the second call finds the row selected and does nothing.
void ListWindow::selectRow(int row)
{
    const QByteArray bm = m_grid->rowBookmarkAt(row);
    if (m_grid->selCount() == 1 && m_grid->selBookmark(0) == bm)
        return;
    m_grid->clearSelection();
    m_grid->addSelBookmark(bm);
}

// The section names are stored first, and from then on the user's resizing is saved under them.
void ListWindow::restoreGridLayout(const QString& columnsSection, const QString& rowSection)
{
    m_columnsSection = columnsSection;
    m_rowSection = rowSection;
    RestoreGridColumns(m_grid->view(), columnsSection);
    double height = 0;
    const QString text = ReadIni(rowSection, QStringLiteral("RowHeight"));
    // A missing, non-numeric or non-positive height leaves the grid's own height. The value is in
    // twips, as the rowResize handler writes it: 240 becomes 16 pixels at 15 twips to a pixel.
    if (IsNumericText(text, &height) && height > 0)
        m_grid->setRowHeight(twipsToPixelsY(height));
    ApplyGridFont(m_grid);
}

QVariant ListWindow::selectedKey() const
{
    return m_keyField.isEmpty() ? QVariant() : selectedValue(m_keyField);
}

void ListWindow::bindStatement(const QString& statement, const QVariant& key)
{
    Data1->setDatabaseName(CurrentDatabasePath());
    // Without an open database the source is emptied, so the refresh does not run the statement.
    Data1->setRecordSource(isDatabaseOpen() ? statement : QString());
    refreshRows(key);
}

// An invalid or null key only reads the rows again. Otherwise the first row with that key becomes
// current; when the key has gone, no row is set. The loop ends when ensureRow finds no further
// row. A search needs the key field to be set.
void ListWindow::refreshRows(const QVariant& key)
{
    Data1->Refresh();
    if (!key.isValid() || key.isNull())
        return;
    for (int r = 0; m_grid->ensureRow(r); ++r) {
        if (m_grid->fieldValue(r, m_keyField) == key) {
            m_grid->setRow(r);
            return;
        }
    }
}

// Take this list before adding a record and hand it to makeNewRowCurrent after the refresh.
QList<QVariant> ListWindow::shownKeys()
{
    QList<QVariant> keys;
    for (int r = 0; m_grid->ensureRow(r); ++r)
        keys << m_grid->fieldValue(r, m_keyField);
    return keys;
}

// Finds an added record by comparison: with keys 3 and 5 before and 3, 8 and 5 now, the row of 8
// becomes current. Several new rows yield the first in list order, and none leaves the current row
// alone.
void ListWindow::makeNewRowCurrent(const QList<QVariant>& keysBefore)
{
    for (int r = 0; m_grid->ensureRow(r); ++r) {
        if (!keysBefore.contains(m_grid->fieldValue(r, m_keyField))) {
            m_grid->setRow(r);
            // Selected explicitly, in case the new record took the place of the row that was
            // already current and the grid reports no change.
            selectRow(r);
            return;
        }
    }
}

// The widget whose place and size are remembered and whose activation counts: the MDI child frame
// around the list, or the list itself.
QWidget* ListWindow::frame()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

// Can be called again for a window already shown: the frame is made once and the remembered place
// restored once, so later calls only bring the window to the front.
void ListWindow::showWindow()
{
    QMdiArea* area = listWindowArea();
    if (area && !qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Taken before the list goes into the frame, which may resize it.
        const QSize designed = size();
        // Maximizing or restoring it leaves the keyboard where it was.
        auto* sub = new ChildFrame;
        sub->setWidget(this);
        area->addSubWindow(sub);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(windowIcon());
        // The frame grows by its own border: a list of 600 by 400 whose frame's size hint is 16
        // wider and 38 higher gets a frame of 616 by 438. Negative differences count as 0.
        sub->resize(designed + (sub->sizeHint() - sizeHint()).expandedTo(QSize(0, 0)));
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { subWindowActivated(w); });
    }
    QWidget* f = frame();
    if (!m_placed) {
        m_placed = true;
        RestoreWindowPosition(f, m_caption);
        RestoreWindowSize(f, m_caption);
    }
    ShowStatusText(9001);
    // While this is set, subWindowActivated leaves out activated(), so that runs only when the
    // user comes back to the window later.
    m_rowsFresh = true;
    f->show();
    show();
    f->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f)) {
        sub->mdiArea()->setActiveSubWindow(sub);
        // Already the active child: the area does not tell again.
        if (sub->mdiArea()->activeSubWindow() == sub)
            subWindowActivated(sub);
    } else {
        activateWindow();
        subWindowActivated(this);
    }
    m_rowsFresh = false;
    m_grid->view()->setFocus(Qt::ActiveWindowFocusReason);
}

// Acts only when the state changes, so repeated signals for the same window do nothing and each
// announcement of true is followed by one of false before the next.
void ListWindow::subWindowActivated(QWidget* active)
{
    // Closing makes the area activate another child; closeEvent has already withdrawn the menu by
    // then.
    if (m_closing)
        return;
    const bool mine = active && active == frame();
    if (mine && !m_active) {
        m_active = true;
        updatePrintButton();
        emit windowNotifier().listWindowActive(m_menu, true);
        ShowStatusText(9001);
        if (!m_rowsFresh)
            activated();
    } else if (!mine && m_active) {
        m_active = false;
        emit windowNotifier().listWindowActive(m_menu, false);
    }
}

// Closes the frame when there is one, since closing only the list would leave the frame behind.
// The frame closes its list in turn, so closeEvent runs either way.
void ListWindow::closeFromCode()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    // Set first, so that resizing and activation during the close neither save a size nor announce
    // the window again.
    m_closing = true;
    SaveWindowSize(frame(), m_caption);
    SaveWindowPosition(frame(), m_caption);
    if (m_active) {
        m_active = false;
        emit windowNotifier().listWindowActive(m_menu, false);
    }
    event->accept();
}

void ListWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sizes from before the first placing are not saved, as they would overwrite the remembered
    // size with the designed one.
    if (isVisible() && m_placed && !m_closing)
        SaveWindowSize(frame(), m_caption);
}

// Inside an MDI area frame() is the child frame, so this does nothing there and the area's signal
// does the work.
void ListWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window of its own (no MDI area) is the active child while it is
    // the active window.
    if (event->type() == QEvent::ActivationChange && frame() == this && m_placed)
        subWindowActivated(isActiveWindow() ? this : nullptr);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto* b = qobject_cast<QPushButton*>(watched);
        if (b && m_buttons.contains(b)) {
            // Leaving hides the tip whatever the option says, so a tip on show goes away even if
            // tips were switched off meanwhile.
            const bool show = event->type() == QEvent::Enter && options().toolTipsShown();
            ShowToolTip(this, b, show, b->property("ovToolTip").toString());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The order of the calls sets both the places on the bar and the command indexes: New is 0, Edit
// 1, Delete 2, Browse 3, Print 4 and Close 5. An empty print function in the kind leaves Print
// disabled.
RecordListWindow::RecordListWindow(const Kind& kind, QWidget* parent)
    : ListWindow(kind.caption, kind.iconName, kind.helpContext, kind.menu, parent)
{
    setKeyField(kind.keyField);
    setObjectName(kind.objectName);
    listGrid()->setObjectName(QStringLiteral("grid"));
    addButton(QStringLiteral("&New"), QStringLiteral("new.bmp"), QStringLiteral("Create a new ") + kind.record,
              [this] { btnNewClick(); });
    addButton(QStringLiteral("&Edit"), QStringLiteral("edit.bmp"), QStringLiteral("Edit the selected ") + kind.record,
              [this] { btnEditClick(); });
    addButton(QStringLiteral("&Delete"), QStringLiteral("delete.bmp"),
              QStringLiteral("Delete the selected ") + kind.record, [this] { btnDeleteClick(); });
    addButton(QStringLiteral("&Browse"), QStringLiteral("browse.bmp"),
              QStringLiteral("Open the browser to look at the selected ") + kind.record, [this] { btnBrowseClick(); });
    addPrintButton(QStringLiteral("Print a report listing all the ") + kind.records, kind.printReport);
    addButton(QStringLiteral("&Close"), QStringLiteral("close.bmp"),
              QStringLiteral("Close the %1 list window").arg(kind.record), [this] { btnCloseClick(); });
}

GridColumn& RecordListWindow::addViewableColumn()
{
    GridColumn& viewable = listGrid()->addColumn(QStringLiteral("Viewable"), QStringLiteral("Viewable"));
    viewable.setLocked(true);
    viewable.setWidth(900);
    // Both -1, the engine's Yes, and 1 read as "Yes", and 0 as "No". The grid is told through
    // valueItemsChanged once the list is complete and translation is on.
    viewable.valueItems().clear();
    viewable.valueItems().add(-1, QStringLiteral("Yes"));
    viewable.valueItems().add(1, QStringLiteral("Yes"));
    viewable.valueItems().add(0, QStringLiteral("No"));
    viewable.valueItems().translate = true;
    viewable.valueItemsChanged();
    return viewable;
}

} // namespace ov
