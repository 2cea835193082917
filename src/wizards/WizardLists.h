#pragma once
// Filling the wizards' lists from the open database.

#include <QString>
#include <QVariant>

class QComboBox;

namespace ov {

// Fills the box from a statement of two columns: the first is each entry's
// data (Qt::UserRole), the second its text. The box is emptied first.
void FillListFromQuery(QComboBox* box, const QString& sql);
// Adds an entry where its text belongs in a list sorted without regard to
// case; its index.
int AddSortedEntry(QComboBox* box, const QString& text, const QVariant& data);

} // namespace ov
