/*
 * Hands each caller the same library object, constructed on first call.
 */
#include "wizards/WizardResources.h"

#include "ui/resources/ResourceLibrary.h"

namespace ov {

ResourceLibrary& wizardLibrary()
{
    static ResourceLibrary library;
    return library;
}

} // namespace ov
