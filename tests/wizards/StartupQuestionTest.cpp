// The wizards' wiring into the main window's hooks (question 10050 itself is
// the start sequence's).

#include "WizardDbTest.h"

#include "ui/MainWindowParts.h"
#include "wizards/dlgLocationWiz.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using ov::dlgLocationWiz;
using ov::PromptAnswer;

namespace {

// Tests the command that opens the location wizard, using a location made from the summary page
// alone.
class StartupQuestionTest : public wiztest::WizardDbTest {
protected:
    static void makeBox(dlgLocationWiz& w, const QString& name)
    {
        // Tab 1 is the summary, whose controls are element 0 of the arrays, so one click on the
        // forward button finishes.
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], name);
        wiztest::type(w.txtCapacity[0], QStringLiteral("4"));
        wiztest::click(w.btnForward);
    }
};

TEST_F(StartupQuestionTest, TheNewLocationCommandRunsTheWizard)
{
    // Armed before the call, because ShowLocationWizard returns only after the wizard has closed.
    whenModal<dlgLocationWiz>([](dlgLocationWiz& w) { makeBox(w, QStringLiteral("Attic")); });
    ov::ShowLocationWizard();
    // Capacity 4 gives four rows in Items.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID IN (SELECT LocID FROM Locations WHERE "
                                    "LocName='Attic')"))
                  .toInt(),
              4);
}

} // namespace
