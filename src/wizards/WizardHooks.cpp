/*
 * Holds the one WizardHooks object, built on the first call and shared by its callers.
 */
#include "wizards/WizardHooks.h"

namespace ov {

WizardHooks& wizardHooks()
{
    static WizardHooks hooks;
    return hooks;
}

} // namespace ov
