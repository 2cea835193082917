// The tips file, where the dialog starts and how it steps, and the dialog
// itself with the settings it writes.

#include "guidance/Tips.h"
#include "guidance/dlgTips.h"

#include "common/Settings.h"
#include "support/ModalDriver.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using ov::Tip;

// ParseTips looks for the hash before it trims, so only a hash in the very first column makes a
// comment. Of the seven lines the comment, the empty one and the one of mere white space give
// nothing, which leaves four tips. Only the first bar splits, and a line without one becomes a
// body with an empty title. The last line counts without a line end.
TEST(Tips, CommentsAndBlankLinesAreSkippedAndTheBarSplitsTitleFromBody)
{
    const QList<Tip> tips = ov::ParseTips(QStringLiteral("# a comment | with a bar\n"
                                                         "\n"
                                                         "   \t  \r\n"
                                                         "  Backups  |  Make one every week.  \r\n"
                                                         "  A tip without a bar  \n"
                                                         "Two | bars | here\n"
                                                         " # not a comment: the hash is not first"));
    ASSERT_EQ(tips.size(), 4);
    EXPECT_EQ(tips[0].title, "Backups");
    EXPECT_EQ(tips[0].body, "Make one every week.");
    EXPECT_EQ(tips[1].title, "");
    EXPECT_EQ(tips[1].body, "A tip without a bar");
    EXPECT_EQ(tips[2].title, "Two");
    EXPECT_EQ(tips[2].body, "bars | here");
    EXPECT_EQ(tips[3].body, "# not a comment: the hash is not first");
}

// The setting is text that may hold anything. Blanks around it are allowed; a value that is not a
// whole number from 1 to the number of tips, here 5, falls back to 1.
TEST(Tips, TheFirstTipComesFromNextTipWhenItIsInRange)
{
    const struct {
        const char* stored;
        int first;
    } cases[] = {{"3", 3}, {" 2 ", 2}, {"5", 5}, {"6", 1}, {"0", 1}, {"-2", 1}, {"", 1}, {"two", 1}, {"2.5", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ov::FirstTipNumber(QString::fromLatin1(c.stored), 5), c.first);
    }
}

// Tip numbers run from 1 to the count, not from 0, so after 5 of 5 comes 1 and before 1 comes 5.
// With a single tip both directions stay on it.
TEST(Tips, NextAndBackWrapAround)
{
    EXPECT_EQ(ov::NextTipNumber(4, 5), 5);
    EXPECT_EQ(ov::NextTipNumber(5, 5), 1);
    EXPECT_EQ(ov::PreviousTipNumber(2, 5), 1);
    EXPECT_EQ(ov::PreviousTipNumber(1, 5), 5);
    EXPECT_EQ(ov::NextTipNumber(1, 1), 1);
    EXPECT_EQ(ov::PreviousTipNumber(1, 1), 1);
}

TEST(Tips, AnOldMdbPathIsTurnedToTxtAndStored)
{
    ovtest::TestProgramDir dir("[Files]\nTipsDB=/somewhere/tips.mdb\n");
    EXPECT_EQ(ov::ResolveTipsPath(), "/somewhere/tips.txt");
    // The changed path is written back to the settings, so the next read finds the .txt name
    // already there.
    EXPECT_EQ(ov::ReadIni("Files", "TipsDB"), "/somewhere/tips.txt");
}

TEST(Tips, AnEmptyKeyMeansTipsTxtBesideTheProgram)
{
    ovtest::TestProgramDir dir("[Files]\nTipsDB=\n");
    EXPECT_EQ(ov::ResolveTipsPath(), dir.filePath("tips.txt"));
    // The default is worked out but not stored: the key stays empty, so the path goes on following
    // the program's folder.
    EXPECT_EQ(ov::ReadIni("Files", "TipsDB"), "");
    // The menu's check reads the same paths without writing any.
    EXPECT_EQ(ov::TipsPathOf(""), dir.filePath("tips.txt"));
    EXPECT_EQ(ov::TipsPathOf("/a/tips.mdb"), "/a/tips.txt");
    EXPECT_EQ(ov::TipsPathOf("/a/mine.txt"), "/a/mine.txt");
    EXPECT_EQ(ov::ReadIni("Files", "TipsDB"), "");
}

// Starts with a settings file whose empty TipsDB makes the dialog look for tips.txt in the
// temporary program folder. No such file exists until a test writes one, and that decides whether
// ShowTips gives a message or a dialog.
class TipsDialog : public ::testing::Test {
protected:
    ovtest::ProgramStateGuard state;
    ovtest::TestProgramDir dir{"[Files]\nTipsDB=\n[AppOptions]\nShowTips=-1\n"};
    ovtest::ScopedPrompter prompter;
};

TEST_F(TipsDialog, AMissingFileIsToldAndNoDialogShows)
{
    prompter->expectMessage();
    ov::ShowTips();
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_EQ(prompter->last().text, "The Tips file '" + dir.filePath("tips.txt") + "' cannot be found.");
}

TEST_F(TipsDialog, AFileWithoutATipGivesMessage10043)
{
    // The file can be read but parses to an empty list, which is told with another message than a
    // missing file.
    dir.write("tips.txt", "# only comments\n\n");
    prompter->expectMessage();
    ov::ShowTips();
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_TRUE(prompter->last().text.startsWith("An error occurred while trying to display the tips."));
}

TEST_F(TipsDialog, StepsThroughTheTipsAndRemembersWhereTheUserStopped)
{
    dir.write("tips.txt", "One | first\nTwo | second\nThree | third\n");
    // The trace: 4 is out of range for three tips, so One shows and 2 is stored. Back wraps to
    // Three and stores 4, one past the end, which would start at 1 again. Next wraps to One and
    // stores 2, and another Next shows Two and stores 3. What is stored is thus the number after
    // the tip on screen, not yet wrapped.
    ov::WriteIni("Tips", "NextTip", "4"); // one beyond the last: tip 1
    ov::options().ShowTips = -1;
    QStringList seen;
    QStringList stored;
    // The driver must be in place before ShowTips, which does not return until the dialog is
    // closed; the lambda does the user's part meanwhile.
    ovtest::ModalDriver<ov::dlgTips> driver([&](ov::dlgTips& d) {
        // Clicks the button, if there is one, and then notes the tip shown and the number stored.
        // With nullptr it records the dialog as it opened.
        auto step = [&](QPushButton* b) {
            if (b)
                b->click();
            seen << d.lblTipTitle->text() + "/" + d.lblTipBody->text();
            stored << ov::ReadIni("Tips", "NextTip");
        };
        step(nullptr);
        step(d.btnBack); // before the first: the last
        step(d.btnNext); // after the last: the first
        step(d.btnNext);
        EXPECT_TRUE(d.chkShowTips->isChecked());
        d.chkShowTips->click();
        // The option in memory changes with the click itself, ahead of the settings file.
        EXPECT_EQ(ov::options().ShowTips, 0);
        EXPECT_EQ(ov::ReadIni("AppOptions", "ShowTips"), "-1"); // only Close writes it
        d.btnClose->click();
    });
    ov::ShowTips();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(seen, (QStringList{"One/first", "Three/third", "One/first", "Two/second"}));
    EXPECT_EQ(stored, (QStringList{"2", "4", "2", "3"}));
    EXPECT_EQ(ov::ReadIni("AppOptions", "ShowTips"), "0");
    EXPECT_FALSE(ov::ReadIni("Orvane Tips", "Left").isEmpty());
    // The next showing starts where the last one stopped.
    ovtest::ModalDriver<ov::dlgTips> again([&](ov::dlgTips& d) {
        // NextTip was left at 3 when Two was on screen, and 3 is in range, so the dialog opens on
        // the tip not yet seen.
        EXPECT_EQ(d.currentTip(), 3);
        EXPECT_FALSE(d.chkShowTips->isChecked());
        d.btnClose->click();
    });
    ov::ShowTips();
    EXPECT_TRUE(again.done());
}

TEST_F(TipsDialog, TheShippedTipsFileHoldsManyTips)
{
    const auto tips = ov::ReadTipsFile(QStringLiteral(OV_TEST_SOURCE_DIR "/resources/tips/tips.txt"));
    // Stops here when the file cannot be read, because the optional is dereferenced below.
    ASSERT_TRUE(tips.has_value());
    EXPECT_GE(tips->size(), 40);
    for (const Tip& t : *tips) {
        // A line without a bar would give an empty title, so this asks for both parts in each
        // shipped tip. The other half is printed to help find the line.
        EXPECT_FALSE(t.title.isEmpty()) << t.body.toStdString();
        EXPECT_FALSE(t.body.isEmpty()) << t.title.toStdString();
    }
}

} // namespace
