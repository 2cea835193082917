#pragma once
// The main window: the multiple-document frame that holds the child windows,
// with its menu bar and status bar.

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMenu;

namespace ov {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

    // The three menu states.
    void SetMenusStartUp();
    void SetMenusNoDatabase();
    void SetMenusDatabaseOpen();

    // Unloads every window but the main window.
    void HideAllWindows();
    void setStatusText(const QString& text);
    void bringToFront();

    // The unload handling: remembers where the frame stood; a minimized
    // frame is remembered as maximized.
    void Unload();
    // Closing by the program's own code skips the close handling.
    void closeFromCode();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();

    QMdiArea* m_mdi = nullptr;
    QLabel* m_message = nullptr;
    QMenu* m_blankMenu = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    bool m_closingFromCode = false;
    bool m_unloaded = false;
    bool m_everShown = false;   // a frame never shown has nothing to remember
};

frmMain* mainWindow();   // the one main window, or null before start-up made it

} // namespace ov
