#include "SettingsTestSupport.h"

#include "platform/ProgramDir.h"
#include "common/Settings.h"

using namespace ov;
using ovtest::readBytes;
using ovtest::writeBytes;

namespace {

class OptionsTest : public ::testing::Test {
protected:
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

TEST_F(OptionsTest, OnlyMinusOneTurnsOnEditGridsAndShowTips)
{
    // text in the file -> EditGrids/ShowTips, ShowStatusBar, ReminderHorizon, PlaySounds
    struct Case {
        const char* text;
        qint16 strict;
        qint16 statusBar;
        qint16 horizon;
        qint16 sounds;
    } cases[] = {
        {"-1", -1, -1, -1, -1},
        {"1", 0, 1, 1, 1},        // a hand-written 1: the status bar is shown, grids stay read-only
        {" -1 ", -1, -1, -1, -1},  // blanks around a value are not part of it
        {"0", 0, 0, 0, 0},
        {"yes", 0, -1, 7, 0},
        {"", 0, -1, 7, 0},
        {"14", 0, 14, 14, 14},
        {"2.5", 0, 2, 2, 2},      // rounded half to even
        {"99999", 0, -1, 7, 0},   // too large for the field: default
        {"0x1F", 0, -1, 7, 0},
        {"inf", 0, -1, 7, 0},
    };
    for (const Case& c : cases) {
        for (const char* key : {"EditGrids", "ShowTips", "ShowStatusBar", "ReminderHorizon", "PlaySounds"})
            ASSERT_TRUE(WriteIni("AppOptions", key, c.text));
        LoadOptions();
        EXPECT_EQ(options().EditGrids, c.strict) << c.text;
        EXPECT_EQ(options().ShowTips, c.strict) << c.text;
        EXPECT_EQ(options().ShowStatusBar, c.statusBar) << c.text;
        EXPECT_EQ(options().ReminderHorizon, c.horizon) << c.text;
        EXPECT_EQ(options().PlaySounds, c.sounds) << c.text;
    }
}

TEST_F(OptionsTest, MinusOneOnlyUsesAgainstNonZeroUses)
{
    // A hand-written "1": on for the non-zero uses (the start-up tips among
    // them), off for the -1-only ones.
    writeBytes(d.ini(), "[AppOptions]\nShowToolTips=1\nShowStartupTips=1\nSkipOpenRepair=1\nShowOpenItems=1\n");
    LoadOptions();
    const Options& o = options();
    EXPECT_FALSE(o.toolTipsShown());
    EXPECT_TRUE(Options::isOn(o.ShowStartupTips));
    EXPECT_TRUE(o.repairBeforeOpen());
    EXPECT_TRUE(Options::isOn(o.ShowOpenItems));
    writeBytes(d.ini(), "[AppOptions]\nShowToolTips=-1\nShowStartupTips=-1\nSkipOpenRepair=-1\n");
    LoadOptions();
    EXPECT_TRUE(o.toolTipsShown());
    EXPECT_FALSE(o.repairBeforeOpen());
}

TEST_F(OptionsTest, SaveWritesAllFourteenKeysInOrderAndReadsBack)
{
    writeBytes(d.ini(), "[AppOptions]\nDebugFlag=1\n");
    Options& o = options();
    o.EditGrids = -1;
    o.ShowTips = 0;
    o.ShowToolTips = 0;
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
    o = Options();
    LoadOptions();
    EXPECT_EQ(o.ShowStatusBar, 1);
    EXPECT_EQ(o.ReminderHorizon, 30);
    EXPECT_EQ(o.SkipOpenRepair, -1);
    EXPECT_EQ(o.ShowAllLocationsTab, -1);
    EXPECT_EQ(o.EditGrids, saved.EditGrids);
    EXPECT_EQ(o.PlaySounds, saved.PlaySounds);
}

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
