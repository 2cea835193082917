/*
 * Fills a combo box from a snapshot and inserts single entries in sorted order.
 */
#include "wizards/WizardLists.h"

#include "data/access/Recordsets.h"
#include "engine/Dao.h"

#include <QComboBox>

namespace ov {

void FillListFromQuery(QComboBox* box, const QString& sql)
{
    if (!box)
        return;
    // Emptied before the query, so no old entries remain when the snapshot cannot be opened.
    box->clear();
    auto rs = OpenSnapshot(sql);
    if (!rs)
        return;
    while (!rs->EOF_()) {
        box->addItem(rs->Fields(1).Value().toString(), rs->Fields(0).Value());
        rs->MoveNext();
    }
    rs->Close();
}

int AddSortedEntry(QComboBox* box, const QString& text, const QVariant& data)
{
    int at = 0;
    // Equal texts are passed over: pear goes into Apple, Pear, Plum at index 2.
    while (at < box->count() && QString::compare(box->itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    box->insertItem(at, text, data);
    return at;
}

} // namespace ov
