/*
 * Each test starts from its own settings, sound files and filing database, and ends with the
 * browser window and the find dialog destroyed. SetUp opens the database before it creates the
 * stored queries, which are put into the current database. During the test, scalar and field read
 * that database directly, so what the grid shows can be compared with what was stored.
 * WizardRecorder works beside this: its timer fires inside a wizard's modal loop, notes what the
 * wizard was given and cancels it, so that the call which opened it can return.
 */
#include "BrowserFixture.h"

#include "support/FilingFixture.h"

#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "wizards/WizardFramework.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgXferWiz.h"
#include "ui/grid/DataGrid.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "base/DateText.h"
#include "common/EventSound.h"
#include "common/Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace browsertest {

WizardRecorder::WizardRecorder(const ovtest::TestProgramDir& dir) : m_timer(new QTimer)
{
    EXPECT_TRUE(ovtest::copyResourceLibrary(dir)) << "the ovres library is not built";
    // Polls: the wizard runs other events before its loop starts.
    m_timer->setInterval(5);
    // The handler uses this object's members and has no context object, so it stays connected for
    // as long as the timer exists.
    QObject::connect(m_timer, &QTimer::timeout, [this] {
        auto* wizard = qobject_cast<ov::WizardWindow*>(QApplication::activeModalWidget());
        // With no modal window, or one that is not a wizard, the cast gives null and the tick does
        // nothing; the next one looks again.
        if (!wizard || !wizard->isVisible())
            return;
        if (auto* w = qobject_cast<ov::dlgItemWiz*>(wizard))
            items
                << QStringLiteral("%1 %2 [%3]").arg(w->Tag(), w->lblLocID->text(), w->txtPosition->text().simplified());
        else if (auto* w = qobject_cast<ov::dlgXferWiz*>(wizard))
            transfers << w->selectedRows();
        // The hook must leave the wizard alive, because it is cancelled right afterwards.
        if (whileOpen)
            whileOpen();
        ov::WizardCancel(*wizard);
    });
    m_timer->start();
}

WizardRecorder::~WizardRecorder()
{
    // Deleting the timer ends its connection, so no tick can reach a recorder that is gone.
    delete m_timer;
}

void BrowserTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ov::LoadOptions();
    for (const char* event : {"UseOpenContainer", "UpdateField", "TOSS"}) {
        const QString file = dir.filePath(QString::fromLatin1(event) + QStringLiteral(".wav"));
        dir.write(QFileInfo(file).fileName(), "RIFF");
        ov::WriteIni(QStringLiteral("Sounds"), QString::fromLatin1(event), file);
    }
    state.recordSounds();
    ASSERT_TRUE(ovtest::makeFilingDatabase(dbPath()));
    ASSERT_TRUE(ovtest::openProgramDatabase(dbPath())) << qPrintable(dao::Err().Description);
    ov::CreateStoredQueries(*ov::currentDatabase());
    // The query and the search outlive a single test; clearing them keeps one test's conditions
    // out of the next.
    ov::browserQuery().Clear();
    ov::currentSearch().Clear();
}

void BrowserTest::TearDown()
{
    // A test that failed early or never opened the browser has no window here.
    if (ov::frmBrowser* b = ov::browserWindow()) {
        b->closeFromCode();
        delete b;
    }
    delete ov::findDialog();
    QCoreApplication::processEvents();
}

void BrowserTest::setOption(const QString& key, const QString& value)
{
    ov::WriteIni(QStringLiteral("AppOptions"), key, value);
    ov::LoadOptions();
}

int BrowserTest::makeCategory(const QString& name)
{
    return ov::AddCategory(name, QString(), true);
}

int BrowserTest::scalar(const QString& sql)
{
    auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    // -1 tells "no row" from a count of 0.
    if (!rs || rs->EOF_())
        return -1;
    return rs->Fields(0).Value().toInt();
}

QVariant BrowserTest::field(int locID, int number, const QString& name)
{
    auto rs = ov::currentDatabase()->OpenRecordset(
        QStringLiteral("SELECT * FROM Items WHERE LocID=%1 AND NumItemID=%2").arg(locID).arg(number),
        dao::dbOpenSnapshot);
    if (!rs || rs->EOF_())
        return QStringLiteral("<missing>");
    return rs->value(name);
}

ov::frmBrowser* BrowserTest::openBrowser(const QString& viewType, const QString& tab)
{
    ov::ShowBrowserForm(viewType, tab);
    ov::frmBrowser* b = ov::browserWindow();
    if (b) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(b));
        b->activateWindow();
        QCoreApplication::processEvents();
    }
    return b;
}

QStringList BrowserTest::shownTabs() const
{
    QStringList tabs;
    ov::frmBrowser* b = ov::browserWindow();
    for (int i = 0; b && i < b->tabView->count(); ++i) {
        if (b->tabView->isTabVisible(i))
            tabs << b->tabView->tabText(i);
    }
    return tabs;
}

void BrowserTest::clickRowHeader(int row, Qt::KeyboardModifiers modifiers)
{
    QHeaderView* rows = ov::browserWindow()->Grid1->view()->verticalHeader();
    // The middle of the header section keeps the click off its edges, where a press could start a
    // resize.
    const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, p);
}

} // namespace browsertest
