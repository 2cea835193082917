// Topmost state and foreground.

#include "ui/WindowRoutines.h"

#include "common/Messages.h"

#include <QApplication>
#include <QWidget>

namespace ov {
namespace {

void setTopmost(QWidget* window, bool on)
{
    // A null window, or a flag already in the wanted state, skips the re-creation of the native
    // window; DoEvents() runs on both paths.
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) {
        DoEvents();
        return;
    }
    // Read before the flag changes: afterwards isVisible() would be false and a window that had
    // been on screen would stay hidden.
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the flag re-creates the native window, which hides it.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        // Shown without activation so that the focus stays where it is; the attribute's earlier
        // value is put back afterwards.
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->setGeometry(geometry);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    }
    DoEvents();
}

} // namespace

void MakeTopmost(QWidget* window)
{
    setTopmost(window, true);
}

void MakeNotTopmost(QWidget* window)
{
    setTopmost(window, false);
}

bool BringWindowToForeground(const QString& title)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            // Hidden windows are passed over, and the first exact, case-sensitive match ends the
            // search.
            if (w->windowTitle() == title && w->isVisible()) {
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
                return true;
            }
        }
    }
    DebugMessage(title + QStringLiteral(" window was not found by BringWindowToForeground()"));
    return false;
}

} // namespace ov
