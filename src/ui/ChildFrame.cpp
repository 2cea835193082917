/*
 * Puts the keyboard focus back after Qt has handled a window state change, then calls
 * stateChanged().
 */
#include "ui/ChildFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace ov {

void ChildFrame::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    // Held in a QPointer because the widget could be deleted while the base class handles the
    // event.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    QMdiSubWindow::changeEvent(event);
    if (focus && focus->isVisible() && focus->isEnabled() && !focus->hasFocus() && window()->isActiveWindow())
        focus->setFocus(Qt::OtherFocusReason);
    stateChanged();
}

} // namespace ov
