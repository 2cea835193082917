// Every window of the program as assistive technology sees it: each window
// is opened in the running program and walked through QAccessible; every
// focusable control must have a name and a role, and message boxes are
// alerts. The browser grid reports its rows and columns.

#include "../wizards/WizardTestSupport.h"

#include "app/Startup.h"
#include "app/dlgChangePassword.h"
#include "app/dlgDBProps.h"
#include "app/dlgPickDirectory.h"
#include "app/dlgPreferences.h"
#include "app/frmMain.h"
#include "lists/EditCategory.h"
#include "lists/ListWindows.h"
#include "lists/dlgEditCategory.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "browser/Search.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/SecretStore.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "base/DateText.h"
#include "support/ModalDriver.h"
#include "support/WholeProgram.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindowParts.h"
#include "ui/QtPrompter.h"
#include "ui/WarnOnceDialog.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/grid/DataGrid.h"
#include "wizards/ContainerProgress.h"
#include "wizards/WizardWindow.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMetaEnum>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The control as the object names (class names where there is none) of it
// and its parents up to the window walked.
QString describe(QAccessibleInterface* iface, const QObject* root)
{
    QStringList path;
    for (QObject* o = iface->object(); o && o != root; o = o->parent())
        path.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    return path.isEmpty() ? QStringLiteral("(the window)") : path.join(QLatin1Char('/'));
}

QString roleName(QAccessible::Role role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// A role that tells what the control is; Client is a plain widget's.
bool hasRole(QAccessible::Role role)
{
    return role != QAccessible::NoRole && role != QAccessible::Client;
}

// The controls a user can reach now (focusable, not hidden) that lack a name
// or a role, as "where: control: what is missing". A table's cells are its
// data and are looked at through its table interface.
void walk(QAccessibleInterface* iface, const QObject* root, const QString& where, QStringList& offenders,
          int& focusable, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    // A control that hands its focus down to a part of it (a tab widget to
    // its tab bar) is judged by that part. The edit line of a list box hands
    // it up to its box, but holds the text being typed and is judged itself.
    const auto* widget = qobject_cast<const QWidget*>(iface->object());
    const bool handsFocusDown = widget && widget->focusProxy() && widget->isAncestorOf(widget->focusProxy());
    if (state.focusable && !handsFocusDown) {
        ++focusable;
        QStringList missing;
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            missing << QStringLiteral("name");
        if (!hasRole(iface->role()))
            missing << QStringLiteral("role");
        if (!missing.isEmpty())
            offenders << where + QStringLiteral(": ") + describe(iface, root) + QStringLiteral(": no ")
                             + missing.join(QStringLiteral(" or "));
    }
    if (iface->tableInterface())
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), root, where, offenders, focusable, depth + 1);
}

QStringList offendersOf(QWidget* window, const QString& where)
{
    QApplication::processEvents();
    QStringList offenders;
    int focusable = 0;
    walk(QAccessible::queryAccessibleInterface(window), window, where, offenders, focusable);
    // A walk that meets nothing would pass for the wrong reason.
    if (focusable == 0)
        offenders << where + QStringLiteral(": no focusable control found");
    return offenders;
}

// A box that tells the user something must be announced as an alert.
QStringList alertOffenders(QWidget* box, const QString& where)
{
    QStringList offenders = offendersOf(box, where);
    const QAccessible::Role role = QAccessible::queryAccessibleInterface(box)->role();
    if (role != QAccessible::AlertMessage)
        offenders << where + QStringLiteral(": not an alert (role %1)").arg(roleName(role));
    return offenders;
}

QString joined(const QStringList& lines)
{
    return lines.isEmpty() ? QStringLiteral("(none)") : QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "));
}

// Open containers are shown, so the browser lists all five.
class AccessibilityTest : public ovtest::WholeProgramTest {
protected:
    AccessibilityTest()
        : WholeProgramTest(QByteArray("[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n"
                                      "[Files]\r\nRootPath=/tmp\r\n"
                                      "[AppOptions]\r\nShowOpenItems=-1\r\nShowStatusBar=-1\r\n"))
    { }

    // The program started on a database with a location of five containers,
    // two of them filed under a category with an action date that has come.
    void startProgram()
    {
        ovtest::CabinetFile file;
        ASSERT_TRUE(ovtest::makeCabinetDatabase(data.path(), file, QStringLiteral("Home")));
        const QString dbPath = file.path;
        locID = file.locID;
        itemIDs = file.filedIDs;
        openID = file.openID;
        int rc = -1;
        ov::StartupOptions startOptions;
        startOptions.singleInstance = false;
        prompts->expectWarnOnce(true); // the note about the sample database
        ASSERT_TRUE(ov::StartUp(dbPath, startOptions, rc));
        ASSERT_NE(ov::mainWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ov::mainWindow()));
        ASSERT_TRUE(ov::isDatabaseOpen());
    }

    int locID = 0;
    QList<int> itemIDs; // the two filed containers
    int openID = 0; // an empty one
};

// Each step page and the summary of a wizard, then Cancel.
void walkWizard(ov::WizardWindow& w, const QString& name, QStringList& offenders)
{
    for (int step = 1; step <= w.WizData.WIZ_NUMSTEPS; ++step) {
        while (w.WizData.miCurrentStep < step)
            wiztest::click(w.btnForward);
        offenders << offendersOf(&w, name + QStringLiteral(" step %1").arg(step));
    }
    wiztest::clickTab(w.SSTab1, 1);
    offenders << offendersOf(&w, name + QStringLiteral(" summary"));
    w.WizData.bIsDirty = false;
    wiztest::click(w.btnCancel);
}

// Runs the opener of a modal window of type W and walks the window once it
// is up; close ends it.
template <class W>
void walkModal(const QString& where, QStringList& offenders, const std::function<void()>& opener,
               const std::function<void(W&)>& close)
{
    ovtest::ModalDriver<W> driver([&](W& w) {
        offenders << offendersOf(&w, where);
        close(w);
    });
    opener();
    EXPECT_TRUE(driver.done()) << qPrintable(where) << " did not open";
}

TEST_F(AccessibilityTest, EveryFocusableControlOfEveryWindowHasANameAndARole)
{
    startProgram();
    QStringList offenders;
    ov::frmMain* main = ov::mainWindow();
    offenders << offendersOf(main, QStringLiteral("main window"));

    // The browser on each view type; a search first, for its results.
    ov::ShowBrowserForm();
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(ov::RunFastFind(QStringLiteral("Lease")));
    for (int i = 0; i < b->tabViewType->count(); ++i) {
        b->chooseViewType(i);
        offenders << offendersOf(b, QStringLiteral("browser ") + b->viewTypeShown());
    }

    ov::ShowFindDialog();
    ASSERT_NE(ov::findDialog(), nullptr);
    offenders << offendersOf(ov::findDialog(), QStringLiteral("Find dialog"));
    ov::findDialog()->close();
    QApplication::processEvents();

    {
        ovtest::ModalDriver<ov::dlgItemWiz> driver(
            [&](ov::dlgItemWiz& w) { walkWizard(w, QStringLiteral("item wizard"), offenders); });
        ov::ShowItemWizard(QStringLiteral("NEW"), locID, QStringLiteral("Cabinet"), QStringLiteral("3  Cabinet"),
                           openID, main);
        EXPECT_TRUE(driver.done());
    }
    {
        ovtest::ModalDriver<ov::dlgLocationWiz> driver(
            [&](ov::dlgLocationWiz& w) { walkWizard(w, QStringLiteral("location wizard"), offenders); });
        ov::ShowLocationWizard(std::nullopt, main);
        EXPECT_TRUE(driver.done());
    }
    {
        ovtest::ModalDriver<ov::dlgXferWiz> driver(
            [&](ov::dlgXferWiz& w) { walkWizard(w, QStringLiteral("transfer wizard"), offenders); });
        ov::ShowTransferWizard({itemIDs.first()}, main);
        EXPECT_TRUE(driver.done());
    }
    {
        // The progress of a location's containers, shown after half a second.
        ov::ContainerProgress progress(main);
        const ov::CapacityProgress step = progress.callback();
        QTest::qWait(ov::ContainerProgress::kShowAfterMs + 50);
        ASSERT_TRUE(step(1, 10));
        auto* box = main->findChild<QProgressDialog*>(QStringLiteral("dlgContainerProgress"));
        ASSERT_NE(box, nullptr);
        offenders << offendersOf(box, QStringLiteral("container progress"));
    }

    ov::frmCalendar picker(main);
    walkModal<ov::frmCalendar>(
        QStringLiteral("date picker"), offenders, [&] { picker.ShowForm(QVariant()); },
        [](ov::frmCalendar& w) { wiztest::click(w.btnCancel); });
    walkModal<ov::dlgDBProps>(
        QStringLiteral("database properties"), offenders, [&] { ov::ShowDatabaseProperties(main); },
        [](ov::dlgDBProps& w) { wiztest::click(w.btnOK); });
    walkModal<ov::dlgChangePassword>(
        QStringLiteral("change password"), offenders, [&] { ov::ShowChangePasswordDialog(main); },
        [](ov::dlgChangePassword& w) { wiztest::click(w.btnCancel); });

    // The list windows and what they open.
    ov::ShowLocationList();
    ASSERT_NE(ov::locationListWindow(), nullptr);
    offenders << offendersOf(ov::locationListWindow(), QStringLiteral("location list"));
    ov::ShowCategoryList();
    ASSERT_NE(ov::categoryListWindow(), nullptr);
    offenders << offendersOf(ov::categoryListWindow(), QStringLiteral("category list"));
    ov::ShowTransfersForm();
    ASSERT_NE(ov::transfersWindow(), nullptr);
    offenders << offendersOf(ov::transfersWindow(), QStringLiteral("transfers window"));
    walkModal<ov::dlgEditCategory>(
        QStringLiteral("category dialog"), offenders, [&] { ov::EditCategory(std::nullopt, main); },
        [](ov::dlgEditCategory& w) { wiztest::click(w.btnCancel); });

    // User Preferences, each of its tabs.
    {
        ovtest::ModalDriver<ov::dlgPreferences> driver([&](ov::dlgPreferences& w) {
            for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
                w.SSTab1->setCurrentIndex(tab);
                offenders << offendersOf(&w, QStringLiteral("preferences ")
                                                 + w.SSTab1->tabText(tab).remove(QLatin1Char('&')));
            }
            wiztest::click(w.btnCancel);
        });
        ov::ShowPreferences(main);
        EXPECT_TRUE(driver.done());
    }
    walkModal<ov::dlgPickDirectory>(
        QStringLiteral("folder picker"), offenders, [&] { ov::PickDirectory(data.path(), main); },
        [](ov::dlgPickDirectory& w) { wiztest::click(w.btnCancel); });

    ov::showHelpViewer(1, 33);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    offenders << offendersOf(ov::helpViewerWindow(), QStringLiteral("help viewer"));
    ov::closeHelpViewer();

    // The boxes of the running program's prompter.
    ov::QtPrompter boxes;
    {
        ovtest::ModalDriver<QMessageBox> driver([&](QMessageBox& w) {
            offenders << alertOffenders(&w, QStringLiteral("message box"));
            w.accept();
        });
        ov::MessagePrompt prompt;
        prompt.title = QStringLiteral("Orvane");
        prompt.text = QStringLiteral("Please enter a name for this item.");
        prompt.helpContext = 10001;
        boxes.message(prompt);
        EXPECT_TRUE(driver.done());
    }
    {
        ovtest::ModalDriver<ov::WarnOnceDialog> driver([&](ov::WarnOnceDialog& w) {
            offenders << alertOffenders(&w, QStringLiteral("warn-once box"));
            w.accept();
        });
        boxes.warnOnce({QStringLiteral("The Orvane"), QStringLiteral("Only five location tabs are shown at once.")});
        EXPECT_TRUE(driver.done());
    }

    EXPECT_TRUE(offenders.isEmpty()) << "controls without a name or a role, boxes that are not alerts:"
                                     << qPrintable(joined(offenders));
}

// What a screen reader tells of the browser grid on each view: as many rows
// as the grid holds, its shown columns with their captions as headings, and
// the row, column and text of a cell.
TEST_F(AccessibilityTest, TheBrowserGridReportsItsRowsAndColumns)
{
    startProgram();
    ov::ShowBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(ov::RunFastFind(QStringLiteral("Warranty")));
    struct Case {
        const char* viewType;
        int rows;
    } cases[] = {{"LOCATIONS", 5}, {"CATEGORIES", 2}, {"REMINDERS", 2}, {"SEARCH RESULTS", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewType);
        int index = -1;
        for (int i = 0; i < b->tabViewType->count(); ++i) {
            b->chooseViewType(i);
            if (b->viewTypeShown() == QLatin1String(c.viewType)) {
                index = i;
                break;
            }
        }
        ASSERT_GE(index, 0);
        QApplication::processEvents();
        ov::DataGrid* grid = b->Grid1;
        ASSERT_EQ(grid->rowCount(), c.rows);

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid->view());
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Table);
        QAccessibleTableInterface* table = iface->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), c.rows);
        QStringList shown, reported;
        for (int col = 0; col < grid->columnCount(); ++col)
            if (grid->isColumnShown(col))
                shown << grid->column(col).caption();
        for (int col = 0; col < table->columnCount(); ++col)
            reported << table->columnDescription(col);
        EXPECT_EQ(reported.join(QStringLiteral(" | ")).toStdString(), shown.join(QStringLiteral(" | ")).toStdString());

        // The current cell as a reader finds it, with the item's name. Only
        // on the first view: without a reader running, Qt does not pass the
        // grid's new rows on to the cells it keeps from an earlier view.
        if (&c != &cases[0])
            continue;
        ASSERT_TRUE(grid->setCurrentCell(c.rows - 1, 1));
        QApplication::processEvents();
        QAccessibleInterface* cell = table->cellAt(c.rows - 1, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), grid->cellText(c.rows - 1, 1).toStdString());
        QAccessibleTableCellInterface* where = cell->tableCellInterface();
        ASSERT_NE(where, nullptr);
        EXPECT_EQ(where->rowIndex(), c.rows - 1);
        EXPECT_EQ(where->columnIndex(), 1);
    }
}

} // namespace
