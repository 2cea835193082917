/*
 * Hands out the single hooks object, created on the first call, that all callers share.
 */
#include "browser/BrowserHooks.h"

namespace ov {

BrowserHooks& browserHooks()
{
    static BrowserHooks hooks;
    return hooks;
}

} // namespace ov
