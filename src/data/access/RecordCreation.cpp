#include "data/access/RecordCreation.h"

#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/EngineMessages.h"

namespace ov {

int CreateRecord(const QString& table, const QString& keyField, const QString& description,
                 const std::function<void(dao::Recordset&)>& fill)
{
    // Append-only: adding a row needs none of the rows already there.
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM ") + table, dao::dbAppendOnly);
    if (!rs)
        return -1;
    if (!rs->AddNew())
        return -1;
    const int key = GetNextID(table, keyField, 1);
    if (key == -1) {
        // Never a row without a valid key.
        rs->CancelUpdate();
        return -1;
    }
    rs->setValue(keyField, key);
    if (fill)
        fill(*rs);
    if (!UpdateWithRetry(*rs, description)) {
        rs->CancelUpdate();
        return -1;
    }
    rs->Close();
    return key;
}

} // namespace ov
