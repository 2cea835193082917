/*
 * Helpers and the fixture for tests that run the program through its main window.
 * makeCabinetDatabase() builds a small filled database and closes it again, so that the program
 * can open it by its own path; menuAction() and choose() then work the menus. The fixture's SetUp
 * prepares the resource library and the window services. TearDown closes the list and browser
 * windows and lets their deletion finish while the fixture's guards still stand.
 */
#include "support/WholeProgram.h"

#include "app/Startup.h"
#include "app/dlgPreferences.h"
#include "app/frmMain.h"
#include "lists/ListWindows.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "ui/MainWindowParts.h"
#include "ui/OpenWindows.h"
#include "wizards/WizardTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace ovtest {

QAction* menuAction(const QString& objectName)
{
    ov::frmMain* main = ov::mainWindow();
    if (!main)
        return nullptr;
    // findChildren goes down the whole object tree, so submenus below the menu bar are searched
    // too. The first action with the name wins.
    for (QMenu* menu : main->menuBar()->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

// A failed ASSERT leaves only this function: the calling test goes on unless it checks for a fatal
// failure itself.
void choose(const QString& objectName, const QString& caption)
{
    QAction* a = menuAction(objectName);
    ASSERT_NE(a, nullptr) << qPrintable(objectName);
    EXPECT_EQ(a->text(), caption);
    ASSERT_TRUE(a->isEnabled()) << qPrintable(caption) << " is disabled";
    ASSERT_TRUE(a->isVisible()) << qPrintable(caption) << " is hidden";
    a->trigger();
    QApplication::processEvents();
}

bool makeCabinetDatabase(const QString& folder, CabinetFile& out, const QString& category)
{
    bool made = false;
    // ASSERT macros can only return from a function without a result, so the steps run in a
    // lambda. When one of them leaves early, made stays false and the closing code below still
    // runs.
    [&] {
        ASSERT_EQ(ov::MakeEmptyDatabase(folder), 0);
        out.path = QDir(folder).filePath(QStringLiteral("empty.ovd"));
        auto db =
            dao::Workspaces(0)->OpenDatabase(out.path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
        ASSERT_TRUE(db) << qPrintable(dao::Err().Description);
        // Set before the filing calls below, which are given no database of their own.
        ov::currentDatabase() = db;
        ov::CreateStoredQueries(*db);
        int catID = 0;
        if (!category.isEmpty()) {
            catID = ov::AddCategory(category, QString(), true);
            ASSERT_GT(catID, 0);
        }
        out.locID = ov::SaveLocation(0, QStringLiteral("Cabinet"), QString(), 5, true, QString());
        ASSERT_GT(out.locID, 0);
        ASSERT_TRUE(ov::SetLocationCapacity(out.locID, 5));
        for (int n : {1, 2}) {
            auto rs = ov::GetContainer(out.locID, n);
            ASSERT_TRUE(rs);
            rs->Edit();
            rs->setValue(QStringLiteral("Status"), 1);
            rs->setValue(QStringLiteral("ItemName"), n == 1 ? QStringLiteral("Lease") : QStringLiteral("Warranty"));
            // Without a category catID stays 0, and the two papers get neither category nor action
            // date.
            if (catID > 0) {
                rs->setValue(QStringLiteral("CatID"), catID);
                rs->setValue(QStringLiteral("ActionDate"), QStringLiteral("2026-12-01 00:00:00"));
            }
            ASSERT_TRUE(rs->Update());
            out.filedIDs << rs->value(QStringLiteral("ID")).toInt();
        }
        out.openID = ov::GetContainer(out.locID, 3)->value(QStringLiteral("ID")).toInt();
        made = true;
    }();
    // Done on success and on failure alike, so the caller starts with no current database.
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    return made;
}

WholeProgramTest::WholeProgramTest(const QByteArray& iniContents) : dir(iniContents) { }

void WholeProgramTest::SetUp()
{
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir))
        << "the ovres library is missing in " << OV_TEST_PROGRAM_DIR << " (build the ovres target)";
    // Kept so that a test which moves into a scratch folder does not leave the next one in a
    // folder that has been removed.
    m_oldCwd = QDir::currentPath();
    ov::InstallWindowServices();
}

void WholeProgramTest::TearDown()
{
    if (ov::frmBrowser* b = ov::browserWindow())
        b->closeFromCode();
    if (ov::frmLocList* w = ov::locationListWindow())
        w->closeFromCode();
    if (ov::frmCatList* w = ov::categoryListWindow())
        w->closeFromCode();
    if (ov::frmTransfers* w = ov::transfersWindow())
        w->closeFromCode();
    QApplication::processEvents();
    ov::ResetStartupState();
    // processEvents() does not deliver deferred deletions, so they are sent by hand. Windows
    // closed above are then really gone before the fixture's prompter and state guard are
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QDir::setCurrent(m_oldCwd);
}

} // namespace ovtest
