// The browser grid's handlers: in-place editing with its checks and the
// writes after a stored cell, sorting by heading, keys and the mouse.

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "data/access/Lookups.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "base/DateText.h"
#include "ui/MainWindowParts.h"
#include "ui/GridMemory.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "ui/Utilities.h"
#include "ui/resources/ImageResources.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace ov {

// Ties the grid's signals to the handlers below. Call it once per form: Qt would run a handler
// twice for a connection made twice.
void frmBrowser::connectGrid()
{
    connect(Grid1, &DataGrid::beforeColEdit, this, &frmBrowser::gridBeforeColEdit);
    connect(Grid1, &DataGrid::beforeColUpdate, this, &frmBrowser::gridBeforeColUpdate);
    connect(Grid1, &DataGrid::afterColUpdate, this, &frmBrowser::gridAfterColUpdate);
    connect(Grid1, &DataGrid::buttonClick, this, &frmBrowser::gridButtonClick);
    connect(Grid1, &DataGrid::headClick, this, &frmBrowser::gridHeadClick);
    connect(Grid1, &DataGrid::rowColChange, this, [this](int, int) { gridRowColChange(); });
    connect(Grid1, &DataGrid::keyDown, this, &frmBrowser::gridKeyDown);
    connect(Grid1, &DataGrid::keyUp, this, &frmBrowser::gridKeyUp);
    connect(Grid1, &DataGrid::mouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos) { gridMouseMove(pos); });
    // Press and release both record the height of the pointer, because the double-click handler
    // gets no position and finds its row from m_lastMouseY.
    connect(Grid1, &DataGrid::mouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { m_lastMouseY = pos.y(); });
    connect(Grid1, &DataGrid::mouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { m_lastMouseY = pos.y(); });
    connect(Grid1, &DataGrid::dblClick, this, &frmBrowser::gridDblClick);
    connect(Grid1, &DataGrid::colResize, this, [this](int column, bool*) { gridColResize(column); });
    connect(Grid1, &DataGrid::rowResize, this, [this](bool*) { gridRowResize(); });
    // Clearing the flag holds back the data source's own report, so that the message below takes
    // its place.
    connect(Data1, &DataSource::error, this, [](int, const QString&, bool* show) {
        *show = false;
        ShowMessage(QStringLiteral("An error occurred while trying to update the database."));
    });
}

int frmBrowser::currentStatus() const
{
    return Grid1->fieldValue(Grid1->row(), QStringLiteral("Status")).toInt();
}

// MayEditGridColumn decides from the row's status and from whether the column is the item name. On
// refusal the focus goes back to the grid.
void frmBrowser::gridBeforeColEdit(int column, bool* cancel)
{
    if (!MayEditGridColumn(currentStatus(), column == ColItemName)) {
        *cancel = true;
        FocusIfPossible(Grid1);
    }
}

// Lets the user pick the action date in a prompt and stores the result as short date text. Columns
// other than the action date, and a grid without a current row, are ignored.
void frmBrowser::gridButtonClick(int column)
{
    if (column != ColActionDate || Grid1->row() < 0)
        return;
    // An open container has no item to date. The name has to come first, since storing it is what
    // turns the row into an item.
    if (currentStatus() == kStatusOpen) {
        ShowMessage(QStringLiteral("You must enter an item name before editing the other fields for an item."));
        return;
    }
    if (!Grid1->allowUpdates())
        return;
    const QString initial = Grid1->text();
    // An empty cell is passed as a null value, not as empty text.
    const QVariant picked = prompter().date(initial.isEmpty() ? QVariant() : QVariant(initial));
    QString text;
    // Three results are possible. A picked date is stored in short form, and picked text that is
    // no date is passed on as it was typed. With nothing picked, the old text is kept in short
    // form, so "12/21/2026" becomes "12/21/26", and an empty cell stays empty.
    if (picked.isValid() && !picked.isNull()) {
        const auto date =
            parseDate(picked.typeId() == QMetaType::QString ? picked.toString() : formatShortDate(picked.toDate()));
        text = date ? formatShortDate(*date) : picked.toString();
    } else if (const auto date = parseDate(initial)) {
        text = formatShortDate(*date);
    }
    Grid1->storeCellText(Grid1->row(), ColActionDate, text);
}

// Checks the typed text before it is stored; setting *cancel refuses it. The text is read from the
// grid, so the value argument is left unnamed. Returning without touching *cancel accepts the
// entry.
void frmBrowser::gridBeforeColUpdate(int column, const QVariant&, bool* cancel)
{
    const int row = Grid1->row();
    const QString text = Grid1->text();
    // No other field may be stored for an item without a name. The cursor is sent to the name
    // column so that the user can supply it.
    if (column != ColItemName && Grid1->fieldValue(row, QStringLiteral("ItemName")).toString().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("You must enter a valid name for the item!"));
        *cancel = true;
        Grid1->setCol(ColItemName);
        return;
    }
    switch (column) {
    case ColCategory: {
        // An empty category is allowed and needs no lookup.
        if (text.isEmpty())
            return;
        // Quote characters are refused here, before the name reaches ValueExists or AddCategory.
        if (text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('"'))) {
            ShowMessage(QStringLiteral("Apostrophes (') and Quotes (\") cannot be used in Category names."));
            *cancel = true;
            return;
        }
        // A known name is accepted without a question; the steps below are for new names.
        if (ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), text))
            return;
        // An answer other than Yes refuses the edit, so no category is created without consent.
        if (AskYesNo(QStringLiteral("Do you want to add '") + text + QStringLiteral("' as a new category?"))
            != PromptAnswer::Yes) {
            *cancel = true;
            return;
        }
        // An ID below 1 means that the category was not added, and the cell is refused with it.
        const int id = AddCategory(text, QString(), true);
        if (id < 1) {
            *cancel = true;
            return;
        }
        // The category column learns the name from the data notifier.
        return;
    }
    case ColActionDate: {
        if (text.trimmed().isEmpty())
            return;
        // parseDate accepts real calendar dates alone: "2/28/26" passes, while "2/30/26" gives
        // nullopt and is refused.
        const auto date = parseDate(text);
        if (!date) {
            ShowMessage(QStringLiteral("The Action Date field must contain a valid date field, or be blank."));
            *cancel = true;
            return;
        }
        // The question asks about entering a different date, so Yes cancels the edit and another
        // answer keeps the past date. With today at 3/10/26, the entry 3/9/26 brings the question
        // and 3/10/26 does not.
        if (*date < today()
            && AskYesNo(QStringLiteral("You tried to enter an action date, <%>, that is before today's date (<%>).  "
                                       "Do you want to enter a different date?"),
                        {text, formatShortDate(today())})
                   == PromptAnswer::Yes)
            *cancel = true;
        return;
    }
    case ColItemName:
        // The text is trimmed first, so a name made of blanks counts as empty.
        if (text.trimmed().isEmpty()) {
            ShowMessage(QStringLiteral("The Item Name field cannot be left blank.  Please enter an Item Name for the "
                                       "current item."));
            *cancel = true;
        }
        return;
    default: return;
    }
}

// Follows up a stored cell. For an item already filed it passes on the status, date and tab shown;
// for an open container it also turns the row into an item in use and writes it.
void frmBrowser::gridAfterColUpdate(int column)
{
    const int row = Grid1->row();
    const int status = Grid1->fieldValue(row, QStringLiteral("Status")).toInt();
    const QVariant actionDate = Grid1->fieldValue(row, QStringLiteral("ActionDate"));
    if (status != kStatusOpen) {
        AfterGridColumnChanged(status, actionDate, tabShown());
        return;
    }
    // Typing into an open container files an item there.
    const GridRowChange change =
        AfterGridColumnChanged(status, column == ColActionDate ? QVariant(QDateTime()) : actionDate, tabShown());
    // A date the user has just typed must not be replaced, so the suggested one is used when
    // another column was edited.
    if (change.setsActionDate && column != ColActionDate)
        Grid1->setFieldValue(QStringLiteral("ActionDate"), change.actionDate);
    // The status changes after AfterGridColumnChanged has been given the open status. updateRow
    // comes last, so that the date and the status are written together.
    Grid1->setFieldValue(QStringLiteral("Status"), kStatusInUse);
    Grid1->updateRow();
}

// Sorts by the clicked heading: rebuilds the order of the shared query, marks the heading, saves
// the order in the settings and gives the grid the new statement. Without a select clause there is
// nothing to sort.
void frmBrowser::gridHeadClick(int column)
{
    if (browserQuery().SelectClause.isEmpty() || column < 0 || column >= Grid1->columnCount())
        return;
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Sorting column..."));
    // A pending edit is stored before the record source is replaced further down.
    Grid1->commitEdit();
    Grid1->updateRow();
    clsQuery& query = browserQuery();
    query.ClearOrder();
    const QString key = sortKeyForColumn(column, Grid1->column(column).dataField());
    // One direction is remembered for the whole grid, not one per column. After an ascending sort
    // by Location, a click on Category therefore sorts descending.
    const QString dir = m_lastSortDir == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    m_lastSortDir = dir;
    // The two lists run in parallel, and NumItemID ascending settles ties. A descending click on
    // Category gives CatName DESC, then NumItemID ASC.
    query.OrderList << key << QStringLiteral("NumItemID");
    query.OrderDirList << dir << QStringLiteral("ASC");
    const QFont plain = Grid1->headFont();
    QFont marked = plain;
    marked.setBold(true);
    marked.setUnderline(true);
    // The loop sets the font of the other headings too, which takes the mark off the column sorted
    // before.
    for (int c = 0; c < Grid1->columnCount(); ++c)
        Grid1->column(c).setHeadFont(c == column ? marked : plain);
    // The SQL is built from the new order before the shown statement is fetched.
    query.BuildSQL();
    const QString statement = shownStatement();
    WriteIni(QStringLiteral("Browser"), QStringLiteral("OrderField1"), key);
    WriteIni(QStringLiteral("Browser"), QStringLiteral("OrderDir1"), dir);
    WriteIni(QStringLiteral("Browser"), QStringLiteral("OrderField2"), QStringLiteral("NumItemID"));
    WriteIni(QStringLiteral("Browser"), QStringLiteral("OrderDir2"), QStringLiteral("ASC"));
    SetBrowserRecordSource(this, statement);
    HourglassStack().Clear();
}

void frmBrowser::gridRowColChange()
{
    // A refresh behind another window moves the current cell too: the help
    // is the active window's, so it stays that window's.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Inside an MDI area, the active subwindow decides; the window's own active state is asked
        // when the form is not in a subwindow.
        if (!sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub)
            return;
    } else if (!isActiveWindow()) {
        return;
    }
    ShowStatusText(columnHelpText(Grid1->col()));
}

// Handles the grid's special keys; setting *discard keeps a key from its usual handling. Keys not
// matched here pass through untouched.
void frmBrowser::gridKeyDown(QKeyEvent* event, bool* discard)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    // Shift+Enter also moves on, while Enter with Ctrl or Alt is left alone.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // Enter moves on to the next cell, as Tab does.
        *discard = true;
        Grid1->moveToNextCell();
        return;
    }
    // With rows selected, Delete is only noted here, and gridKeyUp does the tossing. During a cell
    // edit the key belongs to the text.
    if (key == Qt::Key_Delete && Grid1->selCount() > 0 && !Grid1->isEditing()) {
        *discard = true;
        m_tossOnRelease = true;
        return;
    }
    // Shift+Home and Shift+End move within the rows on screen, not the whole list. They are left
    // to the editor during a cell edit, where they select text.
    if ((mods & Qt::ShiftModifier) && !(mods & Qt::ControlModifier) && !Grid1->isEditing()) {
        if (key == Qt::Key_Home) {
            *discard = true;
            Grid1->setRow(Grid1->firstRow());
            return;
        }
        if (key == Qt::Key_End) {
            *discard = true;
            // With first row 10 and 12 visible rows this goes to row 20. qMax keeps a very low
            // grid from moving above its first row.
            Grid1->setRow(Grid1->firstRow() + qMax(0, Grid1->visibleRows() - 2));
            return;
        }
    }
    if (key == Qt::Key_Q && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
        *discard = true;
        emit windowNotifier().fastFindBoxWanted();
    }
}

void frmBrowser::gridKeyUp(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && m_tossOnRelease) {
        // The flag is cleared before tossing, so a further key release cannot start the same toss
        // again. The selection is counted anew, since it may have changed after the key was
        // pressed.
        m_tossOnRelease = false;
        if (Grid1->selCount() > 0) {
            TossSelectedRecords(selectedItemIDs());
            refreshView();
        }
    }
}

// With a heading 20 pixels high that starts at 0, the sort pointer shows from y = 10 downwards.
void frmBrowser::gridMouseMove(const QPoint& pos)
{
    // Over the lower half of a heading, with rows to sort: the sort pointer.
    const bool overHeading = Grid1->rowCount() > 0 && Grid1->isOverHeading(pos)
                             && pos.y() >= Grid1->headingTop() + Grid1->headingHeight() / 2;
    // The cursor is set on the header's viewport, the widget that lies under the pointer there.
    QWidget* heads = Grid1->view()->horizontalHeader()->viewport();
    if (overHeading) {
        // Being static, the cursor is loaded at the first hover and then reused.
        static const QCursor sortCursor = LoadImageResource(QStringLiteral("sortcol.cur")).cursor();
        heads->setCursor(sortCursor);
    } else {
        heads->unsetCursor();
    }
}

void frmBrowser::gridDblClick()
{
    // A negative row means that the click hit no row, and nothing opens.
    const int row = Grid1->rowContaining(m_lastMouseY);
    if (row < 0)
        return;
    const QString locName = Grid1->fieldValue(row, QStringLiteral("LocName")).toString();
    const int locID = GetLocationID(locName);
    const int status = Grid1->fieldValue(row, QStringLiteral("Status")).toInt();
    // The clicked row must be current before the wizard starts, because openItemWizard reads the
    // container's ID from there.
    Grid1->setRow(row);
    openItemWizard(status == kStatusOpen ? QStringLiteral("NEW") : QStringLiteral("EDIT"), locID, locName,
                   Grid1->fieldValue(row, QStringLiteral("Loc")).toString());
}

void frmBrowser::gridColResize(int column)
{
    SaveGridColumn(Grid1->view(), column, QStringLiteral("BrowserColumns"));
}

void frmBrowser::gridRowResize()
{
    // The height is stored in twips, and SetupBrowserGrid converts it back to pixels when it
    // restores it.
    WriteIni(QStringLiteral("Browser"), QStringLiteral("RowHeight"), formatSingle(Grid1->rowHeightTwips()));
}

} // namespace ov
