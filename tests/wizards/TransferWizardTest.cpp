// The transfer wizard through its opener on containers of a small location.

#include "WizardDbTest.h"

#include "filing/Containers.h"
#include "wizards/dlgXferWiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using ov::dlgXferWiz;
using ov::PromptAnswer;

namespace {

// Gives a test two locations: a box small enough to fill up and a cabinet to transfer from. In the
// wizard's control arrays element 1 belongs to a step page and element 0 to the summary, which
// shows the same choices together.
class TransferWizardTest : public wiztest::WizardDbTest {
protected:
    void SetUp() override
    {
        // The base opens the database first; makeLocation writes into it.
        WizardDbTest::SetUp();
        box = makeLocation(QStringLiteral("Box"), 3);
        cabinet = makeLocation(QStringLiteral("Cabinet"), 8);
    }

    // Arms the action, then calls the opener, which blocks until the wizard closes. The result is
    // true after a finished transfer and false after a cancel.
    bool run(const QList<int>& rows, std::function<void(dlgXferWiz&)> action)
    {
        whenModal<dlgXferWiz>(action);
        return ov::ShowTransferWizard(rows);
    }
    // Types the name with key events, so the combo box's own handling picks the entry. The element
    // has to fit the view shown: 0 for the summary, 1 for the step.
    static void chooseTarget(dlgXferWiz& w, int element, const QString& name)
    {
        w.cboLocations[element]->setFocus();
        QTest::keyClicks(w.cboLocations[element], name);
        QApplication::processEvents();
    }
    static void cancelForGood(dlgXferWiz& w)
    {
        if (w.isVisible()) {
            // With the flag cleared Esc closes at once; a changed wizard would first ask, and that
            // question is not in the script.
            w.WizData.bIsDirty = false;
            QTest::keyClick(&w, Qt::Key_Escape); // leaves the focus where it is
        }
    }
    // A place with no row reads as 0, because scalar then returns an empty QVariant.
    int status(int locID, int number)
    {
        return scalar(QStringLiteral("SELECT Status FROM Items WHERE LocID=%1 AND NumItemID=%2").arg(locID).arg(number))
            .toInt();
    }
    // Reads the log in this test's scratch folder. The search word has to match the log's spelling
    // letter for letter.
    QStringList transferLogLines() const
    {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(dir.read(QStringLiteral("audit.txt"))).split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Transfering")))
                lines << l.trimmed();
        return lines;
    }

    int box = 0;
    int cabinet = 0;
};

TEST_F(TransferWizardTest, AMissingOrFullTargetKeepsTheWizardOpen)
{
    const int id = fileItem(cabinet, 1, QStringLiteral("Deed"));
    // Three items fill the box's three places, so the second try has a target but no open place in
    // it.
    for (int n = 1; n <= 3; ++n)
        fileItem(box, n, QStringLiteral("Full %1").arg(n));
    // Two messages are queued because two tries are refused: the first has no target, the second a
    // full one.
    prompts->expectMessage();
    prompts->expectMessage();
    const bool finished = run({id}, [](dlgXferWiz& w) {
        EXPECT_EQ(w.focusWidget(), w.optMove[1]);
        // Goes straight to the summary, where the forward button starts the transfer instead of
        // moving on a step.
        wiztest::clickTab(w.SSTab1, 1);
        EXPECT_EQ(w.btnForward->text(), QStringLiteral("&Transfer"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.cboLocations[0]->hasFocus());
        chooseTarget(w, 0, QStringLiteral("Box"));
        EXPECT_EQ(w.cboLocations[0]->currentText(), QStringLiteral("Box"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        cancelForGood(w);
    });
    EXPECT_FALSE(finished);
    ASSERT_EQ(prompts->count(), 2);
    EXPECT_EQ(prompts->texts().at(0), QStringLiteral("Please select a location to transfer to."));
    EXPECT_EQ(prompts->texts().at(1), QStringLiteral("No open containers to transfer into!"));
    EXPECT_EQ(status(cabinet, 1), 1);
}

TEST_F(TransferWizardTest, ThreeItemsAreDuplicatedPendingWithOneMessage)
{
    const int target = makeLocation(QStringLiteral("Archive"), 5);
    QList<int> rows;
    for (int n : {2, 4, 6})
        rows << fileItem(cabinet, n, QStringLiteral("Paper %1").arg(n));
    // One message is queued for three items, so the wizard has to report them together.
    prompts->expectMessage();
    const bool finished = run(rows, [](dlgXferWiz& w) {
        wiztest::toggle(w.optDuplicate[1]);
        wiztest::click(w.btnForward);
        chooseTarget(w, 1, QStringLiteral("Archive"));
        wiztest::click(w.btnForward);
        // Leaves the action date step with its default.
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.chkReqConfirmation[1]->isChecked());
        // Moves from the last step to the summary, where element 0 has to repeat what was chosen
        // in element 1.
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.optDuplicate[0]->isChecked());
        EXPECT_EQ(w.cboLocations[0]->currentText(), QStringLiteral("Archive"));
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Transferred 3 Items successfully.  You can locate all unconfirmed transfers by viewing "
                             "the Transfers window."));
    EXPECT_EQ(transferLogLines().size(), 3);
    // Places 2, 4 and 6 of the cabinet arrive in places 1, 2 and 3: the first open places are
    // taken and the old numbers are not kept.
    for (int n : {1, 2, 3})
        EXPECT_EQ(status(target, n), ov::kStatusTransferIn) << n;
    // While the transfer is unconfirmed, both ends carry a pending status.
    EXPECT_EQ(status(cabinet, 2), ov::kStatusTransferOut);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers WHERE TransferType='D'")).toInt(), 3);
}

TEST_F(TransferWizardTest, OneItemMovedWithoutConfirmationNamesBothPlaces)
{
    // Places 1 and 2 are taken, so the warranty has to land in place 3.
    for (int n : {1, 2})
        fileItem(box, n, QStringLiteral("Old %1").arg(n));
    const int id = fileItem(cabinet, 7, QStringLiteral("Warranty"));
    prompts->expectMessage();
    const bool finished = run({id}, [](dlgXferWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        chooseTarget(w, 0, QStringLiteral("Box"));
        // The box starts ticked, so one click clears it. The transfer then takes effect at once:
        // the target is in use and the source open.
        wiztest::toggle(w.chkReqConfirmation[0]);
        EXPECT_FALSE(w.chkReqConfirmation[0]->isChecked());
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Transferred 1 Item successfully from 'Cabinet  7 to 'Box 3'.")))
        << qPrintable(prompts->last().text);
    EXPECT_EQ(status(box, 3), ov::kStatusInUse);
    EXPECT_EQ(status(cabinet, 7), ov::kStatusOpen);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ItemName FROM Items WHERE LocID=%1 AND NumItemID=3").arg(box)).toString(),
              QStringLiteral("Warranty"));
}

TEST_F(TransferWizardTest, ASpecificDateTravelsBetweenTheViews)
{
    const int id = fileItem(cabinet, 1, QStringLiteral("Deed"));
    // The scripted answer for the date prompt that "Specific date" brings up.
    prompts->expectDate(QStringLiteral("5/5/27"));
    run({id}, [](dlgXferWiz& w) {
        EXPECT_EQ(w.cboActionDate[1]->itemText(0), QStringLiteral("Use the item's current action date"));
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        QComboBox* dates = w.cboActionDate[1];
        // Starts on the entry above "Specific date", so that one Down key moves onto it and opens
        // the prompt.
        dates->setCurrentIndex(1); // "None"
        dates->setFocus();
        QTest::keyClick(dates, Qt::Key_Down); // "Specific date"
        EXPECT_EQ(dates->currentText(), QStringLiteral("5/5/27"));
        // Changing the view carries the value across, here from the step to the summary and
        // further down back again with "1 year".
        wiztest::clickTab(w.SSTab1, 1);
        EXPECT_EQ(w.cboActionDate[0]->currentText(), QStringLiteral("5/5/27"));
        w.cboActionDate[0]->setEditText(QStringLiteral("1 year"));
        wiztest::clickTab(w.SSTab1, 0);
        EXPECT_EQ(w.cboActionDate[1]->currentText(), QStringLiteral("1 year"));
        cancelForGood(w);
    });
}

TEST_F(TransferWizardTest, AnActionDateThatIsNoDateStaysOnItsStepAndNothingIsWritten)
{
    // Takes one of the three places, so the box stays a valid target and the date alone can stop
    // the transfer.
    fileItem(box, 1, QStringLiteral("Old 1"));
    const int id = fileItem(cabinet, 4, QStringLiteral("Passport"));
    prompts->expectMessage();
    prompts->expectMessage();
    const bool finished = run({id}, [](dlgXferWiz& w) {
        wiztest::click(w.btnForward);
        chooseTarget(w, 1, QStringLiteral("Box"));
        wiztest::click(w.btnForward);
        ASSERT_TRUE(w.cboActionDate[1]->isVisible());
        // This has the shape of a date, but February has no day 30, so a check of the format alone
        // would let it pass.
        w.cboActionDate[1]->setEditText(QStringLiteral("2/30/27"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.cboActionDate[1]->isVisible()) << "Next left the step with a day February does not have";
        EXPECT_TRUE(w.cboActionDate[1]->hasFocus());
        // The summary's box, at the finish.
        wiztest::clickTab(w.SSTab1, 1);
        w.cboActionDate[0]->setEditText(QStringLiteral("2/30/27"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.cboActionDate[0]->hasFocus());
        // A frequency of the list and a date are taken.
        w.cboActionDate[0]->setEditText(QStringLiteral("1 year"));
        cancelForGood(w);
    });
    EXPECT_FALSE(finished);
    ASSERT_EQ(prompts->count(), 2);
    for (const QString& text : prompts->texts())
        EXPECT_EQ(text, QStringLiteral("Please enter a valid date."));
    EXPECT_EQ(status(cabinet, 4), ov::kStatusInUse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers")).toInt(), 0);
}

} // namespace
