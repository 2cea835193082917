// The location wizard through its opener, with real keys and clicks.

#include "WizardDbTest.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "wizards/dlgLocationWiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>

using ov::dlgLocationWiz;
using ov::PromptAnswer;

namespace {

// Runs the location wizard against a test database and checks the Locations and Items rows that
// come of it. runNew and runEdit arrange an action for the modal dialog, open it and return
// whether it was finished; the action types, clicks and must see to it that the dialog closes.
// Fields exist twice, index 1 on the step tab (tab 0) and index 0 on the summary (tab 1), where
// Forward finishes. Refusals are checked by the message, the focus and unchanged tables.
class LocationWizardTest : public wiztest::WizardDbTest {
protected:
    // Opens a new location's wizard and runs the action in it.
    bool runNew(std::function<void(dlgLocationWiz&)> action)
    {
        // The action has to be in place first: the opener doesn't return until the dialog is
        // closed.
        whenModal<dlgLocationWiz>(action);
        return ov::ShowLocationWizard();
    }
    // The same for a location that exists; its id makes the opener edit it instead of making a new
    // one.
    bool runEdit(int locID, std::function<void(dlgLocationWiz&)> action)
    {
        whenModal<dlgLocationWiz>(action);
        return ov::ShowLocationWizard(locID);
    }
    static void finishInSummary(dlgLocationWiz& w)
    {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::click(w.btnForward);
    }
    // Closes an open wizard without saving. The dirty flag goes first, and no test queues an
    // answer for a question about unsaved input here.
    static void cancelForGood(dlgLocationWiz& w)
    {
        if (w.isVisible()) {
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        }
    }
};

TEST_F(LocationWizardTest, StepByStepMakesALocationOfTwelveEmptyContainers)
{
    const bool finished = runNew([](dlgLocationWiz& w) {
        EXPECT_EQ(w.focusWidget(), w.txtName[1]);
        wiztest::type(w.txtName[1], QStringLiteral("Cabinet"));
        QTest::keyClick(w.txtName[1], Qt::Key_Return); // Enter goes forward
        EXPECT_EQ(w.WizData.miCurrentStep, 2);
        wiztest::click(w.btnForward);
        // The box drops everything but digits as they are typed, so the x and the exclamation mark
        // vanish and 12 is left.
        wiztest::type(w.txtCapacity[1], QStringLiteral("1x2!"));
        EXPECT_EQ(w.txtCapacity[1]->text(), QStringLiteral("12"));
        QTest::keyClick(w.txtCapacity[1], Qt::Key_Return); // swallowed, focus moves on
        // Unlike in the name box, Enter in the capacity box doesn't change the step; Forward has
        // to be clicked.
        EXPECT_EQ(w.WizData.miCurrentStep, 3);
        EXPECT_NE(QApplication::focusWidget(), w.txtCapacity[1]);
        wiztest::click(w.btnForward);
        // Step 3 led to step 4 with the click before, and this one leads from there to the
        // summary.
        wiztest::click(w.btnForward);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        EXPECT_EQ(w.txtCapacity[0]->text(), QStringLiteral("12"));
        // Nobody touched the check box, so a new location is viewable by default.
        EXPECT_TRUE(w.chkViewable[0]->isChecked());
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    const int locID = scalar(QStringLiteral("SELECT LocID FROM Locations WHERE LocName='Cabinet'")).toInt();
    ASSERT_GT(locID, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(locID)).toInt(), 12);
    // A capacity of 12 makes twelve rows in Items right away, each with Status 0 and the name
    // (open). The count alone wouldn't show wrong numbers, so the highest NumItemID is checked as
    // well.
    EXPECT_EQ(
        scalar(
            QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND Status=0 AND ItemName='(open)'").arg(locID))
            .toInt(),
        12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Max(NumItemID) FROM Items WHERE LocID=%1").arg(locID)).toInt(), 12);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LocationWizardTest, BadNamesAreRefusedAndTheWizardStaysOnTheName)
{
    // Pairs a name with the exact message it must bring up. Three spaces count as no name at all.
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"Jo\"s box", "Quotes (\") cannot be used in Location names."},
        {"Jo's box", "Apostrophes (') cannot be used in Location names."},
        {"   ", "Please enter a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->expectMessage();
        const bool finished = runNew([&c](dlgLocationWiz& w) {
            wiztest::clickTab(w.SSTab1, 1);
            wiztest::type(w.txtName[0], QString::fromUtf8(c.name));
            // A valid capacity is given so that the name is the only thing left to refuse; an
            // empty one would bring its own question.
            wiztest::type(w.txtCapacity[0], QStringLiteral("3"));
            wiztest::click(w.btnForward);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.SSTab1->currentIndex(), 1);
            // The message alone isn't enough: the user must be back in the summary's name box,
            // ready to correct it.
            EXPECT_EQ(QApplication::focusWidget(), w.txtName[0]);
            cancelForGood(w);
        });
        EXPECT_FALSE(finished);
        EXPECT_EQ(prompts->last().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations")).toInt(), 1); // the Trash
}

TEST_F(LocationWizardTest, ANameStopsAtFiftyCharacters)
{
    runNew([](dlgLocationWiz& w) {
        // The 51st character is dropped without a message; no prompt is queued here.
        wiztest::type(w.txtName[1], QString(51, QLatin1Char('n')));
        EXPECT_EQ(w.txtName[1]->text().size(), 50);
        cancelForGood(w);
    });
}

TEST_F(LocationWizardTest, AnEmptyCapacityAsksAndYesMakesALocationWithoutContainers)
{
    // The two finishing clicks use these answers in turn: No returns to the capacity box, Yes goes
    // ahead.
    prompts->expectMessage(PromptAnswer::No);
    prompts->expectMessage(PromptAnswer::Yes);
    const bool finished = runNew([](dlgLocationWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], QStringLiteral("Import box"));
        wiztest::click(w.btnForward); // No: stays
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtCapacity[0]);
        wiztest::click(w.btnForward); // Yes
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("Are you sure you don't want to specify a capacity")));
    const int locID = scalar(QStringLiteral("SELECT LocID FROM Locations WHERE LocName='Import box'")).toInt();
    ASSERT_GT(locID, 0);
    // Without a capacity the location gets its row in Locations but none in Items.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(locID)).toInt(), 0);
}

TEST_F(LocationWizardTest, TheTrashOffersOnlyItsTabSettingAndKeepsItsTossedItems)
{
    const int desk = makeLocation(QStringLiteral("Desk"), 3);
    // Puts two real items in the Trash first, so that the save below has something it could lose.
    // The call returns how many records were tossed.
    ASSERT_EQ(ov::TossSelectedRecords(
                  {fileItem(desk, 1, QStringLiteral("Old bill")), fileItem(desk, 3, QStringLiteral("Flyer"))}),
              2);
    const bool finished = runEdit(ov::kTrashLocID, [](dlgLocationWiz& w) {
        // The fields must be locked on both tabs, or the summary would offer what the steps
        // refuse.
        for (int e = 0; e < 2; ++e) {
            EXPECT_FALSE(w.txtName[e]->isEnabled());
            EXPECT_FALSE(w.txtNotes[e]->isEnabled());
            EXPECT_FALSE(w.txtCapacity[e]->isEnabled());
            EXPECT_FALSE(w.cboReviewFreq[e]->isEnabled());
            EXPECT_TRUE(w.chkViewable[e]->isEnabled());
        }
        EXPECT_EQ(w.txtName[1]->text(), QStringLiteral("Trash"));
        wiztest::clickTab(w.SSTab1, 1);
        // The setting is compared with its earlier state, so the test doesn't depend on how the
        // Trash starts out.
        const bool was = w.chkViewable[0]->isChecked();
        wiztest::toggle(w.chkViewable[0]);
        EXPECT_NE(w.chkViewable[0]->isChecked(), was);
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LocName FROM Locations WHERE LocID=-50")).toString(),
              QStringLiteral("Trash"));
    // Saving the Trash must leave its contents alone: both items are still there with Status 1,
    // and nothing was recorded in EmptiedTrash.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50 AND Status=1")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM EmptiedTrash")).toInt(), 0);
}

TEST_F(LocationWizardTest, ACapacityAboveTheLimitIsRefusedNamingIt)
{
    const int shelf = makeLocation(QStringLiteral("Shelf"), 4);
    // Taken after the shelf has been made, so that any difference at the end comes from the two
    // refused attempts.
    const QStringList before = locationTables();
    prompts->expectMessage();
    EXPECT_FALSE(runNew([](dlgLocationWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], QStringLiteral("Warehouse"));
        // Ten digits, more than a 32-bit int can hold (2,147,483,647). It must be refused with the
        // same message as any other capacity above the limit, not wrap round to a smaller number.
        wiztest::type(w.txtCapacity[0], QStringLiteral("9999999999"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtCapacity[0]);
        cancelForGood(w);
    }));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("A location can hold at most 500,000 containers.  Please enter a smaller capacity."));
    prompts->expectMessage();
    EXPECT_FALSE(runEdit(shelf, [](dlgLocationWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        // The box shows the stored 4 when editing; it is emptied so that the new number isn't
        // mixed with it.
        w.txtCapacity[0]->clear();
        // Just one above the limit of 500,000, and this time for an existing location, since
        // editing has to keep the same limit.
        wiztest::type(w.txtCapacity[0], QStringLiteral("500001"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtCapacity[0]);
        cancelForGood(w);
    }));
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("A location can hold at most 500,000 containers.")));
    EXPECT_EQ(locationTables(), before);
}

TEST_F(LocationWizardTest, ALongCreationShowsProgressAndCancelUndoesIt)
{
    const QStringList before = locationTables();
    // Filled while the progress window is up and checked after the wizard has closed, when the
    // window can no longer be asked.
    QString shownText;
    int shownMaximum = 0;
    EXPECT_FALSE(runNew([&](dlgLocationWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], QStringLiteral("Archive"));
        // Below the limit of 500,000, so it is accepted, but large enough to keep the creation
        // running until the window shows.
        wiztest::type(w.txtCapacity[0], QStringLiteral("300000"));
        // Once the progress window is up, its Cancel button is clicked.
        QTimer canceller;
        // The click on Forward below doesn't return until the creation has ended, so Cancel has to
        // be clicked from a timer, which fires while the creation lets events through.
        canceller.setInterval(20);
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            // Until the progress window appears, the active modal widget is the wizard itself; the
            // cast then gives null and the timer tries again 20 ms later.
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!progress || !progress->isVisible())
                return;
            // Stopped before the click, so that no further tick can click Cancel a second time.
            canceller.stop();
            shownText = progress->findChild<QLabel*>()->text();
            shownMaximum = progress->maximum();
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_TRUE(cancel);
            EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        canceller.start();
        wiztest::click(w.btnForward);
        // Needed if the progress window never showed, as the timer would otherwise still be
        // running.
        canceller.stop();
        // Cancelling the creation doesn't cancel the wizard: it stays on the summary with the
        // capacity as typed, ready for another try.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.txtCapacity[0]);
        EXPECT_EQ(w.txtCapacity[0]->text(), QStringLiteral("300000"));
        cancelForGood(w);
    }));
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Adding empty containers for location: ")))
        << qPrintable(shownText);
    // The bar counts containers, so its maximum equals the capacity entered.
    EXPECT_EQ(shownMaximum, 300000);
    // The location's own row must be gone too, not just the containers added up to the cancel.
    EXPECT_EQ(locationTables(), before);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LocationWizardTest, ReducingTheCapacityNeedsTheContainersAboveToBeEmpty)
{
    const int locID = makeLocation(QStringLiteral("Drawer"), 10);
    fileItem(locID, 8, QStringLiteral("Lease"));
    prompts->expectMessage();
    EXPECT_FALSE(runEdit(locID, [](dlgLocationWiz& w) {
        EXPECT_EQ(w.txtCapacity[1]->text(), QStringLiteral("10"));
        wiztest::clickTab(w.SSTab1, 1);
        w.txtCapacity[0]->clear();
        // A capacity of 5 would remove containers 6 to 10, and number 8 holds the lease, so the
        // change is refused and all ten rows stay.
        wiztest::type(w.txtCapacity[0], QStringLiteral("5"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtCapacity[0]);
        cancelForGood(w);
    }));
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("Some of the containers")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(locID)).toInt(), 10);

    EXPECT_TRUE(runEdit(locID, [](dlgLocationWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        w.txtCapacity[0]->clear();
        // The smallest capacity that still keeps the lease: only 9 and 10 go, and both are empty.
        // No message is queued, as none should come.
        wiztest::type(w.txtCapacity[0], QStringLiteral("8"));
        wiztest::click(w.btnForward);
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(locID)).toInt(), 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(locID)).toInt(), 8);
}

TEST_F(LocationWizardTest, SpecificDateOpensThePickerAndLettersDoNotReachTheFrequency)
{
    // The first picker returns a date; the second gets an invalid value, which means it was
    // cancelled.
    prompts->expectDate(QStringLiteral("3/1/27"));
    prompts->expectDate(QVariant());
    runNew([](dlgLocationWiz& w) {
        wiztest::click(w.btnForward);
        QComboBox* box = w.cboReviewFreq[1];
        wiztest::type(box, QStringLiteral("ab"));
        // Letters are stopped before they reach the text, so the box is still empty and the arrow
        // keys start from there.
        EXPECT_EQ(box->currentText(), QString());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down); // "None"
        QTest::keyClick(box, Qt::Key_Down); // "Specific date": the picker
        // The picked date takes the place of the entry's own text, and the focus is back in the
        // box.
        EXPECT_EQ(box->currentText(), QStringLiteral("3/1/27"));
        EXPECT_TRUE(box->hasFocus());
        wiztest::clickTab(w.SSTab1, 1);
        EXPECT_EQ(w.cboReviewFreq[0]->currentText(), QStringLiteral("3/1/27"));
        QComboBox* summary = w.cboReviewFreq[0];
        // Back to the first entry, "None", so that a single Down reaches "Specific date" again.
        summary->setCurrentIndex(0);
        summary->setFocus();
        QTest::keyClick(summary, Qt::Key_Down); // "Specific date", cancelled
        // After a cancelled picker the box is empty: it shows neither the entry's text nor the
        // date picked earlier.
        EXPECT_EQ(summary->currentText(), QString());
        cancelForGood(w);
    });
    EXPECT_EQ(prompts->count(ovtest::PromptKind::Date), 2);
}

} // namespace
