#pragma once
// The event loop as the routines below the windows may touch it.

namespace ov {

// Lets pending window events run (nothing without an application object).
void DoEvents();

} // namespace ov
