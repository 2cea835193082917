/*
 * Makes the main window's newLocation hook open the location wizard, reading the parent window at
 * call time.
 */
#include "wizards/InstallWizardHooks.h"

#include "wizards/dlgLocationWiz.h"

#include "ui/MainWindowHooks.h"

namespace ov {

void installWizardHooks()
{
    mainWindowHooks().newLocation = [] { ShowLocationWizard(std::nullopt, mainWindowParts().window); };
}

} // namespace ov
