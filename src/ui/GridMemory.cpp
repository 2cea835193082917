/*
 * Saves and restores grid columns and restores row heights through the settings, converting
 * between the grid's pixels and the stored twips. The logic works on the GridColumns interface;
 * the QTableView overloads drop a null view and otherwise wrap it in a temporary TableViewColumns.
 * A layout restore sets the row height first and then goes through the columns by caption, so
 * columns with the same caption in one section share their entries.
 */
#include "ui/GridMemory.h"

#include "common/ScreenUnits.h"
#include "common/Settings.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>
#include <cmath>

namespace ov {

// Gives 0 without a view or model, which keeps the column loop in RestoreGridColumns from running;
// columnCaption() uses both unchecked.
int TableViewColumns::columnCount() const
{
    return m_view && m_view->model() ? m_view->model()->columnCount() : 0;
}

QString TableViewColumns::columnCaption(int column) const
{
    return m_view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

bool TableViewColumns::isColumnVisible(int column) const
{
    return !m_view->isColumnHidden(column);
}

int TableViewColumns::columnWidth(int column) const
{
    return m_view->isColumnHidden(column) ? 0 : m_view->columnWidth(column);
}

void TableViewColumns::setColumnVisible(int column, bool visible)
{
    m_view->setColumnHidden(column, !visible);
}

void TableViewColumns::setColumnWidth(int column, int pixels)
{
    // A hidden column keeps its designed width for the day it is shown again.
    if (pixels > 0)
        m_view->setColumnWidth(column, pixels);
}

void TableViewColumns::setRowHeight(int pixels)
{
    if (pixels <= 0)
        return;
    QHeaderView* rows = m_view->verticalHeader();
    // The header's minimum is lowered when it would forbid the height, and is not raised. The
    // default size serves rows added later, the loop those already there.
    if (rows->minimumSectionSize() > pixels)
        rows->setMinimumSectionSize(pixels);
    rows->setDefaultSectionSize(pixels);
    for (int r = 0; m_view->model() && r < m_view->model()->rowCount(); ++r)
        m_view->setRowHeight(r, pixels);
}

// With five columns, 0 to 3 are stored and 4 is not; a grid with one column stores nothing. At 96
// dpi a width of 80 pixels is written as "1200".
void SaveGridColumn(const GridColumns& grid, int column, const QString& section)
{
    if (column < 0 || column >= grid.columnCount() - 1)
        return;
    const QString caption = grid.columnCaption(column);
    const QString widthKey = QLatin1String("Width_") + caption;
    const QString visibleKey = QLatin1String("Visible_") + caption;
    // A shown column of width 0 is recorded as hidden.
    if (grid.isColumnVisible(column) && grid.columnWidth(column) > 0) {
        WriteIni(section, widthKey, formatSingle(pixelsToTwipsX(grid.columnWidth(column))));
        WriteIni(section, visibleKey, QStringLiteral("1"));
    } else {
        WriteIni(section, widthKey, QStringLiteral("0"));
        WriteIni(section, visibleKey, QStringLiteral("0"));
    }
}

void SaveGridColumn(QTableView* grid, int column, const QString& section)
{
    if (!grid)
        return;
    TableViewColumns g(grid);
    SaveGridColumn(g, column, section);
}

// Only the Width_ entry is read here. At 96 dpi "1200" gives 80 pixels, while "7" rounds to 0
// pixels and hides the column. Text that is not a number, or a width that is negative in pixels,
// leaves the column as it is.
void RestoreGridColumns(GridColumns& grid, const QString& section)
{
    for (int c = 0; c < grid.columnCount(); ++c) {
        double twips = 0;
        if (!IsNumericText(ReadIni(section, QLatin1String("Width_") + grid.columnCaption(c)), &twips))
            continue;
        const int px = twipsToPixelsX(twips);
        if (px < 0)
            continue;
        if (px == 0 || std::round(twips) == 0) {
            grid.setColumnVisible(c, false);
            grid.setColumnWidth(c, 0);
        } else {
            grid.setColumnVisible(c, true);
            grid.setColumnWidth(c, px);
        }
    }
}

void RestoreGridColumns(QTableView* grid, const QString& section)
{
    if (!grid)
        return;
    TableViewColumns g(grid);
    RestoreGridColumns(g, section);
}

namespace {

// A height that is not a number, or not above 0 in pixels, leaves the rows alone, and the columns
// are still restored.
void restoreLayout(GridColumns& grid, const char* rowSection, const char* rowKey, const char* columnSection)
{
    double twips = 0;
    if (IsNumericText(ReadIni(QLatin1String(rowSection), QLatin1String(rowKey)), &twips)) {
        const int px = twipsToPixelsY(twips);
        if (px > 0)
            grid.setRowHeight(px);
    }
    RestoreGridColumns(grid, QLatin1String(columnSection));
}

} // namespace

void RestoreBrowserGridLayout(GridColumns& grid)
{
    restoreLayout(grid, "Rows", "BrowserHeight", "BrowserColumns");
}

void RestoreBrowserGridLayout(QTableView* grid)
{
    if (!grid)
        return;
    TableViewColumns g(grid);
    RestoreBrowserGridLayout(g);
}

void RestoreTransfersGridLayout(GridColumns& grid)
{
    restoreLayout(grid, "Transfers", "RowHeight", "TransfersColumns");
}

void RestoreTransfersGridLayout(QTableView* grid)
{
    if (!grid)
        return;
    TableViewColumns g(grid);
    RestoreTransfersGridLayout(g);
}

QColor TabBackColor()
{
    // The MDI workspace is painted with the Dark role, the nearest thing to
    // the application-workspace colour.
    const QPalette pal = QGuiApplication::palette();
    // The comparison is case-sensitive, so "Dark" gives the button colour.
    if (ReadIni(QStringLiteral("TabColor"), QStringLiteral("BackTabs")) == QLatin1String("dark"))
        return pal.color(QPalette::Dark);
    return pal.color(QPalette::Button);
}

} // namespace ov
