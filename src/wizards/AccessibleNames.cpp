/*
 * Gives the edit line of an editable combo box an accessible name: the box's own when it has one,
 * otherwise the text of its buddy label without the ampersands.
 */
#include "wizards/AccessibleNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ov {

void NameComboEditLines(QWidget& window)
{
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        QLineEdit* line = box->lineEdit();
        // Boxes that are not editable have no edit line, and a name already set is kept.
        if (!line || !line->accessibleName().isEmpty())
            continue;
        QString name = box->accessibleName();
        for (const QLabel* label : labels)
            if (name.isEmpty() && label->buddy() == box)
                name = label->text().remove(QLatin1Char('&'));
        line->setAccessibleName(name);
    }
}

} // namespace ov
