#include "data/DataEvents.h"

namespace ov {

DataNotifier& dataNotifier()
{
    static DataNotifier notifier;
    return notifier;
}

} // namespace ov
