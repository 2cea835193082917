#pragma once
// The busy indicator: a stack of saved mouse pointers and status texts. Long
// operations push it with a status text and pop it when done.

#include "common/Messages.h"

#include <QString>

namespace ov {

// Mouse-pointer kinds by their numbers.
inline constexpr int kDefaultPointer = 0;
inline constexpr int kArrowPointer = 1;
inline constexpr int kCrossPointer = 2;
inline constexpr int kIBeamPointer = 3;
inline constexpr int kHourglassPointer = 11;
inline constexpr int kArrowHourglassPointer = 13;

class clsWaiter {
public:
    static constexpr int kSlots = 100;

    // Saves the current pointer and status text, sets the pointer kind and,
    // when a message is given, shows it in the status panel.
    void Push(int pointerKind = kHourglassPointer);
    void Push(int pointerKind, const TextRef& message);
    // Restores the pointer and text saved by the matching Push. Popping an
    // empty stack resets it: default pointer, empty status panel.
    void Pop();
    // Empties the stack: default pointer, status text 9001.
    void Clear();

    int depth() const { return m_next - 1; }
    int currentPointer() const { return m_pointer; }

private:
    void push(int pointerKind, const QString* message);
    void applyPointer(int kind);

    struct Slot {
        int pointer = kDefaultPointer;
        QString statusText;
    };
    Slot m_slots[kSlots];
    int m_next = 1; // index of the next free slot, 1 when empty
    int m_pointer = kDefaultPointer;
    bool m_overrideSet = false; // we hold one override cursor of the application
};

// The one busy indicator of the program.
clsWaiter& HourglassStack();

} // namespace ov
