/*
 * Runs WriteDefaultSettings against a scratch INI file and checks the result for a first run, for
 * differently spelt program folders, and for a file that already has contents. The fixture points
 * the global INI path, clock and caption-height source at test values and resets them afterwards;
 * each test sets the program directory itself before the call, because the default paths derive
 * from it. Values are read back through ReadIni, and the raw bytes are inspected where spelling,
 * order or line ends matter. A recording prompter collects the notices, so a test can tell whether
 * one was shown.
 */
#include "SettingsTestSupport.h"

#include "platform/ProgramDir.h"
#include "base/DateText.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStyle>

using namespace ov;
using ovtest::readBytes;
using ovtest::writeBytes;

namespace {

class DefaultSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setIniFilePath(d.ini());
        // FirstTime is written from the clock, so a fixed time makes its text predictable:
        // 2026-12-21 08:30:15.
        setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(8, 30, 15)));
        // The program installs the style's caption height from the windows.
        setCaptionHeightSource([] { return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight); });
    }
    // These settings are global and outlive the fixture, so a later test would inherit whatever is
    // left here. The program directory is reset too, although SetUp does not set it, because the
    // test bodies do.
    void TearDown() override
    {
        setIniFilePath(QString());
        setProgramDir(QString());
        setFixedNow(QDateTime());
        setCaptionHeightSource({});
    }
    // Passes no path, so it reads whichever file setIniFilePath named last; the case loop below
    // relies on that when it switches files.
    QString ini(const char* section, const char* key) { return ReadIni(section, key); }

    ovtest::IniDir d;
    ovtest::RecordingPrompter prompts;
};

// The full text is compared, including the two spaces after the first sentence, so a change of
// wording fails the tests.
QString message10009(const QString& dir)
{
    return QStringLiteral("Note: '[Files]RootPath=' has been set to '%1' in ORVDESK.INI.  If you have modified the "
                          "Orvane directories of your installation, this may be an incorrect setting.")
        .arg(dir);
}

} // namespace

TEST_F(DefaultSettingsTest, FirstRunWritesTheWholeDefaultFile)
{
    // The last folder is named Program, so most paths are expected below its parent, while
    // RootPath and TipsDB stay with the program folder itself.
    const QString prog = d.dir.filePath("Orvane/Program");
    const QString root = d.dir.filePath("Orvane") + "/";
    setProgramDir(prog);
    WriteDefaultSettings();

    // Comparing the whole list also proves that there was exactly one notice.
    ASSERT_EQ(prompts.texts, QStringList{message10009(prog)});
    EXPECT_EQ(prompts.titles, QStringList{"Orvane"});

    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Sizes are stored in units of 1440 to the inch. At 96 dpi a pixel is 15 units, so a screen
    // 1920 pixels wide gives w = 28800 and an expected Width_Loc of 2880.
    const double tppX = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const double tppY = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const double w = screen.width() * tppX;
    // Expected numbers pass through float and keep seven significant digits. A width of 1000
    // pixels at 110 dpi is 13090.909 units and becomes "13090.91".
    auto num = [](double v) { return QString::number(double(float(v)), 'g', 7); };
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);

    // The values are exact: HelpDir ends without a slash where DataDir and ReportDir have one, and
    // the Location List caption holds two spaces although its section name has one.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } expected[] = {
        {"AppOptions", "EditGrids", "-1"},
        {"AppOptions", "ShowTips", "-1"},
        {"AppOptions", "ShowToolTips", "-1"},
        {"AppOptions", "ShowStatusBar", "-1"},
        {"AppOptions", "PromptForBackup", "-1"},
        {"AppOptions", "ShowStartupTips", "-1"},
        {"AppOptions", "ShowOpenItems", "-1"},
        {"AppOptions", "PlaySounds", "0"},
        {"AppOptions", "ConfirmToss", "-1"},
        {"AppOptions", "ReminderHorizon", "7"},
        {"Tips", "NextTip", "1"},
        {"Files", "LastDB", ""},
        {"Files", "RootPath", prog},
        {"Files", "TipsDB", prog + "/tips.mdb"},
        {"Files", "LogFile", root + "Audit/audit.txt"},
        {"Files", "BitmapDir", root + "Bitmaps/"},
        {"Files", "ReportDir", root + "Reports/"},
        {"Files", "DataDir", root + "Database/"},
        {"Files", "BackupDir", root + "Database/"},
        {"Files", "HelpDir", root + "Help"},
        {"Files", "SoundDir", root + "Sounds/"},
        {"Sounds", "EmptyTrash", root + "Sounds/boing.wav"},
        {"Sounds", "Toss", root + "Sounds/boing.wav"},
        {"Sounds", "UpdateField", root + "Sounds/click.wav"},
        {"Sounds", "UseOpenContainer", root + "Sounds/click.wav"},
        {"Sounds", "OverdueActionItems", root + "Sounds/ding.wav"},
        {"Sounds", "StartUp", root + "Sounds/roar.wav"},
        {"MainWindow", "WindowState", "2"},
        {"MainWindow", "Caption", "Orvane"},
        {"Browser", "WindowState", "2"},
        {"Browser", "Caption", "Browser"},
        {"Location List", "WindowState", "2"},
        {"Location List", "Caption", "Location  List"},
        {"Category List", "WindowState", "2"},
        {"Category List", "Caption", "Category List"},
        {"Browser", "RowHeight", num(2 * tppY * caption)},
        {"BrowserColumns", "Visible_Status", "1"},
        {"BrowserColumns", "Visible_Action Date", "1"},
        {"BrowserColumns", "Width_Loc", num(w / 10)},
        {"BrowserColumns", "Width_Location", num(w * 2 / 15)},
        {"BrowserColumns", "Width_Item Name", num(w / 5)},
        {"BrowserColumns", "Width_Keywords", num(w * 3 / 10)},
        {"BrowserColumns", "Width_Category", num(w / 10)},
        {"BrowserColumns", "Width_Action Date", num(w / 10)},
        {"TransfersColumns", "Visible_Cancelled", "1"},
        {"TransfersColumns", "Visible_Transfer Date", "1"},
        {"TransfersColumns", "Width_Item Name", num(w / 5)},
        {"TransfersColumns", "Width_Old Location", num(w / 8)},
        {"TransfersColumns", "Width_New Location", num(w / 8)},
        {"Reports", "MaxItemNameLength67", "15"},
        {"StartUp", "ResX", QString::number(screen.width())},
        {"StartUp", "ResY", QString::number(screen.height())},
        {"StartUp", "FirstTime", "2026-12-21 08:30:15"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ini(e.section, e.key), e.value) << e.section << " / " << e.key;

    // The patterns below use a bare LF, so they also pin the line ends of a newly created file.
    const QByteArray file = readBytes(d.ini());
    EXPECT_TRUE(file.contains("\nLastDB=\n")); // the key exists, empty
    EXPECT_FALSE(file.contains("ShowAllLocationsTab")); // never written by the set-up
    EXPECT_FALSE(file.contains("TutorialDir"));
    EXPECT_EQ(file.count("[StartUP]") + file.count("[StartUp]"), 1); // one section, two spellings
    // The last line written is the marker of a finished set-up.
    EXPECT_TRUE(file.endsWith("FirstTime=2026-12-21 08:30:15\n"));
}

TEST_F(DefaultSettingsTest, RootIsTheParentOfAProgramFolderInAnyCase)
{
    // The last folder must equal "Program" as a whole, ignoring case and a trailing slash, before
    // its parent becomes the root. MyProgram and Programs merely contain the word and are their
    // own root. For /Program the parent is "/", which must give /Database/ without a doubled
    // slash.
    const struct {
        const char* programDir; // below the scratch folder, or absolute
        const char* dataDir;
    } cases[] = {
        {"Orvane/Program", "Orvane/Database/"},
        {"Orvane/PROGRAM", "Orvane/Database/"},
        {"Orvane/program/", "Orvane/Database/"},
        {"Orvane/MyProgram", "Orvane/MyProgram/Database/"},
        {"Orvane/Programs", "Orvane/Programs/Database/"},
        {"Orvane", "Orvane/Database/"},
        {"/Program", "/Database/"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh file, since a RootPath left by the case before would be kept and
        // would suppress the notice.
        ovtest::IniDir here;
        setIniFilePath(here.ini());
        prompts.texts.clear();
        const bool absolute = c.programDir[0] == '/';
        const QString prog = absolute ? QString(c.programDir) : here.dir.filePath(c.programDir);
        setProgramDir(prog);
        WriteDefaultSettings();
        const QString expectedData = absolute ? QString(c.dataDir) : here.dir.filePath(c.dataDir);
        // RootPath holds the program directory itself, not the root.
        EXPECT_EQ(ini("Files", "RootPath"), programDir()) << c.programDir;
        // Compared with programDir() rather than prog, so the check does not depend on whether the
        // setter keeps the trailing slash of Orvane/program/.
        EXPECT_EQ(prompts.texts, QStringList{message10009(programDir())}) << c.programDir;
        EXPECT_EQ(ini("Files", "DataDir"), expectedData) << c.programDir;
    }
}

TEST_F(DefaultSettingsTest, RerunKeepsLastDbRootPathAndUnknownKeys)
{
    // The program directory differs from the stored RootPath on purpose: TipsDB must follow the
    // former, DataDir and LogFile the latter.
    setProgramDir(d.dir.filePath("Program"));
    // DataDir and EditGrids hold values that must be overwritten, and the empty FirstTime must be
    // filled in. The stored /opt/orvane does not end in Program, so it serves as the root itself.
    writeBytes(d.ini(), "; mine\r\n"
                        "[Files]\r\nLastDB=/home/me/Orvdesk.ovd\r\nRootPath=/opt/orvane\r\nDataDir=/old/\r\n"
                        "[AppOptions]\r\nEditGrids=0\r\nShowAllLocationsTab=-1\r\nDebugFlag=0\r\n"
                        "[Warnings]\r\nSome warning=Off\r\n"
                        "[StartUp]\r\nFirstTime=\r\n");
    WriteDefaultSettings();
    EXPECT_TRUE(prompts.texts.isEmpty()) << qPrintable(prompts.texts.join('|'));
    EXPECT_EQ(ini("Files", "LastDB"), "/home/me/Orvdesk.ovd");
    EXPECT_EQ(ini("Files", "RootPath"), "/opt/orvane");
    EXPECT_EQ(ini("Files", "DataDir"), "/opt/orvane/Database/");
    EXPECT_EQ(ini("Files", "LogFile"), "/opt/orvane/Audit/audit.txt");
    EXPECT_EQ(ini("Files", "TipsDB"), d.dir.filePath("Program") + "/tips.mdb");
    EXPECT_EQ(ini("AppOptions", "EditGrids"), "-1");
    EXPECT_EQ(ini("AppOptions", "ShowAllLocationsTab"), "-1");
    EXPECT_EQ(ini("Warnings", "Some warning"), "Off");
    EXPECT_EQ(ini("StartUp", "FirstTime"), "2026-12-21 08:30:15");
    const QByteArray file = readBytes(d.ini());
    // The leading comment, the order of the first lines and their CRLF ends must come through the
    // rewrite unchanged.
    EXPECT_TRUE(file.startsWith("; mine\r\n[Files]\r\nLastDB=/home/me/Orvdesk.ovd\r\n"));
    EXPECT_FALSE(file.contains("\n\n")) << "CRLF file got LF lines";
}
