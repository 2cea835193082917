#pragma once
// Draws and edits the cells of a DataGrid: the marquee around the current
// cell or row, the cell button, wrapping, and the editors (a line with the
// column's typing limit, or the drop-down of its translation table).

#include <QFontMetrics>
#include <QRect>
#include <QStyledItemDelegate>

namespace ov {

class DataGrid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The text an editor holds.
    static QString editorText(const QWidget* editor);
    // Where the cell button of a cell is drawn.
    static QRect buttonRect(const QRect& cell);
    // Where a column that keeps its last characters draws a cell's text in
    // the text area: the head (blanks at its end dropped), elided to fit what
    // the tail leaves, at the left, and the tail (blanks at its start
    // dropped) whole at the right. A text no longer than the tail is all tail.
    struct TailLayout {
        QString head; // as drawn, elided when needed
        QRect headRect;
        QString tail;
        QRect tailRect;
    };
    static TailLayout layOutTail(const QFontMetrics& fm, const QRect& area, const QString& text, int tail);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool hasButton(const QModelIndex& index) const;
    void paintKeepingTail(QPainter* painter, QStyleOptionViewItem opt, const QModelIndex& index, int tail) const;
    QWidget* makeEditor(QWidget* parent, const QModelIndex& index) const;
    DataGrid* m_grid;
};

} // namespace ov
