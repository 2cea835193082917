#pragma once
// The Edit menu's clipboard commands on the control that has the focus.
// Controls without a text selection (buttons, grids, lists) are left alone.

#include <QString>

class QAction;
class QWidget;

namespace ov {

// The focused control of the program, or null.
QWidget* ActiveControl();
// True when the control has a text selection (edit boxes, editable lists,
// text areas).
bool HasTextSelection(QWidget* control);
QString SelectedTextOf(QWidget* control);

// When the Edit menu opens: Paste follows the clipboard; Cut and Copy follow
// the control's selection, or keep their state when it has none.
void UpdateEditMenu(QWidget* control, QAction* cut, QAction* copy, QAction* paste);

void CutSelection(QWidget* control);
void CopySelection(QWidget* control);
void PasteIntoSelection(QWidget* control);

} // namespace ov
