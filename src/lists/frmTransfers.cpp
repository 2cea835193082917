/*
 * Lists the transfers and lets the user cancel or confirm them, either with the command buttons or
 * by clicking a check cell. Mouse and space bar both end in clickCheckCell, which handles one
 * transfer and adds its ID to m_handled, so that it stays listed with its check mark. The buttons
 * work on the selected transfers and empty m_handled, which starts the list afresh. Both paths
 * finish in afterChange, which sets the statement anew, re-reads the rows and refreshes a loaded
 * browser.
 */
#include "lists/frmTransfers.h"

#include "lists/ListRules.h"
#include "browser/frmBrowser.h"
#include "common/Messages.h"
#include "reports/PrintReports.h"
#include "data/access/CurrentDatabase.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "ui/grid/GridDelegate.h"
#include "ui/resources/ImageResources.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace ov {

namespace {

QPointer<frmTransfers>& instance()
{
    static QPointer<frmTransfers> w;
    return w;
}

// The check columns show their picture alone, centred in the cell; the rest
// of the drawing (the marquee, the selected row) is the grid's.
class CheckCellDelegate : public GridDelegate {
public:
    explicit CheckCellDelegate(DataGrid* grid) : GridDelegate(grid) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class draws the cell first, without picture or text because initStyleOption
        // removed them, and the picture goes on top. It is therefore read from the index and not
        // from the option.
        GridDelegate::paint(painter, option, index);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (icon.isNull())
            return;
        const QSize size(16, 16);
        // Half the picture's size is taken off the cell's centre. In a cell 60 wide and 20 high at
        // 0,0 the centre is 29,9, so the picture starts at 21,1.
        const QRect target(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
        icon.paint(painter, target);
    }

protected:
    // Without this the base class would draw the picture a second time, next to the translated Yes
    // or No.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        GridDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon();
        option->text.clear();
    }
};

struct ColumnSpec {
    const char* caption;
    const char* field;
    const char* help;
};

// In the order of the grid's columns. The Col constants address the grid by position, so moving an
// entry here means changing them too.
const ColumnSpec kColumns[] = {
    {"Cancel", "IsCancelled", "Click on this column to cancel the pending transfer."},
    {"Confirm", "IsConfirmed", "Click on this column to confirm that the pending transfer has been completed."},
    {"Type", "TransferType", "A transfer can be set up as either a Move or a Copy."},
    {"Item Name", "ItemName", "The name of the item to be transferred."},
    {"New Location", "NewLoc", "The location to which the item should be transferred"},
    {"Old Location", "OldLoc", "The location from which the item will be transferred."},
    {"Transfer Date", "TransferDate", "The date on which the transfer was created."},
};

// One width for each entry of kColumns, at the same index. The loop in FillTransfersForm takes its
// bound from kColumns, so a new column needs a width here as well.
const double kWidths[] = {800, 800, 1000, 2500, 2200, 2200, 1500};

void refreshBrowser()
{
    if (frmBrowser* browser = browserWindow())
        browser->refreshData();
}

} // namespace

frmTransfers::frmTransfers(QWidget* parent)
    : ListWindow(QStringLiteral("Transfers"), QStringLiteral("transfer.ico"), 46, ListMenu::Transfers, parent)
{
    setObjectName(QStringLiteral("frmTransfers"));
    setKeyField(QStringLiteral("TransferID"));
    listGrid()->setObjectName(QStringLiteral("Grid"));
    btnCancel = addButton(QStringLiteral("&Delete"), QStringLiteral("delete.bmp"),
                          QStringLiteral("Cancel the selected transfer"), [this] { btnCancelClick(); });
    btnConfirm = addButton(QStringLiteral("C&onfirm"), QStringLiteral("confirm.bmp"),
                           QStringLiteral("Accept the selected transfer"), [this] { btnConfirmClick(); });
    // Left edges 90, 1410, 5220, 6480: two buttons' room before Print.
    addButtonGap(5220 - (1410 + 1176));
    btnPrint =
        addPrintButton(QStringLiteral("Print a report listing all pending transfers"), [] { PrintTransferReport(); });
    btnClose = addButton(QStringLiteral("&Close"), QStringLiteral("close.bmp"),
                         QStringLiteral("Close the transfers window"), [this] { btnCloseClick(); });

    DataGrid* grid = listGrid();
    // One delegate serves both check columns. It is set by position, which holds because
    // FillTransfersForm adds the columns in the same order each time.
    auto* checks = new CheckCellDelegate(grid);
    grid->view()->setItemDelegateForColumn(ColCancel, checks);
    grid->view()->setItemDelegateForColumn(ColConfirm, checks);
    connect(grid, &DataGrid::rowColChange, this, [this](int, int) {
        // The status text follows the current column; text 9001 stands in when columnHelp has
        // none, as for a column outside the table.
        const QString help = columnHelp(listGrid()->col());
        ShowStatusText(help.isEmpty() ? TextRef(9001) : TextRef(help));
    });
    // A click is a press and a release on the same check cell; it is acted
    // on once the mouse events are through, as it may show a message.
    connect(grid, &DataGrid::mouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) {
        // A press of another button stores -1, which also drops a left press still waiting for its
        // release.
        m_pressRow = button == Qt::LeftButton ? listGrid()->rowContaining(pos.y()) : -1;
        m_pressColumn = button == Qt::LeftButton ? listGrid()->colContaining(pos.x()) : -1;
    });
    connect(grid, &DataGrid::mouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) {
        const int row = listGrid()->rowContaining(pos.y());
        const int column = listGrid()->colContaining(pos.x());
        // A press on row 2 released on row 3 is no click. The test for row >= 0 is needed because
        // -1 is also what the pressed row holds when there was no press, and the two would compare
        // equal.
        const bool click = button == Qt::LeftButton && row >= 0 && row == m_pressRow && column == m_pressColumn
                           && (column == ColCancel || column == ColConfirm);
        // Reset on every release, so one press gives at most one click.
        m_pressRow = m_pressColumn = -1;
        if (click)
            QTimer::singleShot(0, this, [this, row, column] { clickCheckCell(row, column); });
    });
    // The space bar in a check cell is the keyboard's click.
    connect(grid, &DataGrid::keyDown, this, [this](QKeyEvent* event, bool* discard) {
        const int column = listGrid()->col();
        // Only the plain key counts, not one with Shift or Ctrl. The click runs at once here,
        // without the timer the mouse needs.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier
            && (column == ColCancel || column == ColConfirm) && listGrid()->row() >= 0) {
            *discard = true;
            clickCheckCell(listGrid()->row(), column);
        }
    });
    resize(820, 360);
}

QString frmTransfers::columnHelp(int column)
{
    if (column < 0 || column >= int(std::size(kColumns)))
        return QString();
    return QString::fromLatin1(kColumns[column].help);
}

void frmTransfers::FillTransfersForm()
{
    const QVariant key = selectedKey();
    DataGrid* grid = listGrid();
    grid->clearColumns();
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        GridColumn& col =
            grid->addColumn(QString::fromLatin1(kColumns[c].caption), QString::fromLatin1(kColumns[c].field));
        col.setLocked(true);
        col.setWidth(kWidths[c]);
    }
    const QIcon checked = LoadImageResource(QStringLiteral("redchk.bmp")).icon();
    const QIcon blank = LoadImageResource(QStringLiteral("blankchk.bmp")).icon();
    for (int c : {ColCancel, ColConfirm}) {
        // Both -1 and 1 count as Yes and get the checked picture, 0 the blank one. The delegate
        // leaves the words undrawn, so the picture alone tells the state.
        ValueItems& items = grid->column(c).valueItems();
        items.clear();
        items.add(-1, QStringLiteral("Yes"), checked);
        items.add(1, QStringLiteral("Yes"), checked);
        items.add(0, QStringLiteral("No"), blank);
        items.translate = true;
        grid->column(c).setAlignment(Qt::AlignCenter);
        grid->column(c).valueItemsChanged();
    }
    ValueItems& type = grid->column(ColType).valueItems();
    type.clear();
    type.add(QStringLiteral("M"), QStringLiteral("Move"));
    type.add(QStringLiteral("D"), QStringLiteral("Duplicate"));
    type.translate = true;
    grid->column(ColType).valueItemsChanged();
    grid->column(ColTransferDate).setNumberFormat(QStringLiteral("General Date"));
    restoreGridLayout(QStringLiteral("TransfersColumns"), QStringLiteral("Transfers"));
    // The statement bound next is built without handled transfers, so the list of them has to
    // start empty too; IDs left in it would bring those rows back at the next activation.
    m_handled.clear();
    bindStatement(TransfersStatement(), key);
}

void frmTransfers::activated()
{
    // New transfers made elsewhere show up; those handled here stay listed.
    Data1->setRecordSource(isDatabaseOpen() ? TransfersStatement(m_handled) : QString());
    refreshRows();
}

QList<int> frmTransfers::selectedTransfers() const
{
    QList<int> ids;
    for (const QVariant& id : listGrid()->selectedValues(QStringLiteral("TransferID")))
        ids << id.toInt();
    return ids;
}

// With wholeList false the handled transfers stay in the statement, so a row just checked does not
// vanish under the mouse. With true they are dropped: after a click on transfer 7, m_handled holds
// 7 until a command button is used on a selection.
void frmTransfers::afterChange(bool wholeList)
{
    if (wholeList)
        m_handled.clear();
    Data1->setRecordSource(isDatabaseOpen() ? TransfersStatement(m_handled) : QString());
    refreshRows();
    refreshBrowser();
}

void frmTransfers::clickCheckCell(int row, int column)
{
    // The mouse's click arrives through a timer, so the row is checked again here before its field
    // is read.
    if (row < 0 || (column != ColCancel && column != ColConfirm) || !listGrid()->ensureRow(row))
        return;
    const int id = listGrid()->fieldValue(row, QStringLiteral("TransferID")).toInt();
    // False means nothing was changed, so the transfer is not noted as handled and no refresh
    // follows.
    if (!ClickTransferCell(column == ColCancel ? TransferCell::Cancel : TransferCell::Confirm, id))
        return;
    // A second click on the same transfer, in either check column, must not enter its ID twice.
    if (!m_handled.contains(id))
        m_handled << id;
    afterChange(false);
}

void frmTransfers::btnConfirmClick()
{
    // Collected before the call, because the refresh afterwards rebuilds the rows. An empty list
    // is passed on as well; just the refresh is skipped for it.
    const QList<int> ids = selectedTransfers();
    ConfirmTransfers(ids);
    if (!ids.isEmpty())
        afterChange(true);
}

// The click of the button captioned Delete; it takes the same path as btnConfirmClick, with
// CancelTransfers in place of ConfirmTransfers.
void frmTransfers::btnCancelClick()
{
    const QList<int> ids = selectedTransfers();
    CancelTransfers(ids);
    if (!ids.isEmpty())
        afterChange(true);
}

void frmTransfers::btnCloseClick()
{
    closeFromCode();
}

frmTransfers* transfersWindow()
{
    return instance().data();
}

void ShowTransfersForm()
{
    if (!isDatabaseOpen())
        return;
    frmTransfers* w = instance();
    if (!w) {
        w = new frmTransfers;
        instance() = w;
    }
    // Also run for a window already loaded, so calling up the window again drops the handled
    // transfers kept in its list.
    w->FillTransfersForm();
    w->showWindow();
}

} // namespace ov
