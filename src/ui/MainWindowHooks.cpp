/*
 * Keeps the hooks, the main window's parts and two handlers in function-local statics, created on
 * first use, so windows can reach them in whatever order they are built. Showing or hiding a list
 * menu and refreshing the commands do nothing until a handler is installed.
 */
#include "ui/MainWindowHooks.h"

namespace ov {
namespace {

std::function<void(ListMenu, bool)>& listMenuHandler()
{
    static std::function<void(ListMenu, bool)> handler;
    return handler;
}

std::function<void()>& refreshHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

MainWindowHooks& mainWindowHooks()
{
    static MainWindowHooks hooks;
    return hooks;
}

MainWindowParts& mainWindowParts()
{
    static MainWindowParts parts;
    return parts;
}

void ShowListMenu(ListMenu menu)
{
    if (listMenuHandler())
        listMenuHandler()(menu, true);
}

void HideListMenu(ListMenu menu)
{
    if (listMenuHandler())
        listMenuHandler()(menu, false);
}

void setListMenuHandler(std::function<void(ListMenu menu, bool show)> handler)
{
    // Replaces the former handler; an empty function makes both calls do nothing again.
    listMenuHandler() = std::move(handler);
}

void RefreshMainWindowCommands()
{
    if (refreshHandler())
        refreshHandler()();
}

void setCommandRefreshHandler(std::function<void()> handler)
{
    refreshHandler() = std::move(handler);
}

} // namespace ov
