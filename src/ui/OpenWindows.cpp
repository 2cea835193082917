/*
 * Records the open child windows by caption and reopens them at the next start. Saving and
 * restoring share the numbered keys of one settings section, where F1 is the topmost window. The
 * restore runs in two passes, loading under a wait pointer first and showing afterwards, bottom
 * window first.
 */
#include "ui/OpenWindows.h"

#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ov {

namespace {

const QString kZorder = QStringLiteral("Zorder");

QString zKey(int n)
{
    return QLatin1Char('F') + QString::number(n);
}

const RestorableWindow* lookUp(const RestorableWindows& windows, const QString& caption)
{
    for (const RestorableWindow& w : windows) {
        if (w.caption == caption)
            return &w;
    }
    return nullptr;
}

} // namespace

void SaveWindowZOrder(QWidget* mainWindow)
{
    // Emptied before the checks below, so a run with two children leaves F3 to F5 blank instead of
    // naming windows of an earlier run.
    for (int n = 1; n <= 5; ++n)
        WriteIni(kZorder, zKey(n), QString());
    if (!mainWindow)
        return;
    // The MDI area itself is accepted in place of the main window.
    QMdiArea* area = qobject_cast<QMdiArea*>(mainWindow);
    if (!area)
        area = mainWindow->findChild<QMdiArea*>();
    if (!area)
        return;
    // Stacking order lists the topmost window last.
    const QList<QMdiSubWindow*> children = area->subWindowList(QMdiArea::StackingOrder);
    int n = 1;
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        const QMdiSubWindow* sub = *it;
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        WriteIni(kZorder, zKey(n++), caption.left(255));
    }
}

void RestoreOpenWindows(const RestorableWindows& windows)
{
    clsWaiter& hourglass = HourglassStack();
    if (DebugFlagSet())
        hourglass.Push(kHourglassPointer, QStringLiteral("Restoring opened windows..."));
    else
        hourglass.Push(kHourglassPointer);
    hourglass.Push(kHourglassPointer, QStringLiteral("Loading Forms"));

    // Slot 0 stays unused so that index and key number agree; the second pass uses the captions
    // kept here without reading the settings again.
    QString captions[6];
    for (int n = 5; n >= 1; --n) {
        captions[n] = ReadIni(kZorder, zKey(n));
        if (const RestorableWindow* w = lookUp(windows, captions[n]); w && w->load)
            w->load();
    }

    hourglass.Pop();
    HideSplashIfShown();

    // Bottom first, so that F1 ends up on top.
    for (int n = 5; n >= 1; --n) {
        if (const RestorableWindow* w = lookUp(windows, captions[n]); w && w->show)
            w->show();
    }

    hourglass.Pop();
    ShowStatusText(9001);
}

} // namespace ov
