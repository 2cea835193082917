/*
 * One set of callbacks serves the whole process, created on first use; each wrapper tests its
 * member first, since calling an empty std::function would throw.
 */
#include "filing/FilingHooks.h"

namespace ov {

FilingHooks& filingHooks()
{
    static FilingHooks hooks;
    return hooks;
}

void refreshBrowserData()
{
    if (filingHooks().refreshBrowser)
        filingHooks().refreshBrowser();
}

void refreshLocationList()
{
    if (filingHooks().refreshLocationList)
        filingHooks().refreshLocationList();
}

void letWindowsBreathe()
{
    if (filingHooks().processEvents)
        filingHooks().processEvents();
}

} // namespace ov
