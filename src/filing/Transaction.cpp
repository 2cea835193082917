/*
 * Ties a transaction on workspace 0 to an object's lifetime: without a successful commit it is
 * rolled back, and m_active, cleared before either ending, keeps it from being ended twice.
 */
#include "filing/Transaction.h"

#include "engine/Workspace.h"

namespace ov {

FilingTransaction::FilingTransaction()
{
    if (dao::Workspace* ws = dao::Workspaces(0))
        m_active = ws->BeginTrans();
}

FilingTransaction::~FilingTransaction()
{
    rollback();
}

bool FilingTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    dao::Workspace* ws = dao::Workspaces(0);
    if (ws->CommitTrans())
        return true;
    ws->Rollback();
    return false;
}

void FilingTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    dao::Workspaces(0)->Rollback();
}

} // namespace ov
