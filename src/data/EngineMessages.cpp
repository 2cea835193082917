/*
 * Applies the header's retry loop to dao::Recordset and walks the engine's error list, from index
 * zero, into message boxes.
 */
#include "data/EngineMessages.h"

#include "engine/ErrorList.h"
#include "engine/Recordset.h"

namespace ov {

bool UpdateWithRetry(dao::Recordset& rs, const QString& description)
{
    return UpdateWithRetryOn(rs, description);
}

void ShowEngineErrors()
{
    if (!dao::Err().pending())
        return;
    const dao::ErrorList& errors = dao::Errors();
    for (int i = 0; i < errors.Count(); ++i)
        ShowMessage(errors(i).Description);
}

} // namespace ov
