/*
 * Keeps the settings of one column and passes changes on to its DataGrid by column index. Setters
 * that notify the grid store the value first, so it finds the new one when it reads the column
 * back. Visibility is not kept here but asked of the grid.
 */
#include "ui/grid/GridColumn.h"

#include "ui/grid/DataGrid.h"

namespace ov {

GridColumn::GridColumn(DataGrid* grid, int index, const QString& caption, const QString& dataField)
    : m_grid(grid), m_index(index), m_caption(caption), m_dataField(dataField)
{ }

void GridColumn::changed()
{
    m_grid->columnChanged(m_index);
}

void GridColumn::setCaption(const QString& caption)
{
    m_caption = caption;
    changed();
}

void GridColumn::setDataField(const QString& field)
{
    m_dataField = field;
    m_grid->columnFieldChanged(m_index);
}

bool GridColumn::visible() const
{
    return m_grid->isColumnShown(m_index);
}

void GridColumn::setVisible(bool visible)
{
    m_grid->applyColumnVisible(m_index, visible);
}

double GridColumn::width() const
{
    return m_grid->columnWidthTwips(m_index);
}

void GridColumn::setWidth(double twips)
{
    // The requested width is kept apart from the current one, which width() asks of the grid.
    m_widthTwips = twips;
    m_grid->applyColumnWidth(m_index);
}

void GridColumn::setLocked(bool locked)
{
    m_locked = locked;
    changed();
}

void GridColumn::setDataWidth(int characters)
{
    // A negative count means no limit: -3 is stored as 0. The grid is not notified.
    m_dataWidth = characters < 0 ? 0 : characters;
}

void GridColumn::setButton(bool button)
{
    m_button = button;
    changed();
}

QFont GridColumn::headFont() const
{
    return m_headFont ? *m_headFont : m_grid->headFont();
}

void GridColumn::setHeadFont(const QFont& font)
{
    m_headFont = font;
    changed();
}

void GridColumn::setWrapText(bool wrap)
{
    m_wrapText = wrap;
    changed();
}

void GridColumn::setKeptTail(int characters)
{
    m_keptTail = characters < 0 ? 0 : characters;
    changed();
}

void GridColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    changed();
}

void GridColumn::setNumberFormat(const QString& format)
{
    m_numberFormat = format;
    changed();
}

void GridColumn::valueItemsChanged()
{
    // valueItems() hands out a plain reference, so changes to the table go unnoticed until this
    // call.
    changed();
}

} // namespace ov
