#pragma once
// Record creation, the same for every table: a new row of "SELECT * FROM "
// + table, its key from GetNextID(table, keyField, 1), the caller's fields,
// saved with UpdateWithRetry and the caller's description.

#include <QString>
#include <functional>

namespace dao {
class Recordset;
}

namespace ov {

// fill sets the other fields of the new row (the key is already set). The
// new key, or -1 when nothing was stored: no key could be had, or the user
// gave up the save.
int CreateRecord(const QString& table, const QString& keyField, const QString& description,
                 const std::function<void(dao::Recordset&)>& fill);

} // namespace ov
