#include "ui/grid/GridView.h"

#include <QFocusEvent>

#include "ui/grid/DataGrid.h"
#include "ui/grid/GridDelegate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ov {

GridView::GridView(DataGrid* grid) : QTableView(grid), m_grid(grid)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked);
    setMouseTracking(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

void GridView::noteEditor(QWidget* editor)
{
    m_editor = editor;
    m_editIndex = currentIndex();
}

QWidget* GridView::activeEditor() const
{
    return isEditing() ? m_editor : nullptr;
}

bool GridView::commitOpenEditor()
{
    QWidget* editor = activeEditor();
    if (!editor)
        return true;
    commitData(editor);
    if (m_keepEditor)
        return false;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (state() == EditingState)
        return QTableView::edit(index, trigger, event);
    // The view's selection mirrors the selected rows for assistive
    // technology; a click on a selected row opens no editor for it.
    if (trigger == QAbstractItemView::SelectedClicked)
        return false;
    if (trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers())) {
        if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
            return false;
        // Keys the grid itself acts on do not open an editor.
        if (event && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // The space bar selects rows: with or without Shift it opens no
            // editor, whose first key would replace the cell's text.
            const bool typing = key->key() != Qt::Key_Space && !text.isEmpty() && text.at(0).isPrint()
                                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (key->key() != Qt::Key_F2 && !typing)
                return false;
        }
        if (!m_grid->mayEditCell(index.row(), index.column()))
            return false;
    }
    const bool opened = QTableView::edit(index, trigger, event);
    // Installed after the delegate's own filter, so the grid's key events
    // see the editor's keys first.
    if (opened && m_editor)
        m_editor->installEventFilter(m_grid);
    return opened;
}

void GridView::commitData(QWidget* editor)
{
    // An editor already closed (the delegate commits again on its focus
    // loss) has nothing more to store.
    if (editor != m_editor || !m_editIndex.isValid())
        return;
    // The focus went to a question of the edit's own check: the check's
    // answer decides, not this commit.
    if (m_grid->inUpdateEvent())
        return;
    m_keepEditor = !m_grid->storeCellText(m_editIndex.row(), m_editIndex.column(), GridDelegate::editorText(editor));
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_editor)
        return;
    // Closed by the focus loss to a question of the edit's check: the editor
    // stays for the check's answer (a refusal keeps the typed text).
    if (m_grid->inUpdateEvent())
        return;
    if (m_keepEditor && hint != QAbstractItemDelegate::RevertModelCache) {
        // A refused change keeps the user in the cell, unless the refusal
        // moved the current cell elsewhere.
        m_keepEditor = false;
        if (!m_grid->cellMoveRequested()) {
            editor->setFocus();
            return;
        }
    }
    m_keepEditor = false;
    m_editor = nullptr;
    // Tab and Shift+Tab in an editor move as they do in the grid, which
    // knows where the rows end and which cells open an editor on arrival.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    m_grid->editorClosed();
    if (tab)
        m_grid->tabFromEditor(hint == QAbstractItemDelegate::EditNextItem);
}

void GridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // An editor kept open (a refused change, a question answered) has the
    // typing: the focus that comes back to the grid from elsewhere (the
    // window activated again) goes on to it. A click leaves it to the click.
    if (m_editor && m_editor->isVisible() && isEditing() && event->reason() != Qt::MouseFocusReason)
        m_editor->setFocus(event->reason());
}

void GridView::focusNeighbour(bool next)
{
    // Past the item view's own Tab handling, which would move the cell.
    QAbstractScrollArea::focusNextPrevChild(next);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    m_grid->currentCellChanged(previous, current);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (m_grid->viewKeyPress(event))
        return;
    QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent* event)
{
    m_grid->viewKeyRelease(event);
    QTableView::keyReleaseEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    m_grid->viewMouse(event);
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    m_grid->viewMouse(event);
    QTableView::mouseReleaseEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    m_grid->viewMouse(event);
    QTableView::mouseMoveEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click is the grid's event; it opens no editor.
    m_grid->viewMouse(event);
}

void GridView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    m_grid->viewFocusOut();
}

bool GridView::event(QEvent* event)
{
    // Ctrl+A selects the rows while the grid has the focus, before a menu
    // entry on the same keys; an open editor keeps it for its text.
    if (event->type() == QEvent::ShortcutOverride && !isEditing()
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        m_grid->viewLeft();
    return QTableView::viewportEvent(event);
}

} // namespace ov
