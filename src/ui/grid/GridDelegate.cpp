/*
 * Paints a DataGrid's cells and makes their editors, asking the grid for column settings, current
 * cell and marquee style at each call and keeping no state but the grid pointer. paint() works
 * from the bottom up: highlight fills, then the cell's content by Qt's own path or by
 * paintKeepingTail(), then the marquee lines and the button. createEditor() registers each editor
 * with the GridView and setEditorData() fills it; the view later takes the text back through
 * editorText(), not through setModelData(). Drawing, clicking and editor width agree on the
 * button's place because all three take it from buttonRect().
 */
#include "ui/grid/GridDelegate.h"

#include "ui/grid/DataGrid.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace ov {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) { }

// Covers the two kinds of widget makeEditor() builds. A null or any other widget gives an empty
// string, as both casts then yield null.
QString GridDelegate::editorText(const QWidget* editor)
{
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return {};
}

QRect GridDelegate::buttonRect(const QRect& cell)
{
    // The button is as wide as the cell is high, up to 18 pixels. QRect::right() is left + width -
    // 1, hence the + 1 below: a cell 100 wide and 20 high at 0 has right 99, so the button covers
    // 82 to 99.
    const int w = qMin(cell.height(), 18);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

GridDelegate::TailLayout GridDelegate::layOutTail(const QFontMetrics& fm, const QRect& area, const QString& text,
                                                  int tail)
{
    TailLayout out;
    if (text.size() <= tail) {
        out.tail = text.trimmed();
    } else {
        // With a tail of 2, "Main Street 12" splits into "Main Street" and "12". The blanks go
        // before eliding, so they take none of the head's width.
        out.head = text.left(text.size() - tail);
        while (!out.head.isEmpty() && out.head.back().isSpace())
            out.head.chop(1);
        out.tail = text.right(tail).trimmed();
    }
    const int tailWidth = fm.horizontalAdvance(out.tail);
    out.tailRect = QRect(area.right() - tailWidth + 1, area.top(), tailWidth, area.height());
    // Two blanks part the head from the tail, but just when both have text. In an area 100 wide, a
    // tail of 14 and a blank of 4 leave the head 100 - 14 - 8 = 78.
    const int gap = out.tail.isEmpty() || out.head.isEmpty() ? 0 : 2 * fm.horizontalAdvance(QLatin1Char(' '));
    // A tail wider than the area would make this width negative; the head then gets 0 and the tail
    // starts left of the area.
    out.headRect = QRect(area.left(), area.top(), qMax(0, area.width() - tailWidth - gap), area.height());
    out.head = fm.elidedText(out.head, Qt::ElideRight, out.headRect.width());
    return out;
}

// Takes the option by value, because it fills it from the model and then empties its text. Palette
// changes made by paint() survive, except where the model gives a colour of its own, as it does
// for selected rows.
void GridDelegate::paintKeepingTail(QPainter* painter, QStyleOptionViewItem opt, const QModelIndex& index,
                                    int tail) const
{
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell without its text, then the two parts of it.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Emptied only after the text rectangle is known, since a style may work that out from the
    // option's text.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // The inset Qt's common style gives item text, so these columns line up with the ordinary
    // ones.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const TailLayout parts = layOutTail(QFontMetrics(opt.font), textRect.adjusted(margin, 0, -margin, 0), text, tail);
    // Disabled is tested first, because a disabled cell can stand in an active window.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, QPalette::Text));
    // Keeps a tail wider than its cell from running into the neighbour; restore() puts the earlier
    // clip back.
    painter->setClipRect(opt.rect);
    painter->drawText(parts.headRect, Qt::AlignLeft | Qt::AlignVCenter, parts.head);
    painter->drawText(parts.tailRect, Qt::AlignRight | Qt::AlignVCenter, parts.tail);
    painter->restore();
}

bool GridDelegate::hasButton(const QModelIndex& index) const
{
    return index.column() < m_grid->columnCount() && m_grid->column(index.column()).button();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = makeEditor(parent, index);
    // noteEditor() records the view's current index as the cell being edited, so an editor must be
    // opened on the current cell. Without this call GridView::commitData() would ignore the editor
    // as not its own.
    static_cast<GridView*>(m_grid->view())->noteEditor(editor);
    (void)option;
    return editor;
}

QWidget* GridDelegate::makeEditor(QWidget* parent, const QModelIndex& index) const
{
    const GridColumn& col = m_grid->column(index.column());
    const ValueItems& items = col.valueItems();
    // A column set to a combo but without items falls through to the plain line.
    if (items.presentAsCombo && items.count() > 0) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(!items.restrictToList);
        // Text typed into an editable combo must not be added to its list on Enter.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(items.comboTexts());
        combo->setMaxVisibleItems(items.maxComboItems > 0 ? items.maxComboItems : 10);
        // A combo restricted to its list isn't editable and has no line edit, so the typing limit
        // applies to editable ones alone. A width of 0 sets no limit.
        if (combo->lineEdit() && col.dataWidth() > 0)
            combo->lineEdit()->setMaxLength(col.dataWidth());
        combo->setFrame(false);
        return combo;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    if (col.dataWidth() > 0)
        line->setMaxLength(col.dataWidth());
    line->setAlignment(col.alignment());
    return line;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // For EditRole the model gives the text the cell shows, translated and formatted, not the raw
    // field value.
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // MatchFixedString ignores case, so "abc" picks an entry "ABC" and the editor then shows
        // the entry's spelling. A text not in the list is kept in an editable combo; a restricted
        // one is left with nothing chosen, and editorText() then returns an empty string.
        const int at = combo->findText(text, Qt::MatchFixedString);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(-1);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void GridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The grid stores edits itself (GridView::commitData), so that its
    // before-update event can refuse them and keep the editor open.
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The editor stops one pixel short of the button, which stays visible and clickable during an
    // edit: with the button at 82, the editor ends at 81.
    QRect r = option.rect;
    if (hasButton(index))
        r.setRight(buttonRect(option.rect).left() - 1);
    editor->setGeometry(r);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills the option first, as the changes below must have the last word. Both ways of
    // painting come through here, so wrapping follows the column whatever the view's own setting.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() < m_grid->columnCount() && m_grid->column(index.column()).wrapText())
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
    // The grid draws its own marquee; selected rows come from the model.
    option->state &= ~QStyle::State_HasFocus;
    option->state &= ~QStyle::State_Selected;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool currentRow = index.row() == m_grid->row();
    const bool currentCell = currentRow && index.column() == m_grid->col();
    const int marquee = m_grid->marqueeStyle();
    // Focus on the view or on an open editor counts as the grid's, since both are inside it.
    const bool focused = m_grid->hasFocus() || m_grid->isAncestorOf(QApplication::focusWidget());

    // Colour changes go into this copy. The marquee and the button below still use the colours of
    // the untouched option.
    QStyleOptionViewItem opt(option);
    // Highlighting styles: 3 the cell, 4 and 5 the row.
    const bool highlight = (marquee == 3 && currentCell) || ((marquee == 4 || marquee == 5) && currentRow);
    // A selected row is left out because the model already supplies its highlight as background
    // and text colours.
    if (highlight && !m_grid->isRowSelected(index.row())) {
        const QColor base = option.palette.color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        painter->fillRect(option.rect, base);
        opt.palette.setColor(QPalette::Text, option.palette.color(QPalette::HighlightedText));
        opt.palette.setBrush(QPalette::Base, base);
    }
    // Style 5 has just filled the whole row with the highlight; the current cell is filled again
    // in the button colour, to go with the raised edges drawn below.
    if (marquee == 5 && currentCell) {
        painter->fillRect(option.rect, option.palette.button());
        opt.palette.setColor(QPalette::Text, option.palette.color(QPalette::ButtonText));
    }
    // A kept tail wins over wrapping: the two-part drawing puts head and tail on one line.
    const int tail = index.column() < m_grid->columnCount() ? m_grid->column(index.column()).keptTail() : 0;
    if (tail > 0)
        paintKeepingTail(painter, opt, index, tail);
    else
        QStyledItemDelegate::paint(painter, opt, index);

    if (currentCell) {
        painter->save();
        // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so this keeps the right and bottom edges inside the cell.
        QRect r = option.rect.adjusted(0, 0, -1, -1);
        // On a selected row the marquee takes the selection's text colour:
        // drawn in the highlight colour it would vanish into the row.
        const bool selected = m_grid->isRowSelected(index.row());
        // Styles 3 and 4 show themselves by the fill above and draw no lines here.
        switch (marquee) {
        case 1:
            painter->setPen(
                QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(r);
            break;
        case 2:
        case 6:
            // A thin grey border while the focus is elsewhere, so the strong
            // one tells where the keys go.
            if (focused)
                painter->setPen(
                    QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
            else
                painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Dark), 1));
            // A two-pixel pen lies on both sides of its path, so the top and left edges move in by
            // one. In a cell 100 wide at 0 the sides run at 1 and 99 and cover pixels 0 to 1 and
            // 98 to 99.
            painter->drawRect(r.adjusted(1, 1, 0, 0));
            break;
        case 5:
            // Light above and left, dark below and right make the cell look raised. The dark lines
            // come second and so own the corners they share with the light ones.
            painter->setPen(option.palette.color(QPalette::Light));
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.topLeft(), r.bottomLeft());
            painter->setPen(option.palette.color(QPalette::Dark));
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
            break;
        default: break;
        }
        painter->restore();
    }
    // Drawn last, over the marquee, and in the current cell alone; editorEvent() tests for the
    // same cell.
    if (currentCell && hasButton(index)) {
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = option.palette;
        QStyle* style = m_grid->style();
        style->drawControl(QStyle::CE_PushButtonBevel, &button, painter);
        QStyleOption arrow;
        // A button 18 by 20 leaves the arrow 10 by 10.
        arrow.rect = button.rect.adjusted(4, 5, -4, -5);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    // The conditions under which paint() shows the button, so a press where no button is drawn
    // goes the usual way.
    if (event->type() == QEvent::MouseButtonPress && hasButton(index) && index.row() == m_grid->row()
        && index.column() == m_grid->col()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_grid->clickCellButton(index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace ov
