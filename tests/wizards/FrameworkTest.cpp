// The wizard framework's state table, driven with real clicks and keys on a
// small wizard of three steps.

#include "WizardTestSupport.h"

#include "common/Settings.h"
#include "ui/resources/ResourceLibrary.h"
#include "wizards/WizardFramework.h"
#include "wizards/WizardPicture.h"
#include "wizards/WizardResources.h"
#include "wizards/WizardWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using ov::PromptAnswer;

namespace {

// A minimal wizard with one name field in two copies: txtName[1] on the first step and txtName[0]
// on the summary. The public switches and counters let a test choose how finishing turns out and
// see which action ran.
class ThreeStepWizard : public ov::WizardWindow {
public:
    ThreeStepWizard() : WizardWindow(QStringLiteral("Test Wizard"), 32)
    {
        for (int e = 0; e < 2; ++e) {
            txtName[e] = new QLineEdit;
            txtName[e]->setObjectName(QStringLiteral("txtName%1").arg(e));
            // Both copies are watched, so typing in either view counts as a change and makes
            // Cancel ask.
            trackChanges(txtName[e]);
        }
        for (int i = 0; i < 3; ++i)
            new QVBoxLayout(picStep[i]);
        // Only the first step has a field. The other two panes stay empty and exist to be walked
        // through.
        picStep[0]->layout()->addWidget(txtName[1]);
        new QVBoxLayout(Picture1);
        Picture1->layout()->addWidget(txtName[0]);
    }

    void InitWizard() override
    {
        WizData.WIZ_NUMSTEPS = 3;
        WizData.mszFinishString = QStringLiteral("&Finish");
        WizData.mszFinishButton = QStringLiteral("finish.bmp");
        WizData.mszWizardName = QStringLiteral("TestWizard");
        // keepOpen is read here, so a test must set it before open() loads the wizard.
        WizData.mbKeepOpen = keepOpen;
        const char* pictures[] = {"loc_name.bmp", "loc_actiondate.bmp", "loc_capacity.bmp"};
        // Steps are numbered from 1 while the picture array starts at 0. Step 1 gets text 12016
        // and "loc_name.bmp"; step 3 gets text 12018 and "loc_capacity.bmp".
        for (int i = 1; i <= 3; ++i) {
            WizData.SetBigMsg(i, QStringLiteral("Step %1").arg(i));
            WizData.SetLittleMsg(i, 12015 + i);
            WizData.SetBitmap(i, QString::fromLatin1(pictures[i - 1]));
        }
    }
    // The framework switches the view first, then the value is carried from the step field to the
    // summary field. SwitchToSteps does the reverse, so the view being entered takes over what was
    // typed in the one being left.
    void SwitchToSummary() override
    {
        ov::WizardSummaryView(*this);
        txtName[0]->setText(txtName[1]->text());
    }
    void SwitchToSteps() override
    {
        ov::WizardStepsView(*this);
        txtName[1]->setText(txtName[0]->text());
    }
    bool AddNewRecord() override
    {
        // The call is counted before the throw, so a failed attempt also shows in adds.
        ++adds;
        if (throwOnFinish)
            throw std::runtime_error("disk on fire");
        return finishResult;
    }
    bool UpdateExistingRecord() override
    {
        ++updates;
        return finishResult;
    }
    // Element 0 is the summary and 1 the steps, in line with the indexes of txtName; the opening
    // test checks that focus lands there.
    QWidget* firstField(int element) const override { return txtName[element]; }

    QLineEdit* txtName[2]{};
    bool keepOpen = false;
    bool finishResult = true;
    bool throwOnFinish = false;
    int adds = 0;
    int updates = 0;
};

// Every test gets its own program folder with a copy of the resource library, so settings written
// and library files deleted stay inside that test.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    }

    // The opening protocol up to the modal show, shown modeless so the test
    // can drive it.
    void open(ThreeStepWizard& w, const QString& mode = QStringLiteral("NEW"))
    {
        w.load();
        // The tag carries the mode that later decides what Finish does: NEW adds a record and EDIT
        // updates one.
        w.setTag(mode);
        // Cleared after loading, so that only changes made from here on count as the user's.
        w.WizData.bIsDirty = false;
        w.show();
        // The focus and keyboard checks depend on an active window, so the helper waits until the
        // wizard has become one.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QApplication::processEvents();
    }

    bool inSummary(const ThreeStepWizard& w) const { return w.SSTab1->currentIndex() == 1; }

    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts;
};

TEST_F(FrameworkTest, OpensOnTheViewTheSettingNames)
{
    // The absent case has to come first. The setting stays in the folder once written, so later
    // rounds could not test its absence.
    struct Case {
        const char* setting; // nullptr: absent
        bool summary;
    } cases[] = {{nullptr, false}, {"0", false}, {"-1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        if (c.setting)
            ov::WriteIni(QStringLiteral("Wizards"), QStringLiteral("TestWizardSummary"),
                         QString::fromLatin1(c.setting));
        ThreeStepWizard w;
        open(w);
        EXPECT_EQ(inSummary(w), c.summary);
        // The current step is 1 even when the wizard opens on the summary, so switching to the
        // steps starts at the beginning.
        EXPECT_EQ(w.WizData.miCurrentStep, 1);
        EXPECT_EQ(w.chkShowSummary->isChecked(), c.summary);
        EXPECT_FALSE(w.btnBack->isVisible());
        EXPECT_EQ(w.btnForward->text(), c.summary ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
        // The tag of the button frame differs from the caption: "Next" has no ampersand here,
        // while "&Finish" keeps it.
        EXPECT_EQ(ov::tagOf(w.frmNavButtons), c.summary ? QStringLiteral("&Finish") : QStringLiteral("Next"));
        EXPECT_EQ(w.focusWidget(), w.txtName[c.summary ? 0 : 1]);
        if (!c.summary) {
            EXPECT_EQ(w.lblBigMsg->text(), QStringLiteral("Step 1"));
            EXPECT_EQ(w.lblLittleMsg->text(),
                      QStringLiteral("Enter a name and optional description for this storage Location."));
            EXPECT_TRUE(w.picStep[0]->isVisible());
        }
    }
    EXPECT_EQ(prompts->count(), 0);
}

// The path is step 1, 2, back to 1, then 2, 3 and the summary. Back is hidden on step 1 and on the
// summary.
TEST_F(FrameworkTest, NextAndBackWalkTheStepsAndTheLastNextCopiesIntoTheSummary)
{
    ThreeStepWizard w;
    open(w);
    wiztest::type(w.txtName[1], QStringLiteral("Cabinet"));
    wiztest::click(w.btnForward);
    EXPECT_EQ(w.WizData.miCurrentStep, 2);
    EXPECT_TRUE(w.btnBack->isVisible());
    EXPECT_TRUE(w.picStep[1]->isVisible());
    EXPECT_FALSE(w.picStep[0]->isVisible());
    EXPECT_EQ(w.picWizBitmap->bitmapName(), QStringLiteral("loc_actiondate.bmp"));
    wiztest::click(w.btnBack);
    EXPECT_EQ(w.WizData.miCurrentStep, 1);
    EXPECT_FALSE(w.btnBack->isVisible());
    wiztest::click(w.btnForward);
    wiztest::click(w.btnForward);
    EXPECT_EQ(w.WizData.miCurrentStep, 3);
    // The summary field is still empty on the last step, because the value is copied on the switch
    // and not while typing.
    EXPECT_EQ(w.txtName[0]->text(), QString());
    wiztest::click(w.btnForward);
    EXPECT_TRUE(inSummary(w));
    EXPECT_EQ(w.txtName[0]->text(), QStringLiteral("Cabinet"));
    EXPECT_EQ(w.btnForward->text(), QStringLiteral("&Finish"));
    EXPECT_FALSE(w.btnBack->isVisible());
    EXPECT_TRUE(w.isVisible());
    // Reaching the summary with Next saves nothing; that takes a further click on the same button,
    // which now reads Finish.
    EXPECT_EQ(w.adds, 0);
}

// The value "Drawer" is typed in the summary and must appear in the step field. Returning lands on
// step 2, where the tab was left, with its pane and buttons restored.
TEST_F(FrameworkTest, TabSwitchesCopyTheFieldsBothWaysAndKeepTheStep)
{
    ThreeStepWizard w;
    open(w);
    wiztest::click(w.btnForward); // step 2
    wiztest::clickTab(w.SSTab1, 1);
    EXPECT_TRUE(inSummary(w));
    w.txtName[0]->clear();
    wiztest::type(w.txtName[0], QStringLiteral("Drawer"));
    wiztest::clickTab(w.SSTab1, 0);
    EXPECT_FALSE(inSummary(w));
    EXPECT_EQ(w.txtName[1]->text(), QStringLiteral("Drawer"));
    EXPECT_EQ(w.WizData.miCurrentStep, 2);
    EXPECT_TRUE(w.picStep[1]->isVisible());
    EXPECT_TRUE(w.btnBack->isVisible());
    EXPECT_EQ(w.btnForward->text(), QStringLiteral("&Next"));
}

TEST_F(FrameworkTest, CancelAsksOnlyAfterAChange)
{
    {
        ThreeStepWizard w;
        open(w);
        // Walking on and switching tabs copies empty values between the fields, which must not
        // count as a change.
        wiztest::click(w.btnForward); // moving about changes nothing
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::click(w.btnCancel);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.outcome(), QStringLiteral("CANCEL"));
        EXPECT_EQ(prompts->count(), 0);
    }
    ThreeStepWizard w;
    open(w);
    wiztest::type(w.txtName[1], QStringLiteral("Box"));
    // The answer is registered before the click. After No the window, the typed text and the empty
    // outcome must all be as they were.
    prompts->expectMessage(PromptAnswer::No);
    wiztest::click(w.btnCancel);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Are you sure you want to close the TestWizard?  If you choose YES, your changes will not "
                             "be saved."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtName[1]->text(), QStringLiteral("Box"));
    EXPECT_EQ(w.outcome(), QString());
    // Esc is Cancel too.
    prompts->expectMessage(PromptAnswer::Yes);
    // The key is sent to the text field and not to the button, so it has to reach the wizard from
    // there.
    QTest::keyClick(w.txtName[1], Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.outcome(), QStringLiteral("CANCEL"));
    EXPECT_EQ(w.adds, 0);
}

TEST_F(FrameworkTest, FinishRunsTheModesActionAndClosesOnlyOnSuccess)
{
    // The table separates the reasons for staying open: the action failed, the wizard is set to
    // stay open, or the mode has no action. "OTHER" runs neither action and never closes.
    struct Case {
        const char* mode;
        bool result;
        bool keepOpen;
        bool closes;
    } cases[] = {{"NEW", true, false, true},
                 {"EDIT", true, false, true},
                 {"NEW", false, false, false},
                 {"NEW", true, true, false},
                 {"OTHER", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.result ? " true" : " false") + (c.keepOpen ? " keep" : ""));
        ThreeStepWizard w;
        // Both switches are set before the wizard is opened, since one of them is read while it
        // loads.
        w.finishResult = c.result;
        w.keepOpen = c.keepOpen;
        open(w, QString::fromLatin1(c.mode));
        // The summary is opened first, so that the forward button finishes instead of moving to
        // the next step.
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::click(w.btnForward);
        if (w.isVisible())
            wiztest::click(w.btnForward); // a second finish when still open
        // A wizard that stays open is clicked twice and must run its action each time. For NEW
        // with a false result, adds is 2; for NEW with a true result and no keepOpen it is 1.
        const int expectedRuns = c.closes ? 1 : 2;
        EXPECT_EQ(w.adds, QByteArray(c.mode) == "NEW" ? expectedRuns : 0);
        EXPECT_EQ(w.updates, QByteArray(c.mode) == "EDIT" ? expectedRuns : 0);
        EXPECT_EQ(w.isVisible(), !c.closes);
        // The outcome stays empty as long as the window is open, even if the action itself
        // succeeded, as in the keepOpen case.
        EXPECT_EQ(w.outcome(), c.closes ? QStringLiteral("OK") : QString());
        if (!c.closes) {
            EXPECT_TRUE(inSummary(w));
        }
    }
}

// The exception thrown by AddNewRecord must not escape from the click. It turns into one message,
// and the wizard stays open without an outcome so the user can try again.
TEST_F(FrameworkTest, AnErrorWhileFinishingIsReportedAndTheWindowStays)
{
    ThreeStepWizard w;
    w.throwOnFinish = true;
    open(w);
    wiztest::clickTab(w.SSTab1, 1);
    prompts->expectMessage();
    wiztest::click(w.btnForward);
    ASSERT_EQ(prompts->count(), 1);
    // The middle line is the error number, which is 0 for this exception, and the last line is its
    // what() text followed by a full stop.
    EXPECT_TRUE(
        prompts->last().text.contains(QStringLiteral("The wizard did not finish successfully:\n0\ndisk on fire.")))
        << qPrintable(prompts->last().text);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.outcome(), QString());
}

TEST_F(FrameworkTest, TheViewCheckBoxChangesOnlyTheNextOpening)
{
    {
        ThreeStepWizard w;
        open(w);
        // The setting is written at once, but the view on screen stays as it is. Only the second
        // wizard, opened afterwards, starts on the summary.
        wiztest::toggle(w.chkShowSummary);
        EXPECT_FALSE(inSummary(w));
        EXPECT_EQ(ov::ReadIni(QStringLiteral("Wizards"), QStringLiteral("TestWizardSummary")), QStringLiteral("-1"));
    }
    ThreeStepWizard w;
    open(w);
    EXPECT_TRUE(inSummary(w));
    wiztest::clickTab(w.SSTab1, 0);
    wiztest::toggle(w.chkShowSummary);
    // Unchecking the box stores "0" and does not remove the entry. The opening test shows that
    // both lead to the steps view.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Wizards"), QStringLiteral("TestWizardSummary")), QStringLiteral("0"));
}

TEST_F(FrameworkTest, StepPicturesComeFromTheLibraryWhichIsFreedOnUnload)
{
    ThreeStepWizard w;
    open(w);
    EXPECT_TRUE(ov::wizardLibrary().isLoaded());
    // repaint() draws immediately, so drewPicture() can be checked without waiting for the event
    // loop.
    w.picWizBitmap->repaint();
    EXPECT_TRUE(w.picWizBitmap->drewPicture());
    // The library is shared through wizardLibrary() and is released by unloading, before the
    // wizard object itself is destroyed.
    w.unload();
    EXPECT_FALSE(ov::wizardLibrary().isLoaded());
}

TEST_F(FrameworkTest, AMissingLibraryIsReportedAndTheWizardStillWorks)
{
    // All files named ovres with any extension are removed from the test's own folder before the
    // wizard loads.
    for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("ovres.*")}, QDir::Files))
        QFile::remove(dir.filePath(f));
    // The message is expected before the wizard exists, because it may appear as soon as the
    // wizard is loaded.
    prompts->expectMessage();
    ThreeStepWizard w;
    open(w);
    EXPECT_EQ(prompts->last().text, QStringLiteral("LoadLibrary failed for ovres.dll"));
    w.picWizBitmap->repaint();
    // The picture area simply stays without a picture, and the steps can still be walked.
    EXPECT_FALSE(w.picWizBitmap->drewPicture());
    wiztest::click(w.btnForward);
    EXPECT_EQ(w.WizData.miCurrentStep, 2);
}

TEST_F(FrameworkTest, TheButtonsComeAfterTheFieldsInTheTabOrder)
{
    ThreeStepWizard w;
    open(w);
    // The walk begins at the field of step 1 and records the next eight stops that Tab could
    // reach.
    QWidget* x = w.txtName[1];
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        x = x->nextInFocusChain();
        // The focus chain holds every widget of the window, including labels and panes, so those
        // that do not take focus by Tab are passed over. Hidden widgets are not filtered out,
        // which is why btnBack is in the list although it is hidden on step 1.
        while (!(x->focusPolicy() & Qt::TabFocus))
            x = x->nextInFocusChain();
        order << x->objectName();
    }
    const int cancel = int(order.indexOf(QStringLiteral("btnCancel")));
    ASSERT_GE(cancel, 0);
    // Only the run of four starting at Cancel is compared, so other controls may come before or
    // after it but not in between.
    EXPECT_EQ(order.mid(cancel, 4), (QStringList{"btnCancel", "btnHelp", "btnBack", "btnForward"}));
}

} // namespace
