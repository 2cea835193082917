#pragma once
// The browser: the MDI child window that lists containers. The upper strip
// chooses the view type, the inner strip one location or category (at most
// five of its tabs shown at once), the grid shows the view's rows and the
// command bar acts on them.

#include "browser/ViewTabWindow.h"
#include "ui/OpenWindows.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;

namespace ov {

class DataGrid;
class DataSource;

class frmBrowser : public QWidget {
    Q_OBJECT
public:
    // The browser's help topic (F1, the main window's Help button).
    static constexpr int kHelpContext = 43;

    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;

    // --- Views and tabs --------------------------------------------------------
    void PopulateBrowserForm(const QString& viewType, const QString& tabCaption = QString());
    void SetViewTabs(const QString& viewType);
    void ChangeViewType(const QString& viewType);
    void UpdateInactiveBrowser(const QString& szViewName);
    void AddOneViewTab(const QString& szViewType, const QString& szTabCaption);
    void SetBrowserCaption(const QString& viewType, const QString& value);
    // The key of the view type shown ("LOCATIONS", ...).
    QString viewTypeShown() const;
    // The caption of the inner tab selected now.
    QString tabShown() const;
    // Selects a view-type tab as a click would (with its checks).
    void chooseViewType(int index);
    // Selects an inner tab as a click or arrow key would (scrolling the
    // shown range).
    void chooseViewTab(int index);

    // --- Commands ---------------------------------------------------------------
    void btnAddClick();
    void btnEditClick();
    void btnTransferClick();
    void btnTossClick();
    void btnPrintClick();
    void btnCloseClick();

    // The rows shown: the grid's Items.ID of the selected rows.
    QList<int> selectedItemIDs() const;
    // Re-reads the rows, keeping the current row where it can.
    void refreshData();
    // After rows changed (here or elsewhere): the inner tabs again when the
    // view's list of tabs changed, the rows (the current one kept where it
    // can be) and the caption with its count, as a fresh run of the view.
    void refreshView();

    // Unloads without the warn-once note: the Close command and every close
    // of the program's own (Close Database, Open, New, Hide All Windows,
    // Exit). Only the user's close of the window itself shows the note.
    void closeFromCode();

    DataGrid* Grid1 = nullptr;
    DataSource* Data1 = nullptr;
    QTabBar* tabViewType = nullptr;
    QTabBar* tabView = nullptr;
    QWidget* picToolbar = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnTransfer = nullptr;
    QPushButton* btnToss = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QToolButton* btnTabsLeft = nullptr;
    QToolButton* btnTabsRight = nullptr;
    QLabel* picActiveTab = nullptr;

    // The tabs the inner strip holds and its shown range.
    const ViewTabWindow& tabWindow() const { return m_tabWindow; }
    QString lastSortDirection() const { return m_lastSortDir; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildWindow();
    void connectNotifiers();
    // The item wizard on the container of the current row, then the rows
    // read again.
    void openItemWizard(const QString& mode, int locID, const QString& locName, const QString& label);
    QPushButton* makeButton(const QString& caption, const QString& picture, const QString& tip);
    void viewTypeTabChanged(int index);
    void viewTabChanged(int index);
    void afterViewTabChosen(int index);
    void applyTabWindow(int selected);
    void setCommandVisibility(const QString& viewType, const QString& tab);
    void copyActiveTabPicture();
    void appendCaptionCount(const QString& key, QString caption);
    // The value SetBrowserCaption takes for the view and tab shown.
    QString captionValue(const QString& viewType, const QString& tab) const;
    // The statement the grid opens for the browser query now.
    QString shownStatement() const;

    // Grid handlers (BrowserEditing.cpp).
    void connectGrid();
    void gridBeforeColEdit(int column, bool* cancel);
    void gridBeforeColUpdate(int column, const QVariant& oldValue, bool* cancel);
    void gridAfterColUpdate(int column);
    void gridButtonClick(int column);
    void gridHeadClick(int column);
    void gridRowColChange();
    void gridKeyDown(QKeyEvent* event, bool* discard);
    void gridKeyUp(QKeyEvent* event);
    void gridMouseMove(const QPoint& pos);
    void gridDblClick();
    void gridColResize(int column);
    void gridRowResize();
    int currentStatus() const;

    ViewTabWindow m_tabWindow;
    bool m_reverting = false;
    bool m_scrolling = false;
    friend class BrowserFrame;
    bool m_userClose = false; // set by the frame while the user closes it
    bool m_tossOnRelease = false;
    int m_previousViewType = -1;
    int m_previousViewTab = 0;
    int m_lastMouseY = -1;
    QString m_lastSortDir;
    int m_captionGeneration = 0;
};

// --- The program's browser ----------------------------------------------------

// The browser when it is loaded, else null.
frmBrowser* browserWindow();
// Opens the browser, or brings it to the front and re-populates it.
void ShowBrowserForm(const QString& viewType = QString(), const QString& tabCaption = QString());
// The window is among the program's loaded windows.
bool FormIsLoaded(QWidget* window);
// Binds the window's data source to the statement.
void SetBrowserRecordSource(frmBrowser* window, const QString& statement);
// Index of the first tab with exactly that caption, 0 when none.
int FindTabIndex(QTabBar* tabStrip, const QString& caption);
// The highest index of a tab in use, 0 when none.
int LastVisibleTab(QTabBar* tabStrip);
// [GridFont] Name, Size and Italic on a tab strip.
void ApplyTabFont(QTabBar* tabStrip);

// True while the browser is the active child window (its Tools menu is on).
bool isBrowserActive();
// PopulateBrowserForm with the view type shown now.
void RefreshBrowserView();

// The browser's command buttons, in the order of its Tools menu.
enum class BrowserTool { Add, Edit, Transfer, Toss, Print, Close };
// Runs one of them on the loaded browser, as its button does.
void RunBrowserTool(BrowserTool tool);
// Whether the browser's Print is available (the report printer is there).
bool BrowserCanPrint();
// The view-type tabs go while the main window is minimized.
void SetBrowserViewTabsHidden(bool hidden);
// Inside a modal window the Find dialog drops below it (false) and comes
// back on top after it (true).
void SetFindDialogTopmost(bool topmost);
// The browser and the Find dialog, as the start reopens them.
RestorableWindows browserRestorableWindows();

} // namespace ov
