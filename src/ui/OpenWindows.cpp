/*
 * Saves the captions of the open child windows by stacking order and reopens those windows at a
 * later start. Windows enter load and show functions in a registry under their caption, and must
 * do so before RestoreOpenWindows runs to be found. Restoring makes two passes over the saved
 * captions, first loading, then showing.
 */
#include "ui/OpenWindows.h"

#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <map>

namespace ov {

namespace {

struct Restorable {
    std::function<void()> show;
    std::function<void()> load;
};

std::map<QString, Restorable>& registry()
{
    static std::map<QString, Restorable> windows;
    return windows;
}


const QString kZorder = QStringLiteral("Zorder");

QString zKey(int n)
{
    return QLatin1Char('F') + QString::number(n);
}

const Restorable* lookUp(const QString& caption)
{
    const auto it = registry().find(caption);
    return it == registry().end() ? nullptr : &it->second;
}

} // namespace

void registerRestorableWindow(const QString& caption, std::function<void()> show, std::function<void()> load)
{
    registry()[caption] = Restorable{std::move(show), std::move(load)};
}

void unregisterRestorableWindow(const QString& caption)
{
    registry().erase(caption);
}

bool isRestorableWindow(const QString& caption)
{
    return lookUp(caption) != nullptr;
}

void SaveWindowZOrder(QWidget* mainWindow)
{
    // Emptied before the early returns, so entries of an earlier run do not survive, even with
    // fewer windows open now.
    for (int n = 1; n <= 5; ++n)
        WriteIni(kZorder, zKey(n), QString());
    if (!mainWindow)
        return;
    // The caller may pass the area itself or a window that contains it.
    QMdiArea* area = qobject_cast<QMdiArea*>(mainWindow);
    if (!area)
        area = mainWindow->findChild<QMdiArea*>();
    if (!area)
        return;
    // Stacking order lists the topmost window last.
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::StackingOrder);
    int n = 1;
    // Walked backwards: with A, B and C stacked from bottom to top, F1 gets C, F2 gets B and F3
    // gets A.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const QMdiSubWindow* sub = *it;
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        WriteIni(kZorder, zKey(n++), caption.left(255));
    }
}

void RestoreOpenWindows()
{
    clsWaiter& hourglass = HourglassStack();
    if (DebugFlagSet())
        hourglass.Push(kHourglassPointer, QStringLiteral("Restoring opened windows..."));
    else
        hourglass.Push(kHourglassPointer);
    hourglass.Push(kHourglassPointer, QStringLiteral("Loading Forms"));

    // Slot 0 stays unused so that the index equals the number in the key.
    QString captions[6];
    for (int n = 5; n >= 1; --n) {
        captions[n] = ReadIni(kZorder, zKey(n));
        // A copy: a window may register itself again while it loads.
        if (const Restorable* w = lookUp(captions[n]); w && w->load)
            std::function<void()>(w->load)();
    }

    hourglass.Pop();
    HideSplashIfShown();

    // Bottom first, so that F1 ends up on top.
    for (int n = 5; n >= 1; --n) {
        // Looked up afresh, since loading may have changed the registry and a pointer from the
        // first pass could be stale.
        if (const Restorable* w = lookUp(captions[n]); w && w->show)
            std::function<void()>(w->show)();
    }

    hourglass.Pop();
    ShowStatusText(9001);
}

} // namespace ov
