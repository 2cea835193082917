#include "support/WholeProgram.h"

#include "app/Startup.h"
#include "app/dlgPreferences.h"
#include "app/frmMain.h"
#include "browser/BrowserHooks.h"
#include "browser/ListWindows.h"
#include "browser/frmBrowser.h"
#include "browser/frmCatList.h"
#include "browser/frmLocList.h"
#include "browser/frmTransfers.h"
#include "data/lifecycle/LifecycleHooks.h"
#include "filing/FilingHooks.h"
#include "ui/MainWindowHooks.h"
#include "ui/OpenWindows.h"
#include "wizards/InstallWizardHooks.h"
#include "wizards/WizardHooks.h"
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
    for (QMenu* menu : main->menuBar()->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->objectName() == objectName)
                return a;
    return nullptr;
}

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

WholeProgramTest::WholeProgramTest(const QByteArray& iniContents) : dir(iniContents) {}

void WholeProgramTest::SetUp()
{
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(wiztest::copyResourceLibrary(dir))
        << "the ovres library is missing in " << OV_TEST_PROGRAM_DIR << " (build the ovres target)";
    m_oldCwd = QDir::currentPath();
    ov::installBrowserWindowHooks();
    ov::installWizardHooks();
    ov::installWizardBrowserHooks();
    ov::installListWindowHooks();
    ov::installPreferencesHook();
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ov::mainWindowHooks() = ov::MainWindowHooks();
    ov::browserHooks() = ov::BrowserHooks();
    ov::wizardHooks() = ov::WizardHooks();
    ov::filingHooks() = ov::FilingHooks();
    ov::startupHooks() = ov::StartupHooks();
    ov::lifecycleHooks() = ov::LifecycleHooks();
    for (const char* caption : {"Browser", "Location List", "Category List", "Transfers"})
        ov::unregisterRestorableWindow(QString::fromLatin1(caption));
    QDir::setCurrent(m_oldCwd);
}

} // namespace ovtest
