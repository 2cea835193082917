/*
 * Keeps one process-wide set of callbacks through which database code reaches the windows, and
 * composes the main window's caption. Each call function looks in the shared set at the moment of
 * the call, so a callback can be installed or replaced at any time.
 */
#include "data/lifecycle/LifecycleHooks.h"

#include "common/Files.h"
#include "common/Messages.h"

namespace ov {

LifecycleHooks& lifecycleHooks()
{
    // Built on first use, so a callback can be installed before anything else has touched the set.
    static LifecycleHooks hooks;
    return hooks;
}

QString MainCaption(const QString& databasePath)
{
    const QString product = QString::fromLatin1(kBoxTitle);
    if (databasePath.isEmpty())
        return product;
    return product + QStringLiteral(" - ") + FileNamePart(databasePath);
}

QString MainCaption(const QString& databasePath, bool readOnly)
{
    QString caption = MainCaption(databasePath);
    // With no database the caption stays the bare product name, even when readOnly is true.
    if (readOnly && !databasePath.isEmpty())
        caption += QStringLiteral(" (read-only)");
    return caption;
}

void callSetMenusNoDatabase()
{
    if (lifecycleHooks().setMenusNoDatabase)
        lifecycleHooks().setMenusNoDatabase();
}

void callSetMenusDatabaseOpen()
{
    if (lifecycleHooks().setMenusDatabaseOpen)
        lifecycleHooks().setMenusDatabaseOpen();
}

void callSetMainCaption(const QString& caption)
{
    if (lifecycleHooks().setMainCaption)
        lifecycleHooks().setMainCaption(caption);
}

void callHideAllWindows()
{
    if (lifecycleHooks().hideAllWindows)
        lifecycleHooks().hideAllWindows();
}

void callShowLocationList()
{
    if (lifecycleHooks().showLocationList)
        lifecycleHooks().showLocationList();
}

} // namespace ov
