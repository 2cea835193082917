/*
 * Walks the tables of an open database and grants the zero-length permission field by field,
 * asking first, so fields that already have it are left alone.
 */
#include "data/ZeroLength.h"

#include "data/SchemaTables.h"
#include "engine/Database.h"

namespace ov {

bool EnsureZeroLengthAllowed(dao::Database& db)
{
    bool allDone = true;
    dao::TableDefCollection& tables = db.TableDefs();
    const int tableCount = tables.Count();
    for (int t = 0; t < tableCount; ++t) {
        std::shared_ptr<dao::TableDef> table = tables(t);
        if (!table)
            continue;
        for (const std::shared_ptr<dao::Field>& field : table->Fields()) {
            if (schema::isTextType(field->Type()) && !field->AllowZeroLength()) {
                // A refusal is only noted here; the loop goes on and the result turns false at the
                // end.
                if (!field->setAllowZeroLength(true))
                    allDone = false;
            }
        }
    }
    return allDone;
}

} // namespace ov
