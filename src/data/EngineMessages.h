#pragma once
// Message routines that need the database engine: the retry prompt of a
// record save and the engine's error list.

#include "engine/Constants.h"
#include "base/Err.h"
#include "common/Messages.h"

#include <QString>

namespace dao {
class Recordset;
}

namespace ov {

// Stores the pending edit or addition of the record set; when that fails,
// asks "Update failed: <text> Do you want to try again?" and tries again on
// Yes. True when stored (or nothing was pending), false when the user gave
// up; the edit then stays pending for the caller to cancel.
bool UpdateWithRetry(dao::Recordset& rs, const QString& description);

// The loop itself, for any record set with EditMode() and Update().
template <class RecordSet>
bool UpdateWithRetryOn(RecordSet& rs, const QString& description)
{
    while (rs.EditMode() != dao::dbEditNone) {
        if (rs.Update())
            return true;
        const PromptAnswer answer =
            AskYesNo(QStringLiteral("Update failed: ") + description + QStringLiteral(" Do you want to try again?"));
        if (answer != PromptAnswer::Yes)
            return false;
        dao::Err().Clear();
    }
    return true;
}

// When an error is pending: each description of the engine's error list in
// a box of its own.
void ShowEngineErrors();

} // namespace ov
