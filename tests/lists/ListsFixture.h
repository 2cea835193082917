#pragma once
// The list windows over a filing database per test (the browser tests'
// fixture), inside an MDI area of a plain main window, with the list menus
// the windows ask for recorded; the windows are closed after each test.

#include "browser/BrowserFixture.h"

#include "support/ModalDriver.h"
#include "ui/MainWindowParts.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include <ostream>

class QAbstractButton;
class QMdiArea;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ov {
class DataGrid;
class ListWindow;
} // namespace ov

namespace liststest {

using ovtest::ModalDriver;

class ListsTest : public browsertest::BrowserTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list menu shown now, or none.
    std::optional<ov::ListMenu> shownMenu() const { return m_menu; }

    // A real click on a cell (row and column from 0) or a row header.
    static void clickCell(ov::DataGrid* grid, int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void doubleClickCell(ov::DataGrid* grid, int row, int column);
    static void clickRowHeader(ov::DataGrid* grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void click(QAbstractButton* button);
    // The rows' texts of a column, as shown.
    static QStringList columnTexts(ov::DataGrid* grid, int column);
    static QList<int> selectedRows(ov::DataGrid* grid);
    // The browser's location or category tabs shown now, in order.
    QStringList browserTabs() const;
    // The names of a list's rows whose Viewable column shows "Yes": the
    // tabs the browser should have.
    static QStringList viewableNames(ov::DataGrid* grid, int nameColumn, int viewableColumn);

    QMainWindow mainWindow;
    QMdiArea* area = nullptr;

private:
    std::optional<ov::ListMenu> m_menu;
};

} // namespace liststest
