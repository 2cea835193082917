#pragma once
// The main window: the multiple-document frame that holds the child windows,
// with its menu bar, the toolbar strip with the fast-find box and the seven
// picture buttons, and the status bar.

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;

namespace ov {

struct MainCommand;
class MainMenus;
class StatusPanels;
class ToolbarStrip;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    MainMenus* menus() const { return m_menus; }
    ToolbarStrip* toolbar() const { return m_toolbar; }
    StatusPanels* statusPanels() const { return m_status; }
    QComboBox* cboFastFind() const;

    // The three menu states.
    void SetMenusStartUp();
    void SetMenusNoDatabase();
    void SetMenusDatabaseOpen();
    // Shows the given list-window menu (Locations, Categories or Transfers)
    // and hides the other two; null hides all three.
    void ShowListMenu(QMenu* menu);

    // Unloads every window but the main window, then lets pending events run.
    void HideAllWindows();
    void setStatusText(const QString& text);
    void bringToFront();

    // Enables each entry and button whose command is there (its window
    // is built) and may run now, from the command table.
    void refreshCommandStates();
    // The same with the given answer for whether the open database takes
    // changes (the commands that write need it).
    void applyCommandStates(bool databaseTakesChanges);
    // The status bar follows [AppOptions] ShowStatusBar.
    void applyStatusBarOption();

    // The toolbar buttons' handlers, by index (0 Find, 1 Browser, 2 Locations,
    // 3 Categories, 4 Help, 5 Tutorial, 6 Transfers).
    void toolbarClick(int index);
    // The pop-up of a right-button press: the Browser menu (1), its
    // Locations (2) or Categories (3) list; null for the other buttons.
    QMenu* toolbarPopup(int index);
    // The table's row of a toolbar button, or null.
    const MainCommand* toolbarCommand(int index) const;

    // The Window menu's list of the open child windows, read afresh.
    void fillWindowList();

    // The unload handling: stores the fast-find list and where the frame
    // stood; a minimized frame is remembered as maximized.
    void Unload();
    // Closing by the program's own code skips the close handling.
    void closeFromCode();

    // The keyboard. The focus goes to a visible control of the active child
    // window: the one it had last, else its grid (on the current row), else
    // its first button; false when there is no such control.
    bool focusActiveChild();
    // That, else the fast-find box: where the focus goes when a menu, a
    // dialog or a window closes and leaves it nowhere visible.
    void focusActiveWindow();
    // F6: between the fast-find box and the active child window.
    void switchFastFindFocus();
    // Ctrl+K: the fast-find box, its text selected.
    void focusFastFind();

protected:
    // Application-wide: the active child's own Alt letters before the menu
    // bar's, Esc out of a menu back to the window, the focus check when a
    // window or menu closes, and the topmost windows under a modal one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the windows below and the data layer tell the frame.
    void connectNotifiers();
    void connectMenus();
    void connectToolbar();
    void loadFastFindList();
    void saveFastFindList();
    void onActivated();
    void onMinimized();
    void onRestored();
    // The visible, enabled controls of the active child window whose Alt
    // letter is the key's; empty when the key is not such a letter or the
    // menu bar, a menu or a modal window has the keyboard.
    QList<QWidget*> childMnemonicTargets(const QKeyEvent& key) const;
    void pressMnemonic(const QList<QWidget*>& targets);
    // A letter typed in one of the menus; false leaves it to the menu.
    bool chooseByMenuLetter(QMenu* menu, const QKeyEvent& key);
    void enterMenuBar();
    void leaveMenuBarAfterMenu();
    void scheduleFocusCheck();
    void checkFocus();
    bool activateBehindModal();
    // A modal or topmost window came or went: keepModalOnTop, once the events are through.
    void windowCameOrWent(QWidget* window);
    void keepModalOnTop();
    void keepAboveTheFrame(QWidget* window);

    QMdiArea* m_mdi = nullptr;
    ToolbarStrip* m_toolbar = nullptr;
    StatusPanels* m_status = nullptr;
    MainMenus* m_menus = nullptr;
    bool m_closingFromCode = false;
    bool m_unloaded = false;
    bool m_everShown = false; // a frame never shown has nothing to remember
    bool m_minimized = false;
    bool m_focusCheckPending = false;
    // The window of ours that a modal window that had the keyboard leaves
    // behind when it closes: it is activated should the window manager
    // leave no window active.
    QPointer<QWidget> m_activateAfterModal;
    bool m_mnemonicPending = false; // the shortcut override of a child's letter was taken
    bool m_modalCheckPending = false;
    // Topmost windows that lost the mark while a modal window is up.
    QList<QPointer<QWidget>> m_loweredForModal;
};

frmMain* mainWindow(); // the one main window, or null before start-up made it

} // namespace ov
