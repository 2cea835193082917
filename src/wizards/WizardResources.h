#pragma once
// The resource library of the wizard pictures, one for the program: loaded
// when a wizard window opens and freed when it closes.

namespace ov {

class ResourceLibrary;

ResourceLibrary& wizardLibrary();

} // namespace ov
