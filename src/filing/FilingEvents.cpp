#include "filing/FilingEvents.h"

namespace ov {

FilingNotifier& filingNotifier()
{
    static FilingNotifier notifier;
    return notifier;
}

} // namespace ov
