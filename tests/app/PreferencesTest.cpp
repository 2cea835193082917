// The User Preferences dialog: what it shows, OK's checks and what OK
// stores, Cancel storing nothing, the browser following, the sound rows and
// the directory picker.

#include "browser/BrowserFixture.h"
#include "support/ModalDriver.h"

#include "app/Preferences.h"
#include "app/dlgPickDirectory.h"
#include "app/dlgPreferences.h"
#include "browser/frmBrowser.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "ui/MainWindowParts.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "engine/Dao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <ostream>

// Works the User Preferences dialog with simulated keys and mouse clicks and compares the outcome
// with the settings file, the options held in memory and the open browser window. The fixture
// prepares a database with one location and one filed item, and open() fills a fresh dialog from
// whatever is stored at that moment, so settings must be written before it is called. Answers to
// message boxes and pickers are queued before the click that raises them. The printer here lets
// gtest show a QString as text; it stands in the global namespace, beside QString, because gtest
// finds it by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Sound previews and help calls are caught in lists instead of being played or shown, so a test
// can check them by value.
class PreferencesTest : public browsertest::BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // The handler captures this, so it must not outlive the fixture; TearDown takes it out
        // again. Only the file name is kept, because the temporary folder differs from run to run.
        ov::setSoundPreviewPlayer([this](const QString& path) { played << QFileInfo(path).fileName(); });
        // Command and context are packed into one number: command 1 with context 47 gives 1 * 1000
        // + 47 = 1047, the value HelpAndTabOrder expects.
        ov::setHelpHandlers([this](int command, int context) { help << command * 1000 + context; }, [] {});
        // Four places with one item filed at number 2: the browser shows one row, or four once
        // open containers are shown too.
        shelf = makeLocation(QStringLiteral("Shelf"), 4);
        fileItem(shelf, 2, QStringLiteral("Lease"));
        // The directories are shared by the whole process, and OK or a file pick in an earlier
        // test may have changed them, so they are loaded anew.
        ov::LoadDirectories();
    }
    void TearDown() override
    {
        // Empty functions replace the handlers that point into this fixture, before the base class
        // takes the rest down.
        ov::setSoundPreviewPlayer({});
        ov::setHelpHandlers({}, {});
        BrowserTest::TearDown();
    }

    // The dialog as the program opens it, shown without blocking.
    std::unique_ptr<ov::dlgPreferences> open()
    {
        // The caller owns the dialog. In "d = open()" the new dialog is built and shown before the
        // old one is destroyed.
        auto d = std::make_unique<ov::dlgPreferences>();
        d->fill(ov::ReadPreferences());
        d->show();
        // An EXPECT and not an ASSERT, since gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        // QApplication::focusWidget() gives null while no window of the program is active, and
        // several tests read the focus or send keys to it.
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // Sends keys instead of calling setText, so the box's own input filter acts on each character
    // as it does for a user.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        // Delete is pressed by itself because an empty text sends no keys at all; without it,
        // retyping with "" would leave the old content selected but in place.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void click(QAbstractButton* b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        // Handles events the click has posted, so that their effects are there when the caller
        // makes its checks.
        QApplication::processEvents();
    }
    // A click toggles the box, so it is sent only when the state differs from the wanted one.
    static void tick(QCheckBox* box, bool on)
    {
        // Aims at the square at the left end, half the box's height in from the left and the top,
        // for example (10, 10) in a box 20 high. The middle of a wide box may lie beyond its text,
        // where a click does nothing.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    }
    // The raw bytes of the settings file, so a comparison also notices a new key, a changed order
    // or an empty value.
    QByteArray ini() const { return dir.read(QStringLiteral("orvdesk.ini")); }
    // Reads the stored value, as opposed to ov::options(), which holds the one in memory; OK has
    // to change both.
    QString appOption(const char* key) const
    {
        return ov::ReadIni(QStringLiteral("AppOptions"), QString::fromLatin1(key));
    }

    int shelf = 0;
    // File names in the order they were played. A press that plays nothing leaves no entry.
    QStringList played;
    QList<int> help;
};

TEST_F(PreferencesTest, OpensWithWhatTheRecordsHold)
{
    setOption(QStringLiteral("ReminderHorizon"), QStringLiteral("-3"));
    // The flag is stored the other way round from the check box: -1 for skipping means that
    // "validate" is shown unticked.
    setOption(QStringLiteral("SkipOpenRepair"), QStringLiteral("-1"));
    setOption(QStringLiteral("ShowAllLocationsTab"), QStringLiteral("-1"));
    ov::WriteIni(QStringLiteral("Sounds"), QStringLiteral("EmptyTrash"), QStringLiteral("/tmp/empty.wav"));
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("User Preferences"));
    QStringList tabs;
    for (int i = 0; i < d->SSTab1->count(); ++i)
        tabs << d->SSTab1->tabText(i);
    // The order matters as well as the names, since other tests compare the current tab index with
    // the dialog's constants.
    EXPECT_EQ(tabs,
              (QStringList{QStringLiteral("General"), QStringLiteral("Startup"), QStringLiteral("Shutdown"),
                           QStringLiteral("Directories"), QStringLiteral("Sounds"), QStringLiteral("Confirmations")}));
#ifndef Q_OS_WIN
    EXPECT_EQ(d->chkAutoRestart->text(), QStringLiteral("&Restart if running when the desktop session ends"));
#endif
    EXPECT_EQ(d->txtReminderHorizon->text(), QStringLiteral("7")) << "a negative horizon shows as 7";
    EXPECT_FALSE(d->chkValidateDatabase->isChecked());
    EXPECT_TRUE(d->chkShowAllLocationsTab->isChecked());
    EXPECT_TRUE(d->chkEditGrids->isChecked());
    EXPECT_FALSE(d->chkShowOpenItems->isChecked());
    // This is the path of the open database and not the stored LastDB: with no database open the
    // box is empty even when LastDB is set.
    EXPECT_EQ(d->txtDefaultDatabase->text(), dbPath());
    EXPECT_EQ(d->txtDataDir->text(), ov::directories().DataDir);
    EXPECT_EQ(d->txtSound[1]->text(), QStringLiteral("/tmp/empty.wav"));
    EXPECT_EQ(d->txtSound[0]->text(), dir.filePath(QStringLiteral("TOSS.wav"))) << "keys match without regard to case";
    // Only digits go into the horizon.
    retype(d->txtReminderHorizon, QStringLiteral("1a-2 3"));
    // Six keys were typed; the letter, the minus sign and the space are dropped one by one, and
    // the digits around them stay.
    EXPECT_EQ(d->txtReminderHorizon->text(), QStringLiteral("123"));
}

TEST_F(PreferencesTest, OkStoresTheHorizonAndTheValidateFlag)
{
    // An empty box falls back to 7, "045" is stored as the number 45, and 32767 is the highest
    // value accepted. SkipOpenRepair is the opposite of the tick: validate true gives 0, false
    // gives -1. The flag alternates from row to row, so the rows after the first have to turn it
    // over.
    struct Case {
        const char* typed;
        bool validate;
        const char* horizon;
        const char* skipOpenRepair;
    } cases[] = {
        {"", true, "7", "0"},
        {"0", false, "0", "-1"},
        {"045", true, "45", "0"},
        {"32767", false, "32767", "-1"},
    };
    for (const Case& c : cases) {
        auto d = open();
        retype(d->txtReminderHorizon, QString::fromLatin1(c.typed));
        tick(d->chkValidateDatabase, c.validate);
        click(d->btnOK);
        EXPECT_FALSE(d->isVisible()) << c.typed;
        EXPECT_EQ(appOption("ReminderHorizon"), QString::fromLatin1(c.horizon)) << c.typed;
        EXPECT_EQ(appOption("SkipOpenRepair"), QString::fromLatin1(c.skipOpenRepair)) << c.typed;
        // The running program must see the new horizon at once, without reading the settings file
        // again.
        EXPECT_EQ(QString::number(ov::options().ReminderHorizon), QString::fromLatin1(c.horizon)) << c.typed;
    }
}

TEST_F(PreferencesTest, BadInputIsRefusedAtOkAndNothingIsStored)
{
    const QString missingDir = dir.filePath(QStringLiteral("no such folder"));
    // Each row spoils one field and names the message, the tab and the object name of the box that
    // must get the focus. The horizon 99999999999 does not even fit a 32-bit int, so the check has
    // to cope with more than a value just over the limit. The backup row ends in a slash, which
    // shows that the message quotes the text as typed.
    struct Case {
        std::function<void(ov::dlgPreferences&)> change;
        QString message;
        int tab;
        const char* focus;
    } cases[] = {
        {[](ov::dlgPreferences& d) { retype(d.txtReminderHorizon, QStringLiteral("99999999999")); },
         QStringLiteral("The Reminders Horizon must be a number of days from 0 to 32767."), ov::dlgPreferences::General,
         "txtReminderHorizon"},
        {[this](ov::dlgPreferences& d) { retype(d.txtDefaultDatabase, dir.filePath(QStringLiteral("gone.ovd"))); },
         QStringLiteral("The default database '") + dir.filePath(QStringLiteral("gone.ovd"))
             + QStringLiteral("' does not exist.  Please choose an existing database, or leave the box empty to open "
                              "none at start-up."),
         ov::dlgPreferences::Startup, "txtDefaultDatabase"},
        {[missingDir](ov::dlgPreferences& d) { retype(d.txtDataDir, missingDir); },
         QStringLiteral("The default database directory '") + missingDir
             + QStringLiteral("' does not exist.  Please choose an existing directory."),
         ov::dlgPreferences::Directories, "txtDataDir"},
        {[missingDir](ov::dlgPreferences& d) { retype(d.txtBackupDir, missingDir + QLatin1Char('/')); },
         QStringLiteral("The default backup directory '") + missingDir
             + QStringLiteral("/' does not exist.  Please choose an existing directory."),
         ov::dlgPreferences::Directories, "txtBackupDir"},
    };
    // Taken once for all rows, so anything stored by one row would also fail the rows after it.
    const QByteArray before = ini();
    for (const Case& c : cases) {
        auto d = open();
        tick(d->chkShowTips, true); // a change that must not be stored either
        c.change(*d);
        // The message comes up while the click is being handled, so its answer has to be waiting
        // already.
        prompts->expectMessage();
        click(d->btnOK);
        EXPECT_EQ(prompts->last().text, c.message);
        EXPECT_TRUE(d->isVisible()) << c.focus;
        // The dialog opens the tab that holds the bad field; otherwise the focus would go to a box
        // the user cannot see.
        EXPECT_EQ(d->SSTab1->currentIndex(), c.tab) << c.focus;
        // Stops here on null, because the next line goes through the pointer.
        ASSERT_TRUE(QApplication::focusWidget()) << c.focus;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(ini(), before) << c.focus;
        // The tips box was ticked and is valid by itself, yet it is not taken over: the checks are
        // finished before the first value is stored.
        EXPECT_EQ(ov::options().ShowTips, 0) << c.focus;
    }
}

TEST_F(PreferencesTest, ADirectoryThatCannotBeWrittenIsRefused)
{
    // Even for the superuser no file can be made in /proc.
    if (!QFileInfo(QStringLiteral("/proc")).isDir())
        GTEST_SKIP() << "no /proc here";
    const QByteArray before = ini();
    auto d = open();
    // The folder exists, so it gets past the check for a missing directory and reaches the one for
    // writing.
    retype(d->txtBackupDir, QStringLiteral("/proc/"));
    prompts->expectMessage();
    click(d->btnOK);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The default backup directory '/proc/' cannot be written to.  Please "
                             "choose a directory you can write to."));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ini(), before);
}

TEST_F(PreferencesTest, WithNoDatabaseOpenOkEmptiesTheDefaultDatabase)
{
    // Stored beforehand, so that an empty LastDB afterwards is the work of OK and not the state
    // the test began with.
    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), dbPath());
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    // ShowPreferences returns only after the dialog has closed, so the checks and the key press
    // are handed to a driver set up before the call.
    ovtest::ModalDriver<ov::dlgPreferences> driver([](ov::dlgPreferences& d) {
        EXPECT_TRUE(d.txtDefaultDatabase->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, &d);
        // Enter anywhere but a button is OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ov::ShowPreferences();
    // Had the dialog never appeared, the checks inside the driver would not have run and could not
    // have failed.
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(ov::ReadIni(QStringLiteral("Files"), QStringLiteral("LastDB")).isEmpty());
    // An empty result from ReadIni does not show whether the key is there, so the raw text is
    // searched for it.
    EXPECT_TRUE(ini().contains("LastDB="));
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("User Preferences"), QStringLiteral("Top")).isEmpty())
        << "the dialog's place is remembered";
}

TEST_F(PreferencesTest, CancelAndEscStoreNothing)
{
    const QByteArray before = ini();
    // A copy and not a reference, so a change to the live options would show up as a difference.
    const ov::Options optionsBefore = ov::options();
    for (bool useEsc : {false, true}) {
        auto d = open();
        tick(d->chkShowOpenItems, true);
        tick(d->chkConfirmToss, true);
        retype(d->txtReminderHorizon, QStringLiteral("30"));
        retype(d->txtSound[2], QStringLiteral("/tmp/other.wav"));
        if (useEsc)
            QTest::keyClick(d->txtSound[2], Qt::Key_Escape);
        else
            click(d->btnCancel);
        EXPECT_FALSE(d->isVisible());
        // Only the dialog's place is written.
        ov::WriteIni(QStringLiteral("User Preferences"), QStringLiteral("Top"), QString());
        // Where the dialog stood is not known in advance, so its values are blanked to give the
        // section a fixed text that can be cut out below.
        ov::WriteIni(QStringLiteral("User Preferences"), QStringLiteral("Left"), QString());
        ov::WriteIni(QStringLiteral("User Preferences"), QStringLiteral("Caption"), QString());
        EXPECT_EQ(ov::options().ShowOpenItems, optionsBefore.ShowOpenItems);
        EXPECT_EQ(ov::options().ReminderHorizon, optionsBefore.ReminderHorizon);
        EXPECT_EQ(ov::options().ConfirmToss, optionsBefore.ConfirmToss);
    }
    QByteArray after = ini();
    // The section may list its keys with Top or with Caption first, so both forms are tried; the
    // one that does not match changes nothing. What remains must equal the earlier file byte for
    // byte.
    after.replace("[User Preferences]\r\nTop=\r\nLeft=\r\nCaption=\r\n", "");
    after.replace("[User Preferences]\r\nCaption=\r\nTop=\r\nLeft=\r\n", "");
    EXPECT_EQ(after, before);
}

TEST_F(PreferencesTest, ShowOpenItemsAndTheAllLocationsTabRebuildTheLocationsView)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Grid1->rowCount(), 1);
    ASSERT_EQ(shownTabs(), QStringList{QStringLiteral("Shelf")});

    auto d = open();
    tick(d->chkShowOpenItems, true);
    tick(d->chkEditGrids, false);
    click(d->btnOK);
    // The location holds four: the filed Lease and three open places. The browser was already open
    // and follows OK without being opened again.
    EXPECT_EQ(b->Grid1->rowCount(), 4) << "the open containers are shown";
    EXPECT_FALSE(b->Grid1->allowUpdates());

    d = open();
    tick(d->chkShowAllLocationsTab, true);
    click(d->btnOK);
    EXPECT_EQ(shownTabs(), (QStringList{QStringLiteral("All Locations"), QStringLiteral("Shelf")}));

    // In the categories view the setting is stored but the view stays.
    const int taxes = makeCategory(QStringLiteral("Taxes"));
    fileItem(shelf, 3, QStringLiteral("Return"), QString(), taxes);
    b = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Taxes"));
    const QStringList tabsBefore = shownTabs();
    const int rowsBefore = b->Grid1->rowCount();
    // The query is compared too, because a rebuilt view could happen to have the same number of
    // rows and tabs.
    const QString sqlBefore = b->Data1->recordSource();
    d = open();
    tick(d->chkShowOpenItems, false);
    tick(d->chkShowAllLocationsTab, false);
    click(d->btnOK);
    EXPECT_EQ(appOption("ShowOpenItems"), QStringLiteral("0"));
    EXPECT_EQ(shownTabs(), tabsBefore);
    EXPECT_EQ(b->Grid1->rowCount(), rowsBefore);
    EXPECT_EQ(b->Data1->recordSource(), sqlBefore);
}

TEST_F(PreferencesTest, SoundRowsPickAndPlayTheirFiles)
{
    const QString chime = dir.filePath(QStringLiteral("chime.wav"));
    // The content is no real sound and need not be, since the player is replaced; the file only
    // has to exist.
    ASSERT_TRUE(dir.write(QStringLiteral("chime.wav"), "RIFF"));
    auto d = open();
    d->SSTab1->setCurrentIndex(ov::dlgPreferences::Sounds);
    prompts->expectFile(chime);
    click(d->btnPickSound[3]);
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Pick a sound file"));
    EXPECT_EQ(d->txtSound[3]->text(), chime);
    // The file dialog remembers its folder as the data directory.
    EXPECT_EQ(ov::directories().DataDir, dir.path() + QLatin1Char('/'));

    prompts->expectFile(QString()); // cancelled: the box keeps its text
    click(d->btnPickSound[3]);
    EXPECT_EQ(d->txtSound[3]->text(), chime);

    // Three presses but one sound: box 3 names an existing file, box 4 is empty and box 5 names a
    // missing file, and the last two stay silent without a message.
    click(d->btnPlaySound[3]);
    retype(d->txtSound[4], QString());
    click(d->btnPlaySound[4]);
    retype(d->txtSound[5], dir.filePath(QStringLiteral("missing.wav")));
    click(d->btnPlaySound[5]);
    EXPECT_EQ(played, QStringList{QStringLiteral("chime.wav")});

    // OK goes through although box 5 still names a missing file; sound paths are not refused the
    // way directories are.
    click(d->btnOK);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Sounds"), QStringLiteral("UseOpenContainer")), chime);
    EXPECT_TRUE(ov::ReadIni(QStringLiteral("Sounds"), QStringLiteral("StartUp")).isEmpty());
}

TEST_F(PreferencesTest, DirectoryButtonsGoThroughThePicker)
{
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString backups = dir.filePath(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(backups));
    auto d = open();
    // Gives the picker a known starting point: it begins at what the box says now, stored or not.
    retype(d->txtDataDir, dir.path() + QLatin1Char('/'));
    prompts->expectDirectory(data);
    click(d->btnBrowseDataDir);
    EXPECT_EQ(prompts->last().title, QStringLiteral("Pick a directory"));
    EXPECT_EQ(prompts->last().startDirectory, dir.path() + QLatin1Char('/'));
    // The picker's answer has no slash at the end; the box adds it, and the stored value keeps it.
    EXPECT_EQ(d->txtDataDir->text(), data + QLatin1Char('/'));

    // The backup picker starts where the database directory box points.
    prompts->expectDirectory(backups);
    click(d->btnBrowseBackupDir);
    EXPECT_EQ(prompts->last().startDirectory, data + QLatin1Char('/'));
    EXPECT_EQ(d->txtBackupDir->text(), backups + QLatin1Char('/'));
    // An empty answer stands for a cancelled picker, which must leave the box alone.
    prompts->expectDirectory(QString());
    click(d->btnBrowseBackupDir);
    EXPECT_EQ(d->txtBackupDir->text(), backups + QLatin1Char('/'));

    click(d->btnOK);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Files"), QStringLiteral("DataDir")), data + QLatin1Char('/'));
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Files"), QStringLiteral("BackupDir")), backups + QLatin1Char('/'));
    EXPECT_EQ(ov::directories().BackupDir, backups + QLatin1Char('/'));
}

TEST_F(PreferencesTest, HelpAndTabOrder)
{
    auto d = open();
    click(d->btnHelp);
    EXPECT_EQ(help, QList<int>{1047});
    // The General tab's controls in reading order, then the buttons.
    d->chkEditGrids->setFocus();
    QStringList order;
    // The name is noted before Tab is pressed, so ten rounds cover seven controls and three
    // buttons; where the last Tab leads is not checked.
    for (int i = 0; i < 10; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("chkEditGrids"), QStringLiteral("chkShowTips"),
                                  QStringLiteral("chkShowOpenItems"), QStringLiteral("chkShowAllLocationsTab"),
                                  QStringLiteral("chkShowStatusBar"), QStringLiteral("chkShowToolTips"),
                                  QStringLiteral("txtReminderHorizon"), QStringLiteral("btnOK"),
                                  QStringLiteral("btnCancel"), QStringLiteral("btnHelp")}));
}

TEST_F(PreferencesTest, ThePickerReturnsTheChosenFolder)
{
    const QString inner = dir.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(inner));
    ov::dlgPickDirectory picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Pick a directory"));
    // findData gives -1 for an entry that is not in the list, so 0 or more means it was found.
    EXPECT_GE(picker.Drive1->findData(QDir::rootPath()), 0) << "the root volume is listed";
    // A folder that does not exist starts the picker at its nearest parent.
    picker.setPath(inner + QStringLiteral("/c/d"));
    EXPECT_EQ(picker.path(), QFileInfo(inner).absoluteFilePath());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Up one folder with the keyboard, then OK with Enter.
    auto* model = qobject_cast<QFileSystemModel*>(picker.Dir1->model());
    ASSERT_TRUE(model);
    picker.Dir1->setFocus();
    QTest::keyClick(picker.Dir1, Qt::Key_Left); // folds b (nothing below it)
    QTest::keyClick(picker.Dir1, Qt::Key_Left); // to a
    EXPECT_EQ(picker.path(), QFileInfo(dir.filePath(QStringLiteral("a"))).absoluteFilePath());
    QTest::keyClick(picker.Dir1, Qt::Key_Return);
    // The tag tells the caller how the picker was closed, as the path alone would look the same
    // after a cancel.
    EXPECT_EQ(picker.tag(), QStringLiteral("OK"));
    EXPECT_FALSE(picker.isVisible());

    ov::dlgPickDirectory second;
    second.setPath(inner);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QTest::keyClick(second.Dir1, Qt::Key_Escape);
    EXPECT_EQ(second.tag(), QStringLiteral("CANCEL"));
}

} // namespace
