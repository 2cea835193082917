#pragma once
// The menu bar of the main window, built from the command table: every menu
// and entry with its caption, shortcut and object name (mnuFile, mnuFind,
// ...), and the three menu states. What the entries do is connected by
// frmMain, from the same table.

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace ov {

struct MainCommand;

class MainMenus : public QObject {
    Q_OBJECT
public:
    enum class State { StartUp, NoDatabase, DatabaseOpen };

    // One row of the table with the entry made for it (for a menu, the
    // menu's entry in its parent; null for a toolbar-only command).
    struct Placed {
        const MainCommand* command;
        QAction* action;
        QMenu* menu; // the menu itself for a menu row, else null
    };

    explicit MainMenus(QMenuBar* bar);

    // Shows and hides the entries of the state; entries the state does not
    // name keep their visibility.
    void applyState(State state);
    State state() const { return m_state; }

    // Shows one list window's top menu and hides the other two; null hides all three.
    void showListMenu(QMenu* menu);

    // By object name; null for a name that is not in the table.
    QMenu* menu(const char* name) const;
    QAction* action(const char* name) const;
    const QList<Placed>& placed() const { return m_placed; }
    // The table's row of an entry, or null for an entry a menu filled in itself.
    const MainCommand* commandOf(const QAction* action) const;

    QMenuBar* bar;

private:
    QList<Placed> m_placed;
    State m_state = State::StartUp;
};

} // namespace ov
