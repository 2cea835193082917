#pragma once
// One column of a DataGrid: what it shows and how. Setters take effect at
// once; a hidden column keeps its data field.

#include "ui/grid/ValueItems.h"

#include <QFont>
#include <QString>
#include <optional>

namespace ov {

class DataGrid;

class GridColumn {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field);

    bool visible() const;
    void setVisible(bool visible);
    // Width in twips; the column's current width when it is shown.
    double width() const;
    void setWidth(double twips);

    // A locked cell cannot be edited.
    bool locked() const { return m_locked; }
    void setLocked(bool locked);
    // Typing limit in characters; 0 for none.
    int dataWidth() const { return m_dataWidth; }
    void setDataWidth(int characters);
    // A small button in the current cell raises DataGrid::buttonClick.
    bool button() const { return m_button; }
    void setButton(bool button);

    // The heading's font; the grid's heading font until one is set.
    QFont headFont() const;
    void setHeadFont(const QFont& font);
    bool wrapText() const { return m_wrapText; }
    void setWrapText(bool wrap);
    // The last characters of each cell's text (a field the text ends in,
    // such as a right-aligned number) stay whole at the cell's right edge;
    // when the cell is too narrow, the text before them is elided instead.
    // 0: the whole text is drawn and elided as usual.
    int keptTail() const { return m_keptTail; }
    void setKeptTail(int characters);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // "Short Date", "General Date", "Long Date", "Fixed", "Standard",
    // "Percent", "Yes/No", or a pattern such as "#,##0.00"; empty: as stored.
    QString numberFormat() const { return m_numberFormat; }
    void setNumberFormat(const QString& format);

    // The translation table; call valueItemsChanged() after changing it.
    ValueItems& valueItems() { return m_valueItems; }
    const ValueItems& valueItems() const { return m_valueItems; }
    void valueItemsChanged();

    int index() const { return m_index; }

private:
    friend class DataGrid;
    GridColumn(DataGrid* grid, int index, const QString& caption, const QString& dataField);
    void changed();

    DataGrid* m_grid;
    int m_index;
    QString m_caption;
    QString m_dataField;
    double m_widthTwips = -1; // -1: the grid's default width
    bool m_locked = false;
    int m_dataWidth = 0;
    bool m_button = false;
    std::optional<QFont> m_headFont;
    bool m_wrapText = false;
    int m_keptTail = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString m_numberFormat;
    ValueItems m_valueItems;
};

} // namespace ov
