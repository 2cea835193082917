#pragma once
// The browser grid's columns: their set-up, the category translation table,
// the grid font from the settings, each column's status-bar help and the
// sort key of a heading click.

#include <QString>

namespace ov {

class DataGrid;
class ValueItems;

// Column positions as SetupBrowserGrid adds them.
enum BrowserColumn { ColLocation = 0, ColItemName, ColKeywords, ColCategory, ColActionDate, ColStatus };

void SetupBrowserGrid(DataGrid* grid, const QString& viewType);
void FillCategoryValueItems(ValueItems& items);
// [GridFont] Name, Size, Bold, Italic on the grid, its headings and caption.
void ApplyGridFont(DataGrid* grid);
// Text number of a column's status-bar help (9001 for none).
int columnHelpText(int column);
// The first sort key of a heading click on a column.
QString sortKeyForColumn(int column, const QString& dataField);

} // namespace ov
