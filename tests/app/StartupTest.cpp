// The start sequence of orvdesk, run in-process with a scripted Prompter.

#include "data/NewDatabase.h"
#include "data/DatabasePassword.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "platform/RunOnce.h"
#include "platform/SingleInstance.h"
#include "base/DateText.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "ui/MainWindowParts.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "wizards/WizardFramework.h"
#include "wizards/dlgLocationWiz.h"
#include "browser/frmBrowser.h"
#include "lists/frmLocList.h"
#include "support/ModalDriver.h"
#include "guidance/dlgTips.h"
#include "guidance/frmGettingStarted.h"
#include "../wizards/WizardTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

#include <optional>

#include <unistd.h>

using ov::PromptAnswer;

namespace {

// Runs the start sequence inside the test process, with a temporary program folder and prepared
// answers, and checks which messages and windows come, what the settings hold and whether a
// database is open afterwards. A test writes its settings file, or leaves it out, queues the
// answers in the order they will be asked, and then calls StartUp; the result says whether the
// program runs on, and the last argument carries the exit code. The open database, its path, the
// clock and the current folder belong to the whole process. TearDown therefore puts them back, and
// a test that starts more than once cleans up between its runs.
QByteArray iniOf(const QByteArray& extra)
{
    // A settings file of an earlier run: no first-run set-up, no RootPath note.
    return QByteArray("[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n[Files]\r\nRootPath=/tmp\r\n") + extra;
}

// Looks through all the texts shown, for messages whose place in the sequence is not what the test
// is about.
bool anyTextContains(const ovtest::ScriptedPrompter& p, const QString& part)
{
    for (const QString& t : p.texts())
        if (t.contains(part))
            return true;
    return false;
}

// A filing database with one location besides the Trash and some items.
QString makeDatabase(const QString& folder, const QStringList& inserts)
{
    // The build returns 0 on success and names its file empty.ovd itself, which is why the path is
    // put together here.
    EXPECT_EQ(ov::MakeEmptyDatabase(folder), 0);
    const QString path = QDir(folder).filePath(QStringLiteral("empty.ovd"));
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    // Only EXPECT can be used here, because the function returns a value and gtest's ASSERT macros
    // do not allow that.
    EXPECT_TRUE(db) << dao::Err().Description.toStdString();
    // Without a location besides the Trash the start would offer to set some up, a question the
    // callers have no answer queued for.
    EXPECT_TRUE(db->Execute(QStringLiteral(
        "INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable) VALUES (1, 'Cabinet', 10, True)")));
    for (const QString& sql : inserts)
        EXPECT_TRUE(db->Execute(sql)) << sql.toStdString() << ": " << dao::Err().Description.toStdString();
    // Closed before returning, so that the start under test, or a rename, finds the file free.
    db->Close();
    return path;
}

// Holds the clock still and takes down what a start leaves behind, so that the tests do not depend
// on their order.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reminders are counted against today's date, so the day is fixed; the action dates in the
        // tests are chosen around 21 December 2026.
        ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
        // Some tests move into a temporary folder that is deleted at their end, so the way back is
        // noted first.
        m_oldCwd = QDir::currentPath();
    }
    void TearDown() override
    {
        // A test may end with the database open or already closed, hence the check before Close.
        // The pointer and the path are cleared separately, as each is kept on its own.
        ov::ResetStartupState();
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        ov::CurrentDatabasePath().clear();
        ov::setFixedNow(QDateTime());
        QDir::setCurrent(m_oldCwd);
    }
    bool start(const QString& commandLine, int& exitCode)
    {
        ov::StartupOptions o;
        // With the guard on, a test could meet a running copy of the program and hand its file
        // over instead of starting. The tests about the hand-over call StartUp directly.
        o.singleInstance = false;
        return ov::StartUp(commandLine, o, exitCode);
    }
    QString m_oldCwd;
};

TEST_F(StartupTest, FirstLaunchWritesDefaultsAndRunsWithoutDatabase)
{
    ovtest::TestProgramDir dir; // no settings file at all
    // The first run shows the getting-started page, modal, after 10051.
    int gettingStarted = 0;
    // The page is modal and would hold up the start for good, so the driver that closes it has to
    // exist before start() is called.
    ovtest::ModalDriver<ov::frmGettingStarted> firstSteps([&gettingStarted](ov::frmGettingStarted& w) {
        ++gettingStarted;
        w.close();
    });
    ovtest::ScopedPrompter p;
    p->expectMessage(); // 10018
    p->expectMessage(); // 10009
    p->expectMessage(); // 10051
    p->expectWarnOnce(false); // 10023, the sample database note
    // Begins at -1, a value that cannot be mistaken for the 0 of a successful end.
    int rc = -1;
    ASSERT_TRUE(start(QString(), rc));

    const QStringList texts = p->texts();
    // Guards the two at() calls below, which must not go past the end of the list.
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.at(0),
              QStringLiteral("The INI file cannot be found at '%1' so a new one will be created.").arg(dir.iniFile()));
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("Note: '[Files]RootPath=' has been set to")));
    EXPECT_TRUE(anyTextContains(p.get(), QStringLiteral("The first thing you need to do is Create a new database")));
    EXPECT_FALSE(ov::isDatabaseOpen());
    EXPECT_TRUE(QFile::exists(dir.iniFile()));
    // FirstTime marks the first run as done; the settings used by the other tests carry it, and so
    // they skip this set-up.
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("StartUp"), QStringLiteral("FirstTime")).isEmpty());
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Defines"), QStringLiteral("MULTI_USER")), QStringLiteral("0"));
    EXPECT_EQ(ov::mainWindow()->windowTitle(), QStringLiteral("Orvane"));
    EXPECT_EQ(gettingStarted, 1);
    ov::UnloadGettingStarted();
}

TEST_F(StartupTest, DeletedLastDatabaseIsReportedAndTheProgramRunsOn)
{
    // The added line has no section header of its own and so falls under [Files], the last section
    // of the basic text.
    ovtest::TestProgramDir dir(iniOf("LastDB=/nowhere/gone.ovd\r\n"));
    ovtest::ScopedPrompter p;
    p->expectMessage(); // 10049
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(QString(), rc));
    // The sample database note is of another prompt kind and does not count here, so the missing
    // file must be the only message.
    ASSERT_EQ(p->count(ovtest::PromptKind::Message), 1);
    EXPECT_TRUE(p->texts().first().startsWith(
        QStringLiteral("The database file could not be found at '/nowhere/gone.ovd'.\n\nUse the")));
    EXPECT_FALSE(ov::isDatabaseOpen());
    // Only File and Help remain once no database is open.
    QStringList visible;
    // The other menus are hidden and not removed, so the menu bar still lists them and visibility
    // has to be asked for.
    for (QAction* a : ov::mainWindow()->menuBar()->actions())
        if (a->isVisible())
            visible << a->text();
    EXPECT_EQ(visible, (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
}

TEST_F(StartupTest, ReminderCountLeavesTheTrashOut)
{
    QTemporaryDir data;
    // Seen from 21 December 2026, the insurance is overdue and the property tax is due today,
    // which makes the expected 2. The warranty is overdue as well but lies in the Trash (location
    // -50), and the passport is fifteen days ahead, beyond the horizon.
    const QString path = makeDatabase(
        data.path(),
        {
            QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ActionDate, Status) "
                           "VALUES (1, 1, '1', 1, 'Car insurance', #12/1/26#, 1)"),
            QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ActionDate, Status) "
                           "VALUES (2, 2, '2', 1, 'Property tax', #12/21/26#, 1)"),
            QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ActionDate, Status) "
                           "VALUES (3, 1, '1', -50, 'Old warranty', #11/2/26#, 1)"),
            QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ActionDate, Status) "
                           "VALUES (4, 3, '3', 1, 'Passport renewal', #1/5/27#, 1)"),
        });
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nCountActionItemsOnStartup=-1\r\nSkipOpenRepair=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectMessage(); // 10001
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(path, rc));
    EXPECT_TRUE(ov::isDatabaseOpen());
    EXPECT_EQ(ov::mainWindow()->windowTitle(), QStringLiteral("Orvane - empty.ovd"));
    ASSERT_EQ(p->count(ovtest::PromptKind::Message), 1);
    EXPECT_TRUE(
        p->texts().first().startsWith(QStringLiteral("There are 2 items in your database with an Action Date")));
}

TEST_F(StartupTest, EmptyDatabaseOffersToSetUpLocations)
{
    QTemporaryDir data;
    // Built directly and not with makeDatabase, which adds a location; the offer comes only while
    // there is none besides the Trash.
    ASSERT_EQ(ov::MakeEmptyDatabase(data.path()), 0);
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nSkipOpenRepair=-1\r\n"));
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    int wizards = 0;
    // The driver waits for two wizards and cancels both. A cancelled wizard still leads to the
    // question about another one.
    ovtest::ModalDriver<ov::dlgLocationWiz> cancel(
        [&wizards](ov::dlgLocationWiz& w) {
            ++wizards;
            ov::WizardCancel(w);
        },
        2);
    ovtest::ScopedPrompter p;
    // Yes opens the first wizard, the second Yes opens another, and No ends the round: three
    // questions and two wizards.
    p->expectMessage(PromptAnswer::Yes); // 10050
    p->expectMessage(PromptAnswer::Yes); // another?
    p->expectMessage(PromptAnswer::No); // another?
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(data.filePath(QStringLiteral("empty.ovd")), rc));
    EXPECT_TRUE(p->texts().first().startsWith(QStringLiteral("The first thing you need to do with an empty database")));
    EXPECT_EQ(p->texts().at(1), QStringLiteral("Would you like to add another location?"));
    EXPECT_NE(ov::locationListWindow(), nullptr) << "the location list runs the wizard";
    EXPECT_EQ(wizards, 2);
}

TEST_F(StartupTest, MakeEmptyBuildsTheFileInTheCurrentFolderAndEnds)
{
    QTemporaryDir cwd;
    QDir::setCurrent(cwd.path());
    // A leftover file of that name must be replaced. Its content is no database, so the opening
    // further down would fail if it were still there.
    QFile old(cwd.filePath(QStringLiteral("empty.ovd")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file of that name");
    old.close();
    ovtest::TestProgramDir dir(iniOf(""));
    ovtest::ScopedPrompter p;
    int rc = -1;
    // False means that the program is to end now, with the exit code in rc.
    EXPECT_FALSE(start(QStringLiteral("/MakeEmpty"), rc));
    EXPECT_EQ(rc, 0);
    // Counts prompts of every kind: the switch is meant for unattended use, where nobody could
    // answer.
    EXPECT_EQ(p->count(), 0);
    // Opened read-only and with the program's own password, so the test also proves that the new
    // file is protected by it.
    auto db = dao::Workspaces(0)->OpenDatabase(cwd.filePath(QStringLiteral("empty.ovd")), false, true,
                                               QStringLiteral(";pwd=") + ov::DatabasePassword());
    ASSERT_TRUE(db);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT LocName FROM Locations"), dao::dbOpenSnapshot);
    ASSERT_TRUE(rs);
    // A recordset stands on its first record once opened, so the value can be read without moving.
    EXPECT_EQ(rs->value(QStringLiteral("LocName")).toString(), QStringLiteral("Trash"));
    rs->Close();
    db->Close();
}

// The first start plays the tutorial by itself: only where its media set
// is installed (nothing to play, no question, elsewhere) and never when the
// command line only builds an empty database.
TEST_F(StartupTest, TheFirstStartOffersTheTutorialOnlyWhereItIsInstalled)
{
    // The media folder stands in for an installed tutorial, and the current folder is where
    // /MakeEmpty puts its file.
    QTemporaryDir media, cwd;
    QDir().mkpath(media.filePath(QStringLiteral("Menus")));
    QFile map(media.filePath(QStringLiteral("Menus/main_map.bmp")));
    // The map is left empty: that it exists is enough for the tutorial to count as installed.
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.close();
    QDir::setCurrent(cwd.path());
    // iniOf ends in the [Files] section.
    const QByteArray installed = "TutorialDir=" + media.path().toUtf8() + "/\r\n";

    { // Not installed: the start asks nothing about it.
        ovtest::TestProgramDir dir(iniOf(""));
        ovtest::ScopedPrompter p;
        p->expectWarnOnce(false);
        int rc = -1;
        ASSERT_TRUE(start(QString(), rc));
        // The beginning of the text is enough to recognise the question.
        EXPECT_FALSE(anyTextContains(p.get(), ov::LoadText(10015).left(30)));
        // Each block is a start of its own within one test, so the state is reset here and does
        // not wait for TearDown.
        ov::ResetStartupState();
    }
    { // Installed, but the command line builds empty.ovd: nothing else.
        ovtest::TestProgramDir dir(iniOf(installed));
        ovtest::ScopedPrompter p;
        int rc = -1;
        EXPECT_FALSE(start(QStringLiteral("/MakeEmpty"), rc));
        EXPECT_EQ(rc, 0);
        // The switch is dealt with before the tutorial, so even an installed one raises no
        // question.
        EXPECT_EQ(p->count(), 0);
        ov::ResetStartupState();
    }
    { // Installed, a normal start: 10015 comes first, then the tutorial,
        // which here finds no clip of its first step and says so.
        ovtest::TestProgramDir dir(iniOf(installed));
        ovtest::ScopedPrompter p;
        p->expectMessage(); // 10015
        p->expectMessage(); // the clip that cannot be opened
        p->expectWarnOnce(false);
        int rc = -1;
        start(QString(), rc);
        ASSERT_FALSE(p->texts().isEmpty());
        // Checked by position, because the offer has to come before whatever else the start shows.
        EXPECT_EQ(p->texts().first(), ov::LoadText(10015));
        EXPECT_TRUE(anyTextContains(p.get(), QStringLiteral("Video Open Error: (1_M1.AVI)")));
        ov::ResetStartupState();
    }
}

// The switch is compared with regard to case. Any other spelling is taken for a file to open,
// reported as missing, and the program runs on without a database.
TEST_F(StartupTest, MakeEmptyInAnotherCaseIsADatabasePath)
{
    QTemporaryDir cwd;
    QDir::setCurrent(cwd.path());
    ovtest::TestProgramDir dir(iniOf(""));
    ovtest::ScopedPrompter p;
    p->expectMessage();
    p->expectWarnOnce(false);
    int rc = -1;
    EXPECT_TRUE(start(QStringLiteral("/makeempty"), rc));
    EXPECT_TRUE(p->texts().first().startsWith(QStringLiteral("The database file could not be found at '/makeempty'")));
    // The message alone would not show that nothing was built as well.
    EXPECT_FALSE(QFile::exists(cwd.filePath(QStringLiteral("empty.ovd"))));
}

TEST_F(StartupTest, SessionEndRestartsLaterAndAsksNoBackupQuestion)
{
    QTemporaryDir home;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the start, so that the entry for the restart goes to a temporary folder and not
    // into the settings of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(), {});
    // Both options are on: the restart has to be arranged, and the backup question would be due at
    // an ordinary exit.
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nAutoReStart=-1\r\nPromptForBackup=-1\r\nSkipOpenRepair=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(path, rc));
    ASSERT_TRUE(ov::isDatabaseOpen());
    // The start has already used some prompts, so the count is compared with this value and not
    // with 0.
    const int before = p->count();

    ov::SessionEnding();

    EXPECT_EQ(p->count(), before); // no backup question
    EXPECT_FALSE(ov::isDatabaseOpen());
    EXPECT_TRUE(ov::RunOnce::isSet(QStringLiteral("The Orvane")));
    // The question is left out this once; the user's choice must still be in the settings for the
    // next ordinary exit.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("AppOptions"), QStringLiteral("PromptForBackup")), QStringLiteral("-1"));
    // Removed while the variable still points to the temporary folder where the entry was made.
    ov::RunOnce::remove(QStringLiteral("The Orvane"));
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A signal while a wizard holds entries nobody has filed: they are given up
// without the wizard's question, and the program ends as File > Exit ends it,
// without the backup question (whose setting stays as it was).
TEST_F(StartupTest, ASignalGivesUpAPendingWizardAndEndsWithoutAQuestion)
{
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(), {});
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nPromptForBackup=-1\r\nSkipOpenRepair=-1\r\n"));
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(path, rc));
    ASSERT_TRUE(ov::isDatabaseOpen());
    const int before = p->count();

    ov::dlgLocationWiz wizard(ov::mainWindow());
    wizard.load();
    wizard.setTag(QStringLiteral("NEW"));
    // Marks the wizard as holding entries, the state in which closing it would ask a question.
    wizard.WizData.bIsDirty = true;
    // exec() blocks, so the call is queued first and runs as soon as the wizard's event loop
    // turns. The handler is called directly; no real signal is sent to the test process.
    QTimer::singleShot(0, [] { ov::EndOnSignal(SIGTERM); });
    wizard.exec();
    // Compared as std::string, so that a failure prints readable text.
    EXPECT_EQ(wizard.outcome().toStdString(), "CANCEL");
    wizard.unload();

    // The end goes on from the event loop after the wizard is gone, so events are handled until it
    // is reached. Five seconds is the limit, which keeps a failure from hanging the test.
    QDeadlineTimer patience(5000);
    while (!ov::isShuttingDown() && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ov::isShuttingDown());
    EXPECT_FALSE(ov::isDatabaseOpen());
    EXPECT_EQ(p->count(), before);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("AppOptions"), QStringLiteral("PromptForBackup")), QStringLiteral("-1"));
}

TEST_F(StartupTest, MinimizedMainWindowIsRememberedMaximized)
{
    ovtest::TestProgramDir dir(iniOf(""));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(QString(), rc));
    // A window stored as minimized would come up out of sight at the next start, so 2, for
    // maximized, is written instead.
    ov::mainWindow()->showMinimized();
    ov::ShutDown();
    EXPECT_EQ(ov::ReadIni(QStringLiteral("MainWindow"), QStringLiteral("WindowState")), QStringLiteral("2"));
}

// ShowStartupTips and CountActionItemsOnStartup: every value but 0 is on.
// The getting-started window comes with the first; the tips dialog only
// when it is off.
TEST_F(StartupTest, AnyNonZeroStartupFlagIsOn)
{
    struct Case {
        const char* value;
        bool on;
    };
    // Three spellings of on and one of off: a test for -1 alone would fail on "1" and "2".
    const Case cases[] = {{"-1", true}, {"1", true}, {"2", true}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QTemporaryDir data;
        const QString path = makeDatabase(
            data.path(),
            {
                QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ActionDate, Status) "
                               "VALUES (1, 1, '1', 1, 'Car insurance', #12/1/26#, 1)"),
            });
        const QByteArray v(c.value);
        // Both flags get the same value, while ShowTips stays on throughout. The tips dialog
        // therefore depends only on whether the getting-started window has taken its place.
        ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nSkipOpenRepair=-1\r\nShowTips=-1\r\nShowStartupTips=" + v
                                         + "\r\nCountActionItemsOnStartup=" + v + "\r\n"));
        dir.write(QStringLiteral("tips.txt"), "Labels | Label your folders.\n");
        int tips = 0;
        // Counts the tips dialog and closes it at once, since it would otherwise hold up the
        // start.
        ovtest::ModalDriver<ov::dlgTips> tipsShown([&tips](ov::dlgTips& d) {
            ++tips;
            d.reject();
        });
        ovtest::ScopedPrompter p;
        // Queued only where the reminder is due; the number of expected messages has to fit the
        // case.
        if (c.on)
            p->expectMessage(); // 10001
        p->expectWarnOnce(false);
        int rc = -1;
        ASSERT_TRUE(start(path, rc));
        EXPECT_EQ(anyTextContains(p.get(), QStringLiteral("There are 1 items in your database")), c.on);
        EXPECT_EQ(ov::GettingStartedWindow() != nullptr, c.on);
        // The two windows exclude each other: with the flag on the tips count stays 0, with 0 it
        // becomes 1.
        EXPECT_EQ(tips, c.on ? 0 : 1);
        // The same clean-up as in TearDown, needed after each pass because the next one starts
        // again. The database is closed before this pass's temporary folder is deleted.
        ov::UnloadGettingStarted();
        ov::ResetStartupState();
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        ov::CurrentDatabasePath().clear();
    }
}

// A second database beside the first: Other.ovd in a folder of its own,
// with a paper filed, so that the browser shows it when it opens.
QString makeOtherDatabase(const QString& folder)
{
    const QString made = makeDatabase(
        folder, {
                    QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) "
                                   "VALUES (1, 1, '1', 1, 'Car insurance', 1)"),
                });
    const QString other = QDir(folder).filePath(QStringLiteral("Other.ovd"));
    // Possible because makeDatabase has closed the file. The new name lets the window title tell
    // the two databases apart.
    EXPECT_TRUE(QFile::rename(made, other));
    return other;
}

TEST_F(StartupTest, AHandedOverFileIsOpenedOnceTheUserAgreesToCloseTheOpenOne)
{
    QTemporaryDir data, otherData;
    const QString path = makeDatabase(data.path(), {});
    const QString other = makeOtherDatabase(otherData.path());
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nSkipOpenRepair=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    int rc = -1;
    ASSERT_TRUE(start(path, rc));
    ASSERT_EQ(ov::CurrentDatabasePath(), path);
    // Forgets the prompts of the start, so that the counts below begin at 0.
    p->clear();

    // Not a file to open, or the one already open: nothing is asked.
    ov::OpenHandedOverFile(QStringLiteral("Other.ovd"));
    // The three calls pass a bare name without a folder, a folder, and the file that is open
    // already; none of them may disturb the user.
    ov::OpenHandedOverFile(otherData.path());
    ov::OpenHandedOverFile(path);
    EXPECT_EQ(p->count(), 0);

    // After a No the open database stays as it is; the same file is offered again below and
    // answered with Yes.
    p->expectMessage(PromptAnswer::No);
    ov::OpenHandedOverFile(other);
    ASSERT_EQ(p->count(), 1);
    // The message names both files. Passing both to one arg() call fills the places together, so a
    // percent sign in the first path is not taken for a place to fill.
    EXPECT_EQ(p->last().text,
              QStringLiteral("Orvane was asked to open '%1'.\n\nClose '%2' and open it?").arg(other, path));
    EXPECT_EQ(p->last().buttons, ov::PromptButtons::YesNo);
    EXPECT_EQ(ov::CurrentDatabasePath(), path);

    // The first database has no papers and so no browser came up; the one found at the end must
    // belong to the second file.
    ASSERT_EQ(ov::browserWindow(), nullptr);
    p->expectMessage(PromptAnswer::Yes);
    ov::OpenHandedOverFile(other);
    EXPECT_EQ(ov::CurrentDatabasePath(), other);
    EXPECT_TRUE(ov::isDatabaseOpen());
    EXPECT_EQ(ov::mainWindow()->windowTitle(), QStringLiteral("Orvane - Other.ovd"));
    EXPECT_NE(ov::browserWindow(), nullptr);
}

// The whole way: a later instance started with a file, the running one
// opening it. A file handed over during the start sequence waits for its end.
TEST_F(StartupTest, ASecondInstanceHandsItsFileToTheRunningOne)
{
    QTemporaryDir runtime, data, otherData;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The socket is made under this folder, so a private one keeps the test away from a copy of
    // the program that is really running.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString path = makeDatabase(
        data.path(), {
                         QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) "
                                        "VALUES (1, 1, '1', 1, 'Deed', 1)"),
                     });
    const QString other = makeOtherDatabase(otherData.path());
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nSkipOpenRepair=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    p->expectMessage(PromptAnswer::Yes); // close empty.ovd?

    // No main window exists yet, so the path is only kept; StartUp opens its own file first and
    // then asks to close it for this one.
    ov::OpenHandedOverFile(other); // arrives before the sequence ends
    int rc = -1;
    // Calls StartUp with the default options, because start() turns off the guard that the later
    // instance has to find.
    ASSERT_TRUE(ov::StartUp(path, ov::StartupOptions(), rc));
    EXPECT_EQ(ov::CurrentDatabasePath(), other);

    p->expectMessage(PromptAnswer::Yes); // close Other.ovd?
    // Plays the later process inside this one. It has to use the same title, since that is how it
    // finds the running instance.
    ov::SingleInstance later(QString::fromLatin1(ov::ApplicationTitle));
    later.setFileToHandOver(path);
    // False means that another instance holds the guard, and the file set just before goes to it.
    EXPECT_FALSE(later.start());
    QDeadlineTimer deadline(10000);
    // Both ends live in this thread, so the running side receives the file only while events are
    // handled here; the wait ends after ten seconds.
    while (ov::CurrentDatabasePath() != path && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ov::CurrentDatabasePath(), path);
    EXPECT_TRUE(ov::isDatabaseOpen());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(StartupTest, WithoutAPrivateSocketFolderTheRunGoesOnAndTheLogSaysWhy)
{
    QTemporaryDir scratch;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Without this variable the program falls back to a folder of its own under TMPDIR, which is
    // redirected to the scratch folder.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", scratch.path().toUtf8());
    // The folder of our own, made by someone else and open to all.
    const QString own = scratch.filePath(QStringLiteral("orvane-%1").arg(::geteuid()));
    QDir().mkpath(own);
    // Qt's permission flags are hexadecimal, with one digit each for owner, user, group and
    // others; 0x7777 gives all of them read, write and execute.
    QFile::setPermissions(own, QFile::Permissions(0x7777));
    ovtest::TestProgramDir dir(iniOf(""));
    ovtest::ScopedPrompter p;
    p->expectWarnOnce(false);
    int rc = -1;
    // The guard stays on here, because setting it up is what has to fail. The result is still
    // true: the program runs, only without a hand-over.
    EXPECT_TRUE(ov::StartUp(QString(), ov::StartupOptions(), rc));
    const QString log = QString::fromUtf8(dir.read(QStringLiteral("audit.txt")));
    // The entry must name the folder and the reason, so that a user can find out why a second
    // start is not passed on.
    EXPECT_TRUE(log.contains(QStringLiteral(",No single-instance hand-over in this run: ") + own
                             + QStringLiteral(" is open to other users")))
        << qPrintable(log);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("TMPDIR", oldTmp);
}

TEST_F(StartupTest, AFileOnTheShippedPasswordIsOfferedTheUsersOwnAtStart)
{
    ov::MemorySecretStore secrets;
    // The store is a local object known to the program only by its address, so it is taken out
    // again before the test returns.
    ov::installSecretStore(&secrets);
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(), {});
    // Has to come after makeDatabase: the file is built with the password in force at that time,
    // the shipped one, and only then does the user's own replace it.
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("Paper-Trail-77")));
    ovtest::TestProgramDir dir(iniOf("[AppOptions]\r\nSkipOpenRepair=-1\r\n"));
    {
        ovtest::ScopedPrompter p;
        // The Yes accepts changing the file over to the user's password.
        p->expectMessage(PromptAnswer::Yes);
        p->expectWarnOnce(false);
        int rc = -1;
        ASSERT_TRUE(start(path, rc));
        EXPECT_TRUE(p->texts().first().contains(QStringLiteral("still protected by the shipped password")));
        EXPECT_TRUE(ov::isDatabaseOpen());
        // Lets go of the file, so that it can be opened afresh below with the password spelled
        // out.
        ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
    }
    // Opening with the user's password is the proof that the file itself was changed and not only
    // the stored secret.
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, true, QStringLiteral(";pwd=Paper-Trail-77"));
    EXPECT_TRUE(db);
    if (db)
        db->Close();
    // Drops any error left by the opening, so that later tests begin with a clear one.
    dao::Err().Clear();
    ov::installSecretStore(nullptr);
}

} // namespace
