/*
 * Keeps the one program-wide set of hooks, built on first use.
 */
#include "data/access/AccessHooks.h"

namespace ov {

AccessHooks& accessHooks()
{
    static AccessHooks hooks;
    return hooks;
}

} // namespace ov
