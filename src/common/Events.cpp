/*
 * Lets code without a window of its own run the pending Qt events, and does nothing while no
 * application object exists.
 */
#include "common/Events.h"

#include <QCoreApplication>

namespace ov {

void DoEvents()
{
    // Event handlers run inside this call, so a caller's state may have changed when it returns.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace ov
