// The busy indicator.

#include "common/Hourglass.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>

namespace ov {
namespace {

// Keeps a stack of pointer kinds and status texts, so that nested long operations can put back
// what they found. Both Push overloads end in push, which saves the current pair before setting
// the new one, and Pop takes the last pair off again. Every pointer change goes through
// applyPointer, which records the kind and turns it into at most one Qt override cursor; kinds
// with no case here become the wait cursor.
Qt::CursorShape shapeOf(int kind)
{
    switch (kind) {
    case kArrowPointer: return Qt::ArrowCursor;
    case kCrossPointer: return Qt::CrossCursor;
    case kIBeamPointer: return Qt::IBeamCursor;
    case kArrowHourglassPointer: return Qt::BusyCursor;
    case kHourglassPointer:
    default: return Qt::WaitCursor;
    }
}

} // namespace

clsWaiter& HourglassStack()
{
    static clsWaiter waiter;
    return waiter;
}

void clsWaiter::applyPointer(int kind)
{
    // Recorded before the application check, so currentPointer() and the saved slots stay right in
    // a program without a GUI.
    m_pointer = kind;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // One override cursor of our own, changed in place, so other users of
    // the override stack are left alone.
    if (kind == kDefaultPointer) {
        if (m_overrideSet) {
            QGuiApplication::restoreOverrideCursor();
            m_overrideSet = false;
        }
    } else if (m_overrideSet) {
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(kind)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(kind)));
        m_overrideSet = true;
    }
}

void clsWaiter::push(int pointerKind, const QString* message)
{
    if (m_next > kSlots) {
        qWarning("HourglassStack nested deeper than %d", kSlots);
    } else {
        // m_next counts from 1 and the array from 0: the first push fills m_slots[0] and leaves
        // m_next at 2.
        m_slots[m_next - 1].pointer = m_pointer;
        m_slots[m_next - 1].statusText = StatusText();
        ++m_next;
    }
    applyPointer(pointerKind);
    if (message)
        ShowStatusText(*message);
}

void clsWaiter::Push(int pointerKind)
{
    push(pointerKind, nullptr);
}

void clsWaiter::Push(int pointerKind, const TextRef& message)
{
    const QString text = message.resolve();
    push(pointerKind, &text);
}

void clsWaiter::Pop()
{
    if (m_next <= 1) {
        m_next = 1;
        applyPointer(kDefaultPointer);
        ShowStatusText(QString());
        return;
    }
    --m_next;
    const Slot& slot = m_slots[m_next - 1];
    applyPointer(slot.pointer);
    ShowStatusText(slot.statusText);
}

void clsWaiter::Clear()
{
    m_next = 1;
    applyPointer(kDefaultPointer);
    ShowStatusText(9001);
}

} // namespace ov
