#pragma once
// The find utility's one window: a search box, the result grid and the
// File, Options and Help menus.

#include "data/query/clsQuery.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QPushButton;

namespace ov {
class DataGrid;
class DataSource;
} // namespace ov

namespace ov::find {

class frmBrowser : public QMainWindow {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;

    // The start-up after the window is shown: the last database, if any.
    void Startup();

    // The commands of the menus, for the menus and for tests.
    void FileOpen();
    // Opens a file chosen by the user or from the recent files.
    bool OpenFile(const QString& path);
    void FileClose();
    void StartOrvane();
    void OpenSelectedFile();
    void ToggleStayOnTop();
    void ShowHelpIndex();
    void OpenRecentFile(int index); // 1..4
    void RebuildRecentMenu();

    // Searches for the trimmed text of the box; true when rows were found.
    bool Search();
    // The Find button: warns about a blank search first.
    void DoFastFind();
    // Enter in the search box.
    void FastFindEntered();
    // The grid shows the current search against the open database.
    void ShowResults();

    // Arranges a start at the next log-on (the session is ending).
    void SessionEnding();

    QComboBox* cboFastFind() const { return m_cboFastFind; }
    QPushButton* btnDoFastFind() const { return m_btnDoFastFind; }
    DataGrid* Grid1() const { return m_grid; }
    DataSource* Data1() const { return m_data; }
    QAction* mnuFileOpen() const { return m_mnuFileOpen; }
    QAction* mnuFileClose() const { return m_mnuFileClose; }
    QAction* mnuFileStartOrvane() const { return m_mnuFileStartOrvane; }
    QAction* mnuOpenSelectedFile() const { return m_mnuOpenSelectedFile; }
    QAction* mnuMRU(int index) const { return m_mnuMRU[index - 1]; }
    QAction* mnuStayOnTop() const { return m_mnuStayOnTop; }
    QMenu* fileMenu() const { return m_fileMenu; }
    const clsQuery& currentSearch() const { return m_currentSearch; }
    QString dataDir() const { return m_dataDir; }

    // Enables or disables the search box, the Find button and Close.
    void setSearchEnabled(bool enabled);
    // Builds the grid's columns and applies the remembered layout.
    void SetupGrid();
    // The grid's columns as remembered in [BrowserColumns].
    void RestoreColumnLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void updateOpenSelectedEntry();
    void saveColumn(int column);
    void putFirstInList(const QString& text);
    void savePlacement();

    QComboBox* m_cboFastFind;
    QPushButton* m_btnDoFastFind;
    DataGrid* m_grid;
    DataSource* m_data;
    QMenu* m_fileMenu = nullptr;
    QAction* m_mnuFileOpen = nullptr;
    QAction* m_mnuFileClose = nullptr;
    QAction* m_mnuFileStartOrvane = nullptr;
    QAction* m_mnuOpenSelectedFile = nullptr;
    QAction* m_mruSeparator = nullptr;
    QAction* m_exitSeparator = nullptr;
    QAction* m_mnuMRU[4] = {};
    QAction* m_mnuStayOnTop = nullptr;
    clsQuery m_currentSearch;
    QString m_dataDir;
    bool m_placementSaved = false;
};

} // namespace ov::find
