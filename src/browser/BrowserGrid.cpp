/*
 * Builds the columns of the browser grid from one table, fills the lists that turn category and
 * status numbers into text, and applies the remembered layout and font. SetupBrowserGrid does this
 * in a fixed order: columns first, then their lists, then the saved sizes and font. The table's
 * row index is also the grid's column number, so the help lookup uses the same table. The sort
 * keys are chosen by column too, for the ORDER BY of the browser's query.
 */
#include "browser/BrowserGrid.h"

#include "browser/BrowserQuery.h"
#include "ui/grid/DataGrid.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "ui/GridMemory.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"

#include <QTableView>

namespace ov {

namespace {

// One grid column: its heading, data field, lock, typing limit and the help number shown while the
// column is current.
struct ColumnSpec {
    const char* caption;
    const char* field;
    bool locked;
    int typingLimit;
    int help;
};

// The order must match the Col constants, which are used as column numbers here and in the editing
// handlers. A new row also needs its width in kDesignWidths, which is read with the same index.
const ColumnSpec kColumns[] = {
    {"Location", "Loc", true, 0, 9002},
    {"Item Name", "ItemName", false, 250, 9003},
    {"Keywords", "Keywords", false, 0, 9004},
    {"Category", "CatID", false, 45, 9005},
    {"Action Date", "ActionDate", false, 0, 9006},
    {"Status", "Status", true, 0, 9007},
};

// Designed widths in twips; the last column follows the window.
const double kDesignWidths[] = {2300, 2700, 2500, 1500, 1250, 1900};

// Gives false for a missing or non-numeric setting; use *value only after true.
bool numericSetting(const QString& section, const QString& key, double* value)
{
    const QString text = ReadIni(section, key);
    return !text.isEmpty() && IsNumericText(text, value);
}

} // namespace

// Rebuilds the list from the start, so it can be called again after categories change.
void FillCategoryValueItems(ValueItems& items)
{
    items.clear();
    // Category 0 has an empty text, so an item without a category shows a blank, not a number.
    items.add(0, QString());
    if (auto rs = OpenSnapshot(QStringLiteral("SELECT CatID, CatName FROM Categories ORDER By CatName"))) {
        for (; !rs->EOF_(); rs->MoveNext())
            items.add(rs->value(QStringLiteral("CatID")), rs->value(QStringLiteral("CatName")).toString());
    }
    items.translate = true;
    items.presentAsCombo = true;
    items.sorted = true;
    items.maxComboItems = 10;
    // Names outside the list must get through, because gridBeforeColUpdate offers to add them as
    // new categories.
    items.restrictToList = false;
}

void SetupBrowserGrid(DataGrid* grid, const QString& viewType)
{
    grid->setAllowUpdates(options().EditGrids != 0);
    const QString marquee = ReadIni(QStringLiteral("Browser"), QStringLiteral("MarqueeStyle"));
    const int style = marquee.toInt();
    // A single digit from 1 to 6 is taken; anything else gives 6. So "3" gives 3, while "7", "12"
    // and an empty setting give 6.
    grid->setMarqueeStyle(marquee.size() == 1 && style >= 1 && style <= 6 ? style : 6);

    // Old columns go first, so a repeated setup does not add the six a second time.
    grid->clearColumns();
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        const ColumnSpec& column = kColumns[c];
        GridColumn& col = grid->addColumn(QString::fromLatin1(column.caption), QString::fromLatin1(column.field));
        col.setVisible(true);
        col.setLocked(column.locked);
        col.setDataWidth(column.typingLimit);
        col.setWidth(kDesignWidths[c]);
    }
    // The container number at the end of the Location text is never cut off.
    grid->column(ColLocation).setKeptTail(kLocNumberWidth);
    grid->column(ColActionDate).setButton(true);
    grid->column(ColActionDate).setNumberFormat(QStringLiteral("Short Date"));
    FillCategoryValueItems(grid->column(ColCategory).valueItems());
    // The grid is told after the list is complete; the status list below follows the same order.
    grid->column(ColCategory).valueItemsChanged();
    ValueItems& status = grid->column(ColStatus).valueItems();
    status.clear();
    status.add(kStatusOpen, QStringLiteral("Open"));
    status.add(kStatusInUse, QStringLiteral("In Use"));
    status.add(kStatusTransferOut, QStringLiteral("Transfer out pending"));
    status.add(kStatusTransferIn, QStringLiteral("Transfer in pending"));
    status.translate = true;
    grid->column(ColStatus).valueItemsChanged();

    // Remembered row height and column widths ([Rows], [BrowserColumns]).
    RestoreBrowserGridLayout(grid->view());
    // Blanks around the view type and its letter case do not matter.
    const QString key = viewType.trimmed().toUpper();
    if (key == QLatin1String(kViewLocations) || key == QLatin1String(kViewCategories)
        || key == QLatin1String(kViewSearchResults))
        grid->scrollToFirstColumn();
    double height = 0;
    // A missing, non-numeric or non-positive height leaves the row height as it is.
    if (numericSetting(QStringLiteral("Browser"), QStringLiteral("RowHeight"), &height) && height > 0)
        grid->setRowHeight(twipsToPixelsY(height));
    ApplyGridFont(grid);
}

void ApplyGridFont(DataGrid* grid)
{
    const QString name = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Name"));
    const QString size = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Size"));
    const QString bold = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Bold"));
    const QString italic = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Italic"));
    if (name.isEmpty() && size.isEmpty() && bold.isEmpty() && italic.isEmpty())
        return;
    // The font comes in by value and changes only where a setting exists, so cells and headings
    // keep their own remaining traits.
    const auto apply = [&](QFont font) {
        if (!name.isEmpty())
            font.setFamily(name);
        double points = 0;
        if (!size.isEmpty() && IsNumericText(size, &points) && points > 0)
            font.setPointSizeF(points);
        // Both "True" in any letter case and a non-zero number such as "-1" turn bold on; "0" and
        // "False" turn it off.
        if (!bold.isEmpty())
            font.setBold(bold.toInt() != 0 || bold.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        if (!italic.isEmpty())
            font.setItalic(italic.toInt() != 0 || italic.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        return font;
    };
    grid->view()->setFont(apply(grid->view()->font()));
    grid->setHeadFont(apply(grid->headFont()));
}

// Column 0 gives 9002; a column outside the table, such as -1 for none, gives the general 9001.
int columnHelpText(int column)
{
    if (column < 0 || column >= int(std::size(kColumns)))
        return 9001;
    return kColumns[column].help;
}

// Keywords sort by their first 100 characters, and categories by name, not by the CatID the column
// holds. Other fields are bracketed, as in [Status].
QString sortKeyForColumn(int column, const QString& dataField)
{
    switch (column) {
    case ColKeywords: return QStringLiteral("Left(Keywords, 100)");
    case ColCategory: return QStringLiteral("CatName");
    case ColLocation: return locationOrderKey();
    default: return QLatin1Char('[') + dataField + QLatin1Char(']');
    }
}

} // namespace ov
