// The wizards' wiring into the main window's hooks (question 10050 itself is
// the start sequence's).

#include "WizardDbTest.h"

#include "ui/MainWindowHooks.h"
#include "wizards/InstallWizardHooks.h"
#include "wizards/dlgLocationWiz.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using ov::PromptAnswer;
using ov::dlgLocationWiz;

namespace {

class StartupQuestionTest : public wiztest::WizardDbTest {
protected:
    void TearDown() override
    {
        // The hooks outlive a single test, so an empty set replaces them here; otherwise a later
        // test in the same run would still find the wizards installed.
        ov::mainWindowHooks() = ov::MainWindowHooks();
        WizardDbTest::TearDown();
    }
    static void makeBox(dlgLocationWiz& w, const QString& name)
    {
        // Tab 1 is the summary, whose controls have index 0, so both fields can be filled without
        // walking the steps.
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], name);
        wiztest::type(w.txtCapacity[0], QStringLiteral("4"));
        wiztest::click(w.btnForward);
    }
};

TEST_F(StartupQuestionTest, TheNewLocationHookRunsTheWizard)
{
    ov::installWizardHooks();
    ASSERT_TRUE(ov::mainWindowHooks().newLocation);
    // Armed before the hook is called, because its timer can fire only while the wizard's event
    // loop runs inside that call.
    whenModal<dlgLocationWiz>([](dlgLocationWiz& w) { makeBox(w, QStringLiteral("Attic")); });
    ov::mainWindowHooks().newLocation();
    // A capacity of 4 must give four container rows at once, with nothing filed yet.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID IN (SELECT LocID FROM Locations WHERE "
                                    "LocName='Attic')"))
                  .toInt(),
              4);
}

} // namespace
