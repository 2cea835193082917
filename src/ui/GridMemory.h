#pragma once
// Grid memory: column widths and visibility in [BrowserColumns],
// [TransfersColumns], [LocListColumns], [CatListColumns], keyed by column
// caption, and the row heights of the browser and the transfers window.
// Widths and heights are stored in twips.

#include <QColor>
#include <QString>

class QTableView;

namespace ov {

// What grid memory needs of a grid; pixels throughout.
class GridColumns {
public:
    virtual ~GridColumns() = default;
    virtual int columnCount() const = 0;
    virtual QString columnCaption(int column) const = 0;
    virtual bool isColumnVisible(int column) const = 0;
    virtual int columnWidth(int column) const = 0;
    virtual void setColumnVisible(int column, bool visible) = 0;
    virtual void setColumnWidth(int column, int pixels) = 0;
    virtual void setRowHeight(int pixels) = 0;
};

// A QTableView as a grid: captions from the model's horizontal header.
class TableViewColumns final : public GridColumns {
public:
    explicit TableViewColumns(QTableView* view) : m_view(view) { }
    int columnCount() const override;
    QString columnCaption(int column) const override;
    bool isColumnVisible(int column) const override;
    int columnWidth(int column) const override;
    void setColumnVisible(int column, bool visible) override;
    void setColumnWidth(int column, int pixels) override;
    void setRowHeight(int pixels) override;

private:
    QTableView* m_view;
};

// From a grid's column-resize handling, for every column but the last (whose
// width follows the window and is never stored): a visible column writes
// Width_<caption> and Visible_<caption> "1", a hidden one "0" to both.
void SaveGridColumn(const GridColumns& grid, int column, const QString& section);
void SaveGridColumn(QTableView* grid, int column, const QString& section);

// Width_<caption> "0" hides a column, another number shows it with that
// width; anything else leaves the column as designed.
void RestoreGridColumns(GridColumns& grid, const QString& section);
void RestoreGridColumns(QTableView* grid, const QString& section);

// [Rows] BrowserHeight as row height, then [BrowserColumns].
void RestoreBrowserGridLayout(GridColumns& grid);
void RestoreBrowserGridLayout(QTableView* grid);
// [Transfers] RowHeight as row height, then [TransfersColumns].
void RestoreTransfersGridLayout(GridColumns& grid);
void RestoreTransfersGridLayout(QTableView* grid);

// Background of the browser tabs: [TabColor] BackTabs "dark" gives the
// workspace colour, anything else the button face.
QColor TabBackColor();

} // namespace ov
