#pragma once
// Names for assistive technology where Qt finds none by itself.

class QWidget;

namespace ov {

// The edit line of every editable combo box in the window takes the text of
// the box's label (its buddy), as the box itself does; a screen reader then
// names the line the user types into.
void NameComboEditLines(QWidget& window);

} // namespace ov
