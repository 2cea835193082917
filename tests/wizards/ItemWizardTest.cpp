// The item wizard through its opener on a container of a small location.

#include "WizardDbTest.h"

#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "wizards/dlgItemWiz.h"
#include "data/DataEvents.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using ov::dlgItemWiz;
using ov::PromptAnswer;

namespace {

// Drives the item wizard as a user would, with typed keys and clicks, and checks the row it leaves
// in Items. SetUp makes a location of five containers and picks number 2, which all the tests work
// on. run() arranges the action for the modal dialog, opens the wizard and returns whether it was
// finished. The dialog's control arrays hold the same field twice: index 1 on the step tab (tab
// 0), index 0 on the summary (tab 1). Questions and date pickers are answered from the queue in
// prompts, so answers must be queued before the wizard asks.
class ItemWizardTest : public wiztest::WizardDbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since makeLocation and scalar below already work on
        // the database.
        WizardDbTest::SetUp();
        locID = makeLocation(QStringLiteral("Cabinet"), 5);
        containerID = scalar(QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND NumItemID=2").arg(locID)).toInt();
        // Each added category is noted as id and name, so id 7 with the name Taxes gives "7
        // Taxes". With listener as the context object the connection ends when the fixture is
        // destroyed, and the notifier can't call into a dead test.
        QObject::connect(
            &ov::dataNotifier(), &ov::DataNotifier::categoryAdded, &listener,
            [this](int catID, const QString& name) { added << QStringLiteral("%1 %2").arg(catID).arg(name); });
    }

    bool run(const QString& mode, std::function<void(dlgItemWiz&)> action)
    {
        // Arranged before the opener is called, because the opener returns only after the dialog
        // has closed; by then the action would come too late.
        whenModal<dlgItemWiz>(action);
        return ov::ShowItemWizard(mode, locID, QStringLiteral("Cabinet"), QStringLiteral("2  Cabinet"), containerID);
    }
    // Leaves the wizard without saving. The dirty flag is cleared before Cancel is clicked, and
    // the tests that end this way queue no answer for a question about unsaved input. A wizard
    // that has already closed is left alone.
    static void cancelForGood(dlgItemWiz& w)
    {
        if (w.isVisible()) {
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        }
    }
    // Reads one column of the container under test. The name goes into the SQL unquoted, so it
    // must be a plain column name.
    QVariant field(const QString& name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Items WHERE ID=%2").arg(name).arg(containerID));
    }
    // Gives -1 when no category has that name, which lets tests tell a missing category from a
    // stored one, whose id is above 0. The name is put between apostrophes as it is, so it can't
    // contain one itself.
    int catID(const QString& name)
    {
        const QVariant v = scalar(QStringLiteral("SELECT CatID FROM Categories WHERE CatName='%1'").arg(name));
        return v.isNull() ? -1 : v.toInt();
    }

    int locID = 0;
    int containerID = 0;
    QObject listener;
    QStringList added; // the categories the data layer says were added
};

TEST_F(ItemWizardTest, FilesANewItemStepByStep)
{
    const bool finished = run(QStringLiteral("NEW"), [](dlgItemWiz& w) {
        EXPECT_EQ(w.focusWidget(), w.txtName[1]);
        wiztest::type(w.txtName[1], QStringLiteral("Car insurance"));
        wiztest::click(w.btnForward);
        wiztest::type(w.txtKeywords[1], QStringLiteral("car, policy"));
        wiztest::click(w.btnForward);
        // Passes the category step with nothing chosen; a category isn't required to go on or to
        // finish.
        wiztest::click(w.btnForward);
        wiztest::type(w.txtDate[1], QStringLiteral("3/15/2027"));
        // The date is put into its short form only when the box loses the focus, hence the Tab
        // before the text is compared: 3/15/2027 becomes 3/15/27.
        wiztest::tabAway(w.txtDate[1]);
        EXPECT_EQ(w.txtDate[1]->text(), QStringLiteral("3/15/27"));
        // Forward on the fourth and last step leads to the summary tab, where the same button
        // finishes the wizard.
        wiztest::click(w.btnForward);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        EXPECT_EQ(w.txtPosition->text(), QStringLiteral("2  Cabinet"));
        EXPECT_FALSE(w.txtPosition->isEnabled());
        EXPECT_EQ(w.txtKeywords[0]->toPlainText(), QStringLiteral("car, policy"));
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    // Filing fills the container's existing row instead of adding one: Status goes from 0, an
    // empty container, to 1.
    EXPECT_EQ(field(QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(field(QStringLiteral("ItemName")).toString(), QStringLiteral("Car insurance"));
    EXPECT_EQ(field(QStringLiteral("Keywords")).toString(), QStringLiteral("car, policy"));
    // Only the date part is compared, so a time stored after it doesn't matter.
    EXPECT_TRUE(field(QStringLiteral("ActionDate")).toString().startsWith(QStringLiteral("2027-03-15")));
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(ItemWizardTest, AnEmptyNameKeepsTheWizardOpenOnTheSummary)
{
    prompts->expectMessage();
    run(QStringLiteral("NEW"), [](dlgItemWiz& w) {
        // Going straight to the summary skips the steps, so nothing has been typed when Forward
        // tries to finish.
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        // The focus lands in the summary's own name box, index 0, not in the one on the hidden
        // step tab.
        EXPECT_EQ(QApplication::focusWidget(), w.txtName[0]);
        cancelForGood(w);
    });
    EXPECT_EQ(prompts->last().text, QStringLiteral("Please enter a name for this item."));
    // The refused finish and the cancel after it leave the container empty.
    EXPECT_EQ(field(QStringLiteral("Status")).toInt(), 0);
}

TEST_F(ItemWizardTest, TheDateBoxTakesOnlyDatesAndKeepsTheFocusOnABadOne)
{
    prompts->expectMessage();
    run(QStringLiteral("NEW"), [](dlgItemWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtDate[0], QStringLiteral("1a/b2/2x6"));
        EXPECT_EQ(w.txtDate[0]->text(), QStringLiteral("1/2/26")); // the letters never arrive
        w.txtDate[0]->clear();
        // Digits and slashes pass the key filter, so this text gets into the box whole and is
        // judged only when the box is left. There is no month 13, and the text isn't reread as 13
        // January.
        wiztest::type(w.txtDate[0], QStringLiteral("13/01/26"));
        wiztest::tabAway(w.txtDate[0]);
        EXPECT_EQ(QApplication::focusWidget(), w.txtDate[0]);
        // The bad text stays and is fully selected, so the next key typed replaces it.
        EXPECT_EQ(w.txtDate[0]->selectedText(), QStringLiteral("13/01/26"));
        cancelForGood(w);
    });
    EXPECT_EQ(prompts->last().text, QStringLiteral("Please enter a valid date."));
}

TEST_F(ItemWizardTest, ANewCategoryIsAskedForOnceAndAddedToBothLists)
{
    // Just one answer is queued, as the category must be asked for only once, although the box is
    // left twice and the wizard is then finished.
    prompts->expectMessage(PromptAnswer::Yes);
    const bool finished = run(QStringLiteral("NEW"), [this](dlgItemWiz& w) {
        wiztest::type(w.txtName[1], QStringLiteral("Tax return 2026"));
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        wiztest::type(w.cboCategory[1], QStringLiteral("Taxes"));
        wiztest::tabAway(w.cboCategory[1]);
        // Even after Yes the focus returns to the box; it takes a second Tab to leave it.
        EXPECT_TRUE(w.cboCategory[1]->hasFocus());
        EXPECT_EQ(prompts->count(), 1);
        // Both the step's list and the summary's must have the new entry, with the CatID from the
        // table as its item data.
        for (QComboBox* box : w.cboCategory) {
            const int at = box->findText(QStringLiteral("Taxes"));
            ASSERT_GE(at, 0);
            EXPECT_EQ(box->itemData(at).toInt(), catID(QStringLiteral("Taxes")));
        }
        wiztest::tabAway(w.cboCategory[1]); // a known name now: no question
        wiztest::clickTab(w.SSTab1, 1);
        EXPECT_EQ(w.cboCategory[0]->currentText(), QStringLiteral("Taxes"));
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Do you want to add 'Taxes' as a new category?"));
    const int taxes = catID(QStringLiteral("Taxes"));
    ASSERT_GT(taxes, 0);
    EXPECT_EQ(field(QStringLiteral("CatID")).toInt(), taxes);
    // One notification for one category, although two lists were filled with it.
    EXPECT_EQ(added, QStringList{QStringLiteral("%1 Taxes").arg(taxes)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Categories WHERE CatName='Taxes'")).toInt(), 1);
}

TEST_F(ItemWizardTest, AnsweringNoTwiceKeepsTheWizardOpenOnTheCategory)
{
    prompts->expectMessage(PromptAnswer::No); // leaving the box
    prompts->expectMessage(PromptAnswer::No); // finishing
    const bool finished = run(QStringLiteral("NEW"), [](dlgItemWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], QStringLiteral("Receipts"));
        wiztest::type(w.cboCategory[0], QStringLiteral("Taxes"));
        wiztest::tabAway(w.cboCategory[0]);
        EXPECT_TRUE(w.cboCategory[0]->hasFocus());
        // A No isn't remembered as far as finishing is concerned: Forward on the summary asks
        // again, and the second No keeps the wizard open with the focus on the category.
        wiztest::click(w.btnForward);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.cboCategory[0]->hasFocus());
        cancelForGood(w);
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(prompts->count(), 2);
    EXPECT_EQ(catID(QStringLiteral("Taxes")), -1);
    EXPECT_EQ(field(QStringLiteral("Status")).toInt(), 0);
}

TEST_F(ItemWizardTest, EditingShowsTheStoredValuesAndAnEmptyDateSavesNull)
{
    const int bills = ov::AddCategory(QStringLiteral("Bills"), QString(), true);
    ASSERT_GT(bills, 0);
    {
        // The row is filled directly, without the wizard, so that the edit starts from known
        // values. The block closes the recordset before the wizard opens the same row.
        auto rs = ov::OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE ID=%1").arg(containerID));
        ASSERT_TRUE(rs);
        // Edit must come before the values are set, and nothing reaches the table until Update.
        rs->Edit();
        rs->setValue(QStringLiteral("Status"), 1);
        rs->setValue(QStringLiteral("ItemName"), QStringLiteral("Phone bill"));
        rs->setValue(QStringLiteral("Keywords"), QStringLiteral("phone"));
        rs->setValue(QStringLiteral("CatID"), bills);
        rs->setValue(QStringLiteral("ActionDate"), QStringLiteral("2027-01-31 00:00:00"));
        ASSERT_TRUE(rs->Update());
    }
    const bool finished = run(QStringLiteral("EDIT"), [](dlgItemWiz& w) {
        // Both tabs must be filled on opening, before any switch between them could have copied
        // the values.
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(w.txtName[e]->text(), QStringLiteral("Phone bill"));
            EXPECT_EQ(w.txtKeywords[e]->toPlainText(), QStringLiteral("phone"));
            EXPECT_EQ(w.cboCategory[e]->currentText(), QStringLiteral("Bills"));
            EXPECT_EQ(w.txtDate[e]->text(), QStringLiteral("1/31/27"));
        }
        wiztest::clickTab(w.SSTab1, 1);
        w.txtDate[0]->clear();
        wiztest::click(w.btnForward);
    });
    EXPECT_TRUE(finished);
    // An emptied date is stored as NULL, while the fields that weren't touched keep their values.
    EXPECT_TRUE(field(QStringLiteral("ActionDate")).isNull());
    EXPECT_EQ(field(QStringLiteral("CatID")).toInt(), bills);
    EXPECT_EQ(field(QStringLiteral("Keywords")).toString(), QStringLiteral("phone"));
}

TEST_F(ItemWizardTest, TheDateButtonPutsThePickedDateOrKeepsTheTextOnCancel)
{
    // Taken in this order: the first click on the button gets a date, the second an invalid value,
    // which stands for Cancel.
    prompts->expectDate(QStringLiteral("4/1/27"));
    prompts->expectDate(QVariant());
    run(QStringLiteral("NEW"), [this](dlgItemWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::click(w.btnDate[0]);
        EXPECT_EQ(w.txtDate[0]->text(), QStringLiteral("4/1/27"));
        // With an empty box the picker gets no date to start from; on the second click it starts
        // from the text in the box.
        EXPECT_FALSE(prompts->last().initialDate.isValid());
        wiztest::click(w.btnDate[0]);
        EXPECT_EQ(prompts->last().initialDate.toString(), QStringLiteral("4/1/27"));
        EXPECT_EQ(w.txtDate[0]->text(), QStringLiteral("4/1/27"));
        // Switching tabs copies the values this way too, from the summary back to the steps.
        wiztest::clickTab(w.SSTab1, 0);
        EXPECT_EQ(w.txtDate[1]->text(), QStringLiteral("4/1/27"));
        cancelForGood(w);
    });
}

} // namespace

namespace {

TEST_F(ItemWizardTest, LeavingTheCategoryForNextOrBackAsksBeforeTheStepChanges)
{
    // Each case starts on step 3, the category, so Next leads to 4 and Back to 2.
    struct Case {
        const char* category;
        bool next; // Next, else Back
        PromptAnswer answer;
        int stepAfter; // where the second click leads
    } cases[] = {
        {"Taxes", true, PromptAnswer::Yes, 4},
        {"Garden", false, PromptAnswer::Yes, 2},
        {"Hobbies", true, PromptAnswer::No, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        const QString name = QString::fromLatin1(c.category);
        prompts->expectMessage(c.answer);
        // The count runs on through all the cases (0, 1, 2 at the start of each), so each round
        // compares with its own starting value.
        const int asked = prompts->count();
        run(QStringLiteral("NEW"), [&](dlgItemWiz& w) {
            wiztest::type(w.txtName[1], QStringLiteral("Receipt"));
            wiztest::click(w.btnForward);
            wiztest::click(w.btnForward);
            ASSERT_EQ(w.WizData.miCurrentStep, 3);
            wiztest::type(w.cboCategory[1], name);
            QPushButton* button = c.next ? w.btnForward : w.btnBack;
            // The click on the button takes the focus from the box: the
            // question comes first and the focus goes back to the box.
            wiztest::click(button);
            EXPECT_EQ(prompts->count(), asked + 1);
            EXPECT_EQ(w.WizData.miCurrentStep, 3);
            EXPECT_TRUE(w.cboCategory[1]->hasFocus());
            // True on both sides after Yes; after No, catID gives -1 and both sides are false.
            EXPECT_EQ(catID(name) > 0, c.answer == PromptAnswer::Yes);
            // Answered once, the next click goes where it was meant to.
            wiztest::click(button);
            // This holds after No as well: Hobbies is still unknown, yet the second click moves on
            // to step 4 without asking again.
            EXPECT_EQ(w.WizData.miCurrentStep, c.stepAfter);
            EXPECT_EQ(prompts->count(), asked + 1);
            cancelForGood(w);
        });
        EXPECT_EQ(prompts->last().text, QStringLiteral("Do you want to add '%1' as a new category?").arg(name));
    }
    // The fixture lives through the whole loop, so added holds the two categories answered with
    // Yes, Taxes and Garden.
    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(catID(QStringLiteral("Hobbies")), -1);
}

} // namespace
