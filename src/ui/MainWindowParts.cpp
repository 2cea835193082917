/*
 * Holds the shared main-window pointers and the notifier, each built on first use.
 */
#include "ui/MainWindowParts.h"

namespace ov {

MainWindowParts& mainWindowParts()
{
    static MainWindowParts parts;
    return parts;
}

WindowNotifier& windowNotifier()
{
    static WindowNotifier notifier;
    return notifier;
}

} // namespace ov
