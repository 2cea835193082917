#pragma once
// The Caps Lock and Num Lock states. Qt does not report them, so they are
// read from the keyboard LEDs the kernel lists under /sys/class/leds; where
// there are none (a remote or virtual display) the program's own key presses
// of the two keys are counted instead.

#include <optional>

class QKeyEvent;

namespace ov {

// The host's answer, when it gives one.
std::optional<bool> hostCapsLock();
std::optional<bool> hostNumLock();

// Counted from the presses of the two keys seen so far.
void noteLockKey(const QKeyEvent* event);
bool countedCapsLock();
bool countedNumLock();

} // namespace ov
