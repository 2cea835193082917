#pragma once
// The table view inside a DataGrid. It hands its edits, keys, mouse and
// focus events to the grid, which raises the grid's events.

#include <QPointer>
#include <QTableView>

namespace ov {

class DataGrid;

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(DataGrid* grid);

    // The delegate hands over each editor it makes.
    void noteEditor(QWidget* editor);
    // The open editor, or null.
    QWidget* activeEditor() const;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends an open edit, storing it; false when the grid refused the text.
    bool commitOpenEditor();
    // Gives the focus to the next (or previous) control of the window's
    // focus chain after the grid.
    void focusNeighbour(bool next);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    DataGrid* m_grid;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex; // the cell the editor is for
    bool m_keepEditor = false; // the last commit was refused
};

} // namespace ov
