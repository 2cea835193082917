/*
 * Puts the list windows into a main window with an MDI area and drives their grids with real mouse
 * events. SetUp publishes the window and area through ov::mainWindowParts and records the list
 * menus announced by ov::windowNotifier. TearDown closes the open windows while those pointers are
 * still set, and clears them afterwards. The click helpers run pending events before they return,
 * so a test can check the outcome on its next line. The reading helpers return what the grid or
 * the browser shows.
 */
#include "ListsFixture.h"

#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "ui/OpenWindows.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMdiArea>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace liststest {

void ListsTest::SetUp()
{
    BrowserTest::SetUp();
    area = new QMdiArea(&mainWindow);
    mainWindow.setCentralWidget(area);
    mainWindow.resize(1100, 760);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QApplication::setActiveWindow(&mainWindow);
    ov::mainWindowParts().window = &mainWindow;
    ov::mainWindowParts().mdiArea = area;
    // A hide notice clears m_menu only when it names the menu now recorded. If Transfers is
    // announced before Locations is withdrawn, the late notice for Locations leaves Transfers in
    // place.
    QObject::connect(&ov::windowNotifier(), &ov::WindowNotifier::listWindowActive, &mainWindow,
                     [this](ov::ListMenu menu, bool show) {
                         if (show)
                             m_menu = menu;
                         else if (m_menu == menu)
                             m_menu.reset();
                     });
}

void ListsTest::TearDown()
{
    for (ov::ListWindow* w : std::initializer_list<ov::ListWindow*>{ov::locationListWindow(), ov::categoryListWindow(),
                                                                    ov::transfersWindow()}) {
        if (w)
            w->closeFromCode();
    }
    if (ov::frmBrowser* b = ov::browserWindow())
        b->closeFromCode();
    // processEvents alone does not deliver deferred deletes here, so they are sent by hand.
    // Windows closed above are then gone before the main window parts are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ov::mainWindowParts() = ov::MainWindowParts();
    BrowserTest::TearDown();
}

namespace {

// Scrolls first because visualRect answers in viewport coordinates for the current scroll
// position; a row out of view would give a point that a click cannot hit.
QPoint cellCentre(ov::DataGrid* grid, int row, int column)
{
    QTableView* view = grid->view();
    view->scrollTo(view->model()->index(row, column));
    QApplication::processEvents();
    return view->visualRect(view->model()->index(row, column)).center();
}

} // namespace

void ListsTest::clickCell(ov::DataGrid* grid, int row, int column, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, column));
    QApplication::processEvents();
}

void ListsTest::doubleClickCell(ov::DataGrid* grid, int row, int column)
{
    const QPoint p = cellCentre(grid, row, column);
    QWidget* viewport = grid->view()->viewport();
    // A user's double click reaches the widget as a full click followed by the double-click event,
    // so both are sent, at the same point.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, p);
    QApplication::processEvents();
}

void ListsTest::clickRowHeader(ov::DataGrid* grid, int row, Qt::KeyboardModifiers modifiers)
{
    QHeaderView* rows = grid->view()->verticalHeader();
    // The section position already allows for scrolling. A row starting at y 40 and 20 high is
    // clicked at y 50.
    const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, p);
    QApplication::processEvents();
}

void ListsTest::click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

QStringList ListsTest::columnTexts(ov::DataGrid* grid, int column)
{
    grid->fetchAllRows();
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->cellText(r, column);
    return texts;
}

QList<int> ListsTest::selectedRows(ov::DataGrid* grid)
{
    QList<int> rows;
    for (const QByteArray& bm : grid->selBookmarks())
        rows << grid->rowOfBookmark(bm);
    return rows;
}

QStringList ListsTest::viewableNames(ov::DataGrid* grid, int nameColumn, int viewableColumn)
{
    QStringList names;
    const QStringList all = columnTexts(grid, nameColumn);
    const QStringList viewable = columnTexts(grid, viewableColumn);
    // The two lists are paired by row: names Attic and Box with No and Yes give just Box.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (viewable.at(i) == QLatin1String("Yes"))
            names << all.at(i);
    }
    return names;
}

QStringList ListsTest::browserTabs() const
{
    QStringList tabs;
    ov::frmBrowser* b = ov::browserWindow();
    // Without a browser the condition fails at once and the result is an empty list.
    for (int i = 0; b && i < b->tabView->count(); ++i)
        tabs << b->tabView->tabText(i);
    return tabs;
}

} // namespace liststest
