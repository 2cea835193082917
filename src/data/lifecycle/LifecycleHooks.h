#pragma once
// What the database lifecycle asks of the windows: menu states, the main
// caption, unloading the child windows, the location list. The main window
// installs these; each member may stay empty, and then nothing happens.

#include <QString>
#include <functional>

namespace ov {

struct LifecycleHooks {
    std::function<void()> setMenusNoDatabase;
    std::function<void()> setMenusDatabaseOpen;
    std::function<void(const QString& caption)> setMainCaption;
    // Unloads every window except the main window.
    std::function<void()> hideAllWindows;
    // Shows the location list window (after a new database is made).
    std::function<void()> showLocationList;
};

LifecycleHooks& lifecycleHooks();

// "Orvane" with no database, else "Orvane - " + the file name without folder.
QString MainCaption(const QString& databasePath);
// The same with " (read-only)" after the file name when readOnly.
QString MainCaption(const QString& databasePath, bool readOnly);

// The hooks, each called only when installed.
void callSetMenusNoDatabase();
void callSetMenusDatabaseOpen();
void callSetMainCaption(const QString& caption);
void callHideAllWindows();
void callShowLocationList();

} // namespace ov
