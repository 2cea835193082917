/*
 * Loads and saves the program's options and directories through a real settings file and checks
 * both the shared records and the bytes written. Text goes into the file by WriteIni or
 * writeBytes, and LoadOptions or LoadDirectories turns it into the fields of options() or
 * directories(). These functions take no path, so the default settings path must point at the
 * test's own file before they run. Missing or unusable text leads to a default value, not to an
 * error.
 */
#include "SettingsTestSupport.h"

#include "platform/ProgramDir.h"
#include "common/Settings.h"

using namespace ov;
using ovtest::readBytes;
using ovtest::writeBytes;

namespace {

class OptionsTest : public ::testing::Test {
protected:
    // options() keeps its values from one test to the next, so it is reset here along with the
    // path.
    void SetUp() override
    {
        setIniFilePath(d.ini());
        options() = Options();
    }
    void TearDown() override { setIniFilePath(QString()); }
    ovtest::IniDir d;
};

} // namespace

TEST_F(OptionsTest, MissingFileGivesTheDefaults)
{
    // Odd values are planted first to show that loading overwrites the fields: 5 becomes 0 and 9
    // becomes -1, even though there is no file to read.
    options().EditGrids = 5;
    options().ShowToolTips = 9;
    LoadOptions();
    const Options& o = options();
    EXPECT_EQ(o.EditGrids, 0);
    EXPECT_EQ(o.ShowTips, 0);
    EXPECT_EQ(o.ShowToolTips, -1);
    EXPECT_EQ(o.ShowStatusBar, -1);
    EXPECT_EQ(o.ReminderHorizon, 7);
    for (qint16 v : {o.ShowAllLocationsTab, o.PromptForBackup, o.ShowStartupTips, o.ShowOpenItems, o.SkipOpenRepair,
                     o.CountActionItemsOnStartup, o.AutoReStart, o.PlaySounds, o.ConfirmToss})
        EXPECT_EQ(v, 0);
}

// Yes/no options are reduced to -1 or 0, while ReminderHorizon keeps the number itself. Rounding
// comes before the test for zero, so 0.4 becomes 0 and turns an option off. 99999 does not fit a
// qint16, whose largest value is 32767, so the three columns show the defaults 0, -1 and 7.
TEST_F(OptionsTest, AnyNonZeroNumberTurnsAYesNoOptionOn)
{
    // text in the file -> each yes/no option (held as -1 or 0), ReminderHorizon
    struct Case {
        const char* text;
        qint16 flag; // an option that is off by default
        qint16 flagOnByDefault; // ShowStatusBar, ShowToolTips
        qint16 horizon;
    } cases[] = {
        {"-1", -1, -1, -1},   {"1", -1, -1, 1}, // a hand-written 1 is on, as -1 is
        {" -1 ", -1, -1, -1}, // blanks around a value are not part of it
        {"0", 0, 0, 0},       {"yes", 0, -1, 7}, // not a number: the default
        {"", 0, -1, 7},       {"14", -1, -1, 14},  {"2.5", -1, -1, 2}, // rounded half to even
        {"0.4", 0, 0, 0},     {"99999", 0, -1, 7}, // too large for the field: default
        {"0x1F", 0, -1, 7},   {"inf", 0, -1, 7},
    };
    const char* const offByDefault[] = {
        "EditGrids",       "ShowTips",      "ShowAllLocationsTab", "PromptForBackup",
        "ShowStartupTips", "ShowOpenItems", "SkipOpenRepair",      "CountActionItemsOnStartup",
        "AutoReStart",     "PlaySounds",    "ConfirmToss"};
    for (const Case& c : cases) {
        // Every key gets the same text in a pass, so one load covers all fields and nothing from
        // the previous case is left in the file.
        for (const char* key : offByDefault)
            ASSERT_TRUE(WriteIni("AppOptions", key, c.text));
        for (const char* key : {"ShowStatusBar", "ShowToolTips", "ReminderHorizon"})
            ASSERT_TRUE(WriteIni("AppOptions", key, c.text));
        LoadOptions();
        const Options& o = options();
        for (qint16 v :
             {o.EditGrids, o.ShowTips, o.ShowAllLocationsTab, o.PromptForBackup, o.ShowStartupTips, o.ShowOpenItems,
              o.SkipOpenRepair, o.CountActionItemsOnStartup, o.AutoReStart, o.PlaySounds, o.ConfirmToss})
            EXPECT_EQ(v, c.flag) << c.text;
        EXPECT_EQ(o.ShowStatusBar, c.flagOnByDefault) << c.text;
        EXPECT_EQ(o.ShowToolTips, c.flagOnByDefault) << c.text;
        EXPECT_EQ(o.ReminderHorizon, c.horizon) << c.text;
        EXPECT_EQ(o.toolTipsShown(), c.flagOnByDefault != 0) << c.text;
        // The option says to skip the repair and the method says whether to do it, so the two are
        // opposites: -1 in the file means no repair.
        EXPECT_EQ(o.repairBeforeOpen(), c.flag == 0) << c.text;
    }
}

// The keys are added behind DebugFlag, which SaveOptions does not own and must leave alone. Their
// order in the file is that of SaveOptions, not of the assignments here.
TEST_F(OptionsTest, SaveWritesAllFourteenKeysInOrderAndReadsBack)
{
    writeBytes(d.ini(), "[AppOptions]\nDebugFlag=1\n");
    Options& o = options();
    o.EditGrids = -1;
    o.ShowTips = 0;
    o.ShowToolTips = 0;
    // Saving writes the field as it stands, so this 1 appears as 1 in the file; the change to -1
    // happens on loading.
    o.ShowStatusBar = 1;
    o.PromptForBackup = -1;
    o.ShowStartupTips = 0;
    o.ShowAllLocationsTab = -1;
    o.ShowOpenItems = -1;
    o.ReminderHorizon = 30;
    o.CountActionItemsOnStartup = 0;
    o.SkipOpenRepair = -1;
    o.AutoReStart = 0;
    o.PlaySounds = -1;
    o.ConfirmToss = 0;
    SaveOptions();
    EXPECT_EQ(readBytes(d.ini()), QByteArray("[AppOptions]\nDebugFlag=1\n"
                                             "EditGrids=-1\nShowTips=0\nShowToolTips=0\nShowStatusBar=1\n"
                                             "PromptForBackup=-1\nShowStartupTips=0\nShowAllLocationsTab=-1\n"
                                             "ShowOpenItems=-1\nReminderHorizon=30\nCountActionItemsOnStartup=0\n"
                                             "SkipOpenRepair=-1\nAutoReStart=0\nPlaySounds=-1\nConfirmToss=0\n"));
    const Options saved = o;
    // o refers to the shared record, so this resets it. Without the reset the checks below would
    // pass on values left over from before the save.
    o = Options();
    LoadOptions();
    EXPECT_EQ(o.ShowStatusBar, -1); // the 1 written reads back as on
    EXPECT_EQ(o.ReminderHorizon, 30);
    EXPECT_EQ(o.SkipOpenRepair, -1);
    EXPECT_EQ(o.ShowAllLocationsTab, -1);
    EXPECT_EQ(o.EditGrids, saved.EditGrids);
    EXPECT_EQ(o.PlaySounds, saved.PlaySounds);
}

// An empty entry such as BackupDir and an absent one such as BitmapDir both fall back to the
// program directory with a slash added. A directory that is given is kept as written: HelpDir gets
// no slash. The log falls back to a file name, audit.txt, in the same place.
TEST_F(OptionsTest, DirectoriesFallBackToTheProgramDirectory)
{
    setProgramDir(d.dir.filePath("Program"));
    writeBytes(d.ini(), "[files]\nDATADIR=/srv/data/\nHelpDir=/srv/help\nBackupDir=\nLogFile=\n");
    LoadDirectories();
    const QString prog = d.dir.filePath("Program");
    const Directories& dirs = directories();
    EXPECT_EQ(dirs.DataDir, "/srv/data/");
    EXPECT_EQ(dirs.HelpDir, "/srv/help");
    EXPECT_EQ(dirs.BackupDir, prog + "/");
    EXPECT_EQ(dirs.BitmapDir, prog + "/");
    EXPECT_EQ(dirs.ReportDir, prog + "/");
    EXPECT_EQ(dirs.SoundDir, prog + "/");
    EXPECT_EQ(dirs.TutorialDir, prog + "/");
    EXPECT_EQ(dirs.LogFile, prog + "/audit.txt");
    setProgramDir(QString());
}
