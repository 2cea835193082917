#pragma once
// The frame of an MDI child window that keeps the keyboard where it was
// across a maximize or a restore: Qt hides the frame while its state
// changes, which hands the focus on to the next control (the first button
// of the window's command bar).

#include <QMdiSubWindow>

namespace ov {

class ChildFrame : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void changeEvent(QEvent* event) override;
    // Called after a change of the frame's state (maximized, minimized,
    // normal), once the new state is in.
    virtual void stateChanged() { }
};

} // namespace ov
