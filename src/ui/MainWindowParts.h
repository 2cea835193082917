#pragma once
// Where the child windows live, and what they tell the main window. The main
// window fills MainWindowParts when it is built; the windows below it put
// themselves into its MDI area and parent their dialogs on it. They tell it
// of facts (a list window became active, the browser became active, their
// commands' states changed) through the window notifier; the main window
// connects to it.
//
// The Help toolbar button opens the topic of the active child window: a
// child window gives it as its int property "helpContext".

#include <QObject>
#include <QPointer>

class QMdiArea;
class QWidget;

namespace ov {

// The top menus of the three list windows.
enum class ListMenu { Locations, Categories, Transfers };

// The parts of the main window other windows use. Null until the main window
// is built (and again after it is gone).
struct MainWindowParts {
    QPointer<QWidget> window;
    QPointer<QMdiArea> mdiArea;
};

MainWindowParts& mainWindowParts();

class WindowNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A list window became the active child window (shown: true) or stopped
    // being it (false); the main window shows or hides its top menu.
    void listWindowActive(ov::ListMenu menu, bool active);
    // The browser became the active child window or stopped being it.
    void browserActive(bool active);
    // Something the main window's entries depend on changed (a window
    // opened or closed, a selection changed).
    void commandStatesChanged();
    // The user asked from a child window for the fast-find box (Ctrl+Alt+Q).
    void fastFindBoxWanted();
};

// The program's one notifier of the windows.
WindowNotifier& windowNotifier();

} // namespace ov
