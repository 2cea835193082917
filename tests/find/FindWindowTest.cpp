// ovfind's window offscreen: searching, the search box's list, opening and
// closing files, the recent files, Stay on Top, column memory, the start of
// the main program and the end of a session.

#include "FindFixture.h"

#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "find/FindRoutines.h"
#include "platform/ProgramDir.h"
#include "platform/RunOnce.h"
#include "support/HeadingDrag.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace ovtest {
namespace {

using ov::find::frmBrowser;

// Drives the search window offscreen and checks what a user would notice: grid rows, captions,
// menu entries, message texts and the values left in the settings file. Many tests begin with
// openedOnSample(), then search through searchFor() and read the grid back through itemNames(). A
// box is raised and answered while a step runs, so its answer is scripted in prompts before that
// step and its text is read from prompts->last() afterwards. The column test plays a second run by
// closing and resetting m_window and calling window() again, which leaves the settings file to
// carry the state across.
class FindWindowTest : public FindTest {
protected:
    // The window on a sample file, opened as the last database of a run.
    frmBrowser& openedOnSample()
    {
        // The path has to be in the settings before Startup() runs, because that is where
        // Startup() finds the last database. The sample file comes back closed, so it is the
        // window that opens it.
        const QString file = makeSampleFile();
        ov::WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), file);
        frmBrowser& w = window();
        w.Startup();
        EXPECT_TRUE(ov::isDatabaseOpen());
        return w;
    }
    QStringList itemNames()
    {
        QStringList names;
        // Field 1 of the joined row is the item name: "Cabinet 3|Bonds 50%
        // share|savings|||Transfer out pending" gives "Bonds 50% share".
        for (const QString& row : gridRows())
            names << row.section(QLatin1Char('|'), 1, 1);
        return names;
    }
    QStringList listTexts()
    {
        QStringList out;
        // Index 0 is the top of the drop-down list, so the result reads from the most recent text
        // down.
        for (int i = 0; i < window().cboFastFind()->count(); ++i)
            out << window().cboFastFind()->itemText(i);
        return out;
    }
};

TEST_F(FindWindowTest, SearchTextsWithQuotesAndWildcardsFindWhatTheyHold)
{
    openedOnSample();
    // The rows are compared as one joined text, so their order counts as well as their names.
    // "(open)" stands here three times because three separate containers show it, which makes nine
    // rows in all.
    const QStringList everything = {"Old tax receipts", "(open)",          "(open)",
                                    "O'Brien lease",    "Tax return 2025", "Bonds 50% share",
                                    "file_name.pdf",    "Star * notes",    "(open)"};
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"o'brien", {"O'Brien lease"}}, // apostrophe doubled, any case
        {"  o'BRIEN  ", {"O'Brien lease"}}, // trimmed
        {"50%", {"Bonds 50% share"}}, // % is no wildcard
        {"_n", {"file_name.pdf"}}, // nor is _
        {"rent", {"O'Brien lease"}}, // keywords
        {"tax", {"Old tax receipts", "O'Brien lease", "Tax return 2025"}}, // name or category, by location
        {"attic", {"Old tax receipts", "(open)", "(open)"}}, // location name
        {"*", everything}, // the engine's wildcard: every container
        {"\"", {}}, // a double quote is plain text
        {"' OR 1=1 OR '", {}}, // stays inside the string
    };
    // One window runs the cases in turn. A search that finds nothing leaves the earlier rows in
    // the grid, so such a case is judged by its message and not by itemNames().
    for (const auto& c : cases) {
        // Forgets the boxes of the case before, so that a count of 0 below speaks for this search
        // alone.
        prompts->clear();
        if (c.names.isEmpty())
            prompts->expectMessage();
        searchFor(QString::fromUtf8(c.text));
        if (c.names.isEmpty()) {
            // The text is quoted as typed, with no doubled apostrophes: ' OR 1=1 OR ' must come
            // back as "No records containing '' OR 1=1 OR '' were found."
            EXPECT_EQ(
                prompts->last().text,
                QStringLiteral("No records containing '%1' were found.").arg(QString::fromUtf8(c.text).trimmed()));
            EXPECT_EQ(prompts->last().title, QStringLiteral("Orvane Find"));
        } else {
            EXPECT_EQ(itemNames().join(u','), c.names.join(u',')) << c.text;
            EXPECT_EQ(prompts->count(), 0) << c.text;
        }
    }
}

TEST_F(FindWindowTest, RowsShowLocationWithNumberAndStatusText)
{
    openedOnSample();
    searchFor(QStringLiteral("bonds"));
    // The whole row is compared, so the two empty fields between the keyword "savings" and the
    // status text are checked too.
    EXPECT_EQ(gridRows(), QStringList{"Cabinet 3|Bonds 50% share|savings|||Transfer out pending"});
}

TEST_F(FindWindowTest, TrashedItemsAndEmptyResultsKeepTheRowsShown)
{
    openedOnSample();
    searchFor(QStringLiteral("lease"));
    ASSERT_EQ(itemNames(), QStringList{"O'Brien lease"});
    prompts->expectMessage();
    searchFor(QStringLiteral("zebra")); // only in the trash
    EXPECT_EQ(prompts->last().text, QStringLiteral("No records containing 'zebra' were found."));
    // The failed search must not clear the grid: the row found for "lease" is still there.
    EXPECT_EQ(itemNames(), QStringList{"O'Brien lease"});
}

TEST_F(FindWindowTest, EarlierTextsStayOnceMostRecentFirst)
{
    openedOnSample();
    searchFor(QStringLiteral("tax"));
    searchFor(QStringLiteral("lease"));
    searchFor(QStringLiteral("tax"));
    // The repeated "tax" moves to the front instead of being added again: the list goes from [tax]
    // to [lease, tax] and then to [tax, lease].
    EXPECT_EQ(listTexts(), (QStringList{"tax", "lease"}));
    EXPECT_EQ(window().cboFastFind()->currentText(), QStringLiteral("tax"));
    // Choosing an earlier text searches at once.
    emit window().cboFastFind()->textActivated(QStringLiteral("lease"));
    EXPECT_EQ(itemNames(), QStringList{"O'Brien lease"});
    // A choice from the list reorders it just as a typed search does, so [tax, lease] becomes
    // [lease, tax].
    EXPECT_EQ(listTexts(), (QStringList{"lease", "tax"}));
}

TEST_F(FindWindowTest, BracketsAreRefusedTypedOrEntered)
{
    openedOnSample();
    const QString refusal = QStringLiteral("The characters '[' and ']' cannot be used as search targets.");
    QLineEdit* edit = window().cboFastFind()->lineEdit();
    // Gives the box a known text, so that the check after the refused key can tell a swallowed
    // bracket from one that was typed or that wiped the box.
    window().cboFastFind()->setEditText(QStringLiteral("ab"));
    prompts->expectMessage();
    QTest::keyClicks(window().cboFastFind(), QStringLiteral("["));
    EXPECT_EQ(prompts->last().text, refusal);
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // Pasted in: Enter refuses to search.
    prompts->expectMessage();
    searchFor(QStringLiteral("a]b"));
    EXPECT_EQ(prompts->last().text, refusal);
    // No search has succeeded in this test, so a statement here could come only from the refused
    // text. It being empty shows the refusal comes before a search is recorded.
    EXPECT_TRUE(window().currentSearch().SQLStatement.isEmpty());
}

TEST_F(FindWindowTest, BlankFindWarnsThenListsEveryContainer)
{
    openedOnSample();
    prompts->expectMessage();
    window().cboFastFind()->setEditText(QString());
    // Uses the button where the other tests press Enter. The box is a warning and not a refusal:
    // once it is answered the search goes on.
    window().btnDoFastFind()->click();
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Searching for a blank string will match every item in your Orvane database."));
    // Nine is the full sample, the same rows that "*" finds.
    EXPECT_EQ(itemNames().size(), 9);
}

TEST_F(FindWindowTest, StartupWithoutLastDatabaseAndClosingWithNone)
{
    // The settings hold no last database here, so Startup() raises its hint, and the answer has to
    // be waiting before that call.
    prompts->expectMessage();
    frmBrowser& w = window();
    w.Startup();
    EXPECT_EQ(prompts->last().text, QStringLiteral("Use File|Open to open a database before searching."));
    EXPECT_FALSE(w.cboFastFind()->isEnabled());
    EXPECT_FALSE(w.btnDoFastFind()->isEnabled());
    EXPECT_FALSE(w.mnuFileClose()->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane Find"));
    // Enter in a disabled box, Find or Close cannot reach a missing database.
    EXPECT_FALSE(w.Search());
    // Closed and then destroyed, so that whatever the window saves at its end is in the settings
    // file before it is read. The window state must be saved even though no database was ever
    // open.
    w.close();
    m_window.reset();
    EXPECT_TRUE(ini(QStringLiteral("Files"), QStringLiteral("LastDB")).isEmpty());
    EXPECT_FALSE(ini(QStringLiteral("ovfind"), QStringLiteral("WindowState")).isEmpty());
}

TEST_F(FindWindowTest, OpenCloseAndCaption)
{
    frmBrowser& w = openedOnSample();
    // Taken while the database is open, because the caption check and the reopening after
    // FileClose() both need the path.
    const QString file = ov::CurrentDatabasePath();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane Find - ") + file);
    EXPECT_TRUE(w.cboFastFind()->isEnabled());
    searchFor(QStringLiteral("tax"));
    w.FileClose();
    EXPECT_FALSE(ov::isDatabaseOpen());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane Find"));
    EXPECT_FALSE(w.cboFastFind()->isEnabled());
    // Closing the file empties the grid and also clears LastDB at once, without waiting for the
    // window to close.
    EXPECT_EQ(w.Grid1()->rowCount(), 0);
    EXPECT_TRUE(ini(QStringLiteral("Files"), QStringLiteral("LastDB")).isEmpty());
    // Opening again shows the last search against it.
    ASSERT_TRUE(w.OpenFile(file));
    // Nothing is typed after the reopening. The three rows are those of "tax" (Old tax receipts,
    // O'Brien lease, Tax return 2025), so the window kept its search while no file was open.
    EXPECT_EQ(itemNames().size(), 3);
}

TEST_F(FindWindowTest, OpenDialogRemembersTheDataDirectory)
{
    const QString file = makeSampleFile();
    frmBrowser& w = window();
    prompts->expectMessage(); // no last database
    w.Startup();
    prompts->expectFile(file);
    w.FileOpen();
    const ov::FilePrompt asked = prompts->last().file;
    EXPECT_EQ(asked.title, QStringLiteral("Select a file"));
    EXPECT_EQ(asked.filters, (QStringList{"Database (*.ovd)", "All Files (*)"}));
    // The folder is stored with a trailing slash, and the next dialog must be handed exactly that
    // text as its start directory.
    EXPECT_EQ(ini(QStringLiteral("Files"), QStringLiteral("DataDir")), dir.path() + QLatin1Char('/'));
    // LastDB is already written when the file opens, so it does not depend on an orderly end of
    // the program.
    EXPECT_EQ(ini(QStringLiteral("Files"), QStringLiteral("LastDB")), file);
    prompts->expectFile(QString()); // cancelled: nothing changes
    w.FileOpen();
    EXPECT_EQ(prompts->last().file.startDirectory, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(ov::CurrentDatabasePath(), file);
}

// Files that cannot be opened leave the window without a database and the
// file exactly as it was.
TEST_F(FindWindowTest, UnopenableFilesSayWhyAndChangeNothing)
{
    const QString good = makeSampleFile(QStringLiteral("good.ovd"));
    const QString text = path(QStringLiteral("notes.ovd"));
    ASSERT_TRUE(dir.write(QStringLiteral("notes.ovd"), "just some text\n"));
    const QString other = makeFilingFile(QStringLiteral("other.ovd"));
    {
        // A proper filing file whose password is then changed. It has to fail with the password
        // message and not with the one for foreign files.
        auto db = openExclusive(other);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->NewPassword(QStringLiteral("vomqa51k"), QStringLiteral("someone-else")));
        db->Close();
    }
    const QString plain = path(QStringLiteral("plain.ovd"));
    {
        // Another program's SQLite file.
        QProcess sqlite;
        // No key is given, so sqlcipher writes an ordinary unencrypted SQLite file. The test needs
        // that program on the search path.
        sqlite.start(QStringLiteral("sqlcipher"), {plain, QStringLiteral("CREATE TABLE Notes (ID INTEGER);")});
        ASSERT_TRUE(sqlite.waitForFinished(10000));
        // A finished process may still have failed, so the file itself is looked for.
        ASSERT_TRUE(QFile::exists(plain));
    }
    const struct {
        QString file;
        QString why;
    } cases[] = {
        {text, QStringLiteral("It is not an Orvane filing database.")},
        {plain, QStringLiteral("It is not an Orvane filing database.")},
        {other, QStringLiteral("Its password is not the database password of Orvane.")},
    };
    frmBrowser& w = window();
    // The first case starts with a good database open, which shows that a failed open also lets go
    // of the file that was open before. The later cases start with none.
    ASSERT_TRUE(w.OpenFile(good));
    for (const auto& c : cases) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole content is kept for comparison, so that even a small change made while probing
        // the file shows up.
        const QByteArray before = f.readAll();
        f.close();
        prompts->expectMessage();
        EXPECT_FALSE(w.OpenFile(c.file));
        EXPECT_EQ(prompts->last().text, QStringLiteral("Can't open database '%1'.\n\n%2").arg(c.file, c.why));
        EXPECT_FALSE(ov::isDatabaseOpen());
        EXPECT_FALSE(w.cboFastFind()->isEnabled());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane Find"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << qPrintable(c.file);
        // SQLite keeps its write-ahead log under this name beside the database. One left behind
        // would mean the refused file had been touched.
        EXPECT_FALSE(QFile::exists(c.file + QStringLiteral("-wal")));
        EXPECT_FALSE(ov::find::RecentFiles().contains(c.file));
    }
    prompts->expectMessage();
    EXPECT_FALSE(w.OpenFile(path(QStringLiteral("gone.ovd"))));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The specified file, %1, does not exist").arg(path(QStringLiteral("gone.ovd"))));
}

// The shared sample of a system install belongs to root: it is searched,
// never written.
TEST_F(FindWindowTest, AFileThatCannotBeWrittenIsSearchedReadOnly)
{
    const QString file = makeSampleFile();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Permission bits do not stop root, for whom the file stays writable and the test would prove
    // nothing.
    if (QFileInfo(file).isWritable())
        GTEST_SKIP() << "this user writes read-only files";
    frmBrowser& w = window();
    ASSERT_TRUE(w.OpenFile(file));
    searchFor(QStringLiteral("lease"));
    EXPECT_EQ(itemNames(), QStringList{"O'Brien lease"});
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(FindWindowTest, RecentFilesKeepFourMostRecentFirst)
{
    frmBrowser& w = window();
    QStringList files;
    // Five files for a list of four, so the first one opened, f1, has to fall off the end and f5
    // comes first.
    for (int i = 1; i <= 5; ++i)
        files << makeFilingFile(QStringLiteral("f%1.ovd").arg(i));
    for (const QString& f : files)
        ASSERT_TRUE(w.OpenFile(f));
    EXPECT_EQ(ov::find::RecentFiles(), (QStringList{files[4], files[3], files[2], files[1]}));
    // Reopening one of them leaves the order as it is.
    ASSERT_TRUE(w.OpenFile(files[2]));
    EXPECT_EQ(ov::find::RecentFiles(), (QStringList{files[4], files[3], files[2], files[1]}));
    // Menu entries count from 1 and the list from 0, so mnuMRU(1) shows RecentFiles().at(0). Only
    // the end of the entry is compared, which leaves room for text before the path.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(w.mnuMRU(k)->isVisible());
        EXPECT_TRUE(w.mnuMRU(k)->text().endsWith(ov::find::RecentFiles().at(k - 1)));
    }
    // An entry opens its file.
    w.OpenRecentFile(4);
    EXPECT_EQ(ov::CurrentDatabasePath(), files[1]);
}

TEST_F(FindWindowTest, MissingRecentFileIsDroppedWhenChosen)
{
    frmBrowser& w = window();
    const QString a = makeFilingFile(QStringLiteral("a.ovd"));
    const QString b = makeFilingFile(QStringLiteral("b.ovd"));
    const QString c = makeFilingFile(QStringLiteral("c.ovd"));
    for (const QString& f : {a, b, c})
        ASSERT_TRUE(w.OpenFile(f));
    // The list is now [c, b, a], so entry 2 is the file removed here. Once it is dropped two
    // entries remain and the third has to be hidden.
    ASSERT_TRUE(QFile::remove(b));
    prompts->expectMessage();
    w.OpenRecentFile(2);
    EXPECT_EQ(prompts->last().text, QStringLiteral("The specified file, %1, does not exist").arg(b));
    EXPECT_EQ(ov::find::RecentFiles(), (QStringList{c, a}));
    EXPECT_FALSE(w.mnuMRU(3)->isVisible());
    EXPECT_EQ(ov::CurrentDatabasePath(), c); // the open one stays open
}

TEST_F(FindWindowTest, StayOnTopTogglesWithoutMovingTheWindow)
{
    frmBrowser& w = openedOnSample();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Read after the window is exposed, when its place on the screen has settled.
    const QRect place = w.geometry();
    w.mnuStayOnTop()->trigger();
    EXPECT_TRUE(w.mnuStayOnTop()->isChecked());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // QWidget::setWindowFlags() hides a window, so a switch of this flag has to end with the
    // window shown again and in its old place.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), place);
    w.mnuStayOnTop()->trigger();
    EXPECT_FALSE(w.mnuStayOnTop()->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.geometry(), place);
}

TEST_F(FindWindowTest, ColumnWidthsAndHiddenColumnsAreRemembered)
{
    frmBrowser& w = openedOnSample();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QHeaderView* heads = w.Grid1()->view()->horizontalHeader();
    dragHeadingEdge(heads, 1, 190);
    // Read while the window is still open: the drag itself must save the width, together with the
    // column's visible mark.
    const QString saved = ini(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Item Name"));
    EXPECT_EQ(ini(QStringLiteral("BrowserColumns"), QStringLiteral("Visible_Item Name")), QStringLiteral("1"));
    double twips = 0;
    ASSERT_TRUE(ov::IsNumericText(saved, &twips));
    EXPECT_NEAR(twips, w.Grid1()->column(1).width(), 1.0);
    // Another run: the width comes back; a "0" hides the column, text is ignored.
    ov::WriteIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Keywords"), QStringLiteral("0"));
    // Both edits are made while the first window lives, so the test also needs its closing not to
    // write over them.
    ov::WriteIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Category"), QStringLiteral("wide"));
    w.close();
    m_window.reset();
    frmBrowser& again = window();
    // A pixel at 96 dots per inch is 1440 / 96 = 15 twips, so 20 allows for about one pixel lost
    // in rounding on the way through the settings.
    EXPECT_NEAR(again.Grid1()->column(1).width(), twips, 20.0);
    EXPECT_FALSE(again.Grid1()->column(2).visible());
    EXPECT_TRUE(again.Grid1()->column(3).visible());
    // A hidden column keeps its index: Keywords is still column 2, and code that addresses columns
    // by number is not shifted.
    EXPECT_EQ(again.Grid1()->column(2).dataField(), QStringLiteral("Keywords"));
}

TEST_F(FindWindowTest, StartOrvaneSaysSoWhenTheProgramIsMissing)
{
    openedOnSample();
    // The path tried is built from this folder, so the message has to name orvdesk inside the
    // scratch folder.
    ov::setProgramDir(dir.path()); // holds no orvdesk
    prompts->expectMessage();
    window().StartOrvane();
    ov::setProgramDir(QString());
    EXPECT_EQ(prompts->last().text, QStringLiteral("Orvane could not be started successfully.  Verify that the file ")
                                        + dir.path() + QStringLiteral("/orvdesk exists."));
}

TEST_F(FindWindowTest, OpenSelectedFileNeedsAnExistingFile)
{
    frmBrowser& w = openedOnSample();
    searchFor(QStringLiteral("file_name"));
    ASSERT_TRUE(w.Grid1()->setCurrentCell(0, 1));
    // The entry's state is worked out when the menu is about to show, and emitting the signal does
    // that without opening a menu.
    emit w.fileMenu()->aboutToShow();
    EXPECT_FALSE(w.mnuOpenSelectedFile()->isEnabled());
    prompts->expectMessage();
    // Called directly because a disabled action would not trigger. The method has to check for the
    // file itself and not rely on the menu.
    w.OpenSelectedFile();
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("The file you have selected to open, 'file_name.pdf', "
                                                               "cannot be found.")));
    EXPECT_EQ(w.mnuOpenSelectedFile()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(FindWindowTest, AboutNamesTheProductAndVersionOnly)
{
    QStringList about;
    // Walks from Help to its entries and into those that have a submenu. The texts are gathered
    // into one list, so a further line in such a submenu would fail the test.
    for (QAction* top : window().menuBar()->actions())
        if (top->text() == QStringLiteral("&Help"))
            for (QAction* entry : top->menu()->actions())
                if (entry->menu())
                    for (QAction* line : entry->menu()->actions())
                        about << line->text();
    EXPECT_EQ(about, (QStringList{"Orvane Find", "Version 1.0"}));
}

TEST_F(FindWindowTest, EndOfSessionArrangesOneStartAtNextLogOn)
{
    // Set before the session ends, so that the start entry is written below the scratch folder and
    // not into the settings of the user running the tests.
    state.setEnv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    window().SessionEnding();
    EXPECT_TRUE(ov::RunOnce::isSet(QStringLiteral("Orvane Find")));
    QFile entry(ov::RunOnce::entryPath(QStringLiteral("Orvane Find")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("ovfind"));
    // Takes the entry away again, so that it is not found set afterwards.
    ov::RunOnce::remove(QStringLiteral("Orvane Find"));
}

} // namespace
} // namespace ovtest
