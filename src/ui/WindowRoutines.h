#pragma once
// Window routines: topmost state and bringing a window to the foreground.

#include "common/Events.h"

#include <QString>

class QWidget;

namespace ov {

// Above all normal windows, without moving, sizing or activating it.
void MakeTopmost(QWidget* window);
void MakeNotTopmost(QWidget* window);
// The top-level window with exactly this title is brought to the
// foreground; false (and a debug message) when there is none.
bool BringWindowToForeground(const QString& title);

} // namespace ov
