#pragma once
// Window routines: topmost state and bringing a window to the foreground.

#include <QString>

class QWidget;

namespace ov {

// Above all normal windows, without moving, sizing or activating it.
void MakeTopmost(QWidget* window);
void MakeNotTopmost(QWidget* window);
// The top-level window with exactly this title is brought to the
// foreground; false (and a debug message) when there is none.
bool BringWindowToForeground(const QString& title);
// Lets pending window events run (nothing without an application object).
void DoEvents();

} // namespace ov
