#pragma once
// What the location list, the category list and the transfers window share:
// an MDI child with a command bar of picture buttons above a data-bound grid,
// its own delayed tool tips, its place remembered in the section named by its
// caption, its top menu in the main window while it is the active child, and
// exactly one selected row, the current one.

#include "ui/MainWindowParts.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace ov {

class DataGrid;
class GridColumn;
class DataSource;

class ListWindow : public QWidget {
    Q_OBJECT
public:
    ListWindow(const QString& caption, const QString& iconName, int helpContext, ListMenu menu,
               QWidget* parent = nullptr);
    ~ListWindow() override;

    // Puts the window into the main window's MDI area (a window of its own
    // when there is none), restores its place the first time, shows it and
    // makes it the active child. The caller has just filled the rows, so
    // this activation does not read them again.
    void showWindow();
    // Unloads the window.
    void closeFromCode();
    // The MDI sub-window holding the window, or the window itself.
    QWidget* frame();

    // The command bar's buttons by index, and running one as its click does.
    QPushButton* button(int index) const { return m_buttons.value(index); }
    int buttonCount() const { return int(m_buttons.size()); }
    void runCommand(int index);

    // The selected row (the current one), -1 when the list is empty, and a
    // field of it.
    int selectedRow() const;
    QVariant selectedValue(const QString& field) const;

    DataGrid* listGrid() const { return m_grid; }
    DataSource* Data1 = nullptr;
    QWidget* picCommandBar = nullptr;

protected:
    // A button of the command bar: its picture, its delayed tool tip and
    // the handler of its click.
    QPushButton* addButton(const QString& caption, const QString& picture, const QString& tip,
                           std::function<void()> handler);
    // A gap in the command bar, in twips.
    void addButtonGap(double twips);
    // The Print button: it prints that report, and is disabled, its tip
    // saying why, while there is no report printer (print is empty).
    using PrintReport = std::function<void()>;
    QPushButton* addPrintButton(const QString& tip, PrintReport print);
    // The window's grid memory: [columnsSection] widths and visibility,
    // [rowSection] RowHeight, [GridFont].
    void restoreGridLayout(const QString& columnsSection, const QString& rowSection);
    // The key field's value of the selected row (invalid when none). Taken
    // before the columns are rebuilt, which moves the current row.
    QVariant selectedKey() const;
    // Binds the grid to the statement on the open database, and re-reads
    // it; both put the current row back on the record of that key when it is
    // still listed.
    void bindStatement(const QString& statement, const QVariant& key);
    void refreshRows(const QVariant& key);
    void refreshRows() { refreshRows(selectedKey()); }
    // The keys of the rows shown; after a refresh, the first row whose key
    // is not among those is made current (the entry just made).
    QList<QVariant> shownKeys();
    void makeNewRowCurrent(const QList<QVariant>& keysBefore);
    void setKeyField(const QString& field) { m_keyField = field; }

    // The window became the active child (its menu is shown by then).
    virtual void activated() { }
    // A double-click or Enter on a row.
    virtual void rowChosen() { }

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DataGrid* m_grid = nullptr;

private:
    void selectRow(int row);
    void subWindowActivated(QWidget* active);
    void updateMinimumSize();
    void updatePrintButton();

    QString m_caption;
    ListMenu m_menu;
    QHBoxLayout* m_bar = nullptr;
    QList<QPushButton*> m_buttons;
    QList<std::function<void()>> m_handlers;
    QPushButton* m_print = nullptr;
    PrintReport m_printReport;
    QString m_printTip;
    QString m_keyField;
    QString m_columnsSection;
    QString m_rowSection;
    bool m_placed = false;
    bool m_active = false;
    bool m_closing = false;
    bool m_rowsFresh = false;
};

// The location list and the category list: a list of one kind of record
// with the same six commands, their tool tips worded for that kind, and its
// Viewable column shown as Yes or No.
class RecordListWindow : public ListWindow {
    Q_OBJECT
public:
    // The command bar: btnButton(0) to btnButton(5).
    enum Command { New, Edit, Delete, Browse, Print, Close };
    QPushButton* btnButton(int index) const { return button(index); }

    virtual void btnNewClick() = 0;
    virtual void btnEditClick() = 0;
    virtual void btnDeleteClick() = 0;
    virtual void btnBrowseClick() = 0;
    virtual void btnCloseClick() = 0;

protected:
    struct Kind {
        QString caption; // "Location List"
        QString objectName; // "frmLocList"
        QString iconName;
        int helpContext = 0;
        ListMenu menu = ListMenu::Locations;
        QString keyField; // "LocID"
        QString record; // "location", in the tool tips
        QString records; // "locations"
        PrintReport printReport = {};
    };
    RecordListWindow(const Kind& kind, QWidget* parent);

    // The Viewable column, locked: -1 and 1 read Yes, 0 reads No.
    GridColumn& addViewableColumn();

    void rowChosen() override { btnBrowseClick(); }
};

// The main window's MDI area, or null (a window of its own then).
QMdiArea* listWindowArea();

} // namespace ov
