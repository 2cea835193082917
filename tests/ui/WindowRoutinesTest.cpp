// Topmost windows and bringing a window to the foreground.

#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "ui/WindowRoutines.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ov;

namespace {

// Notes whether the Find dialog was topmost while the box was up.
class TopmostProbe : public ovtest::ScriptedPrompter {
public:
    // Has to be set before the first box comes up, because message() reads its flags without a
    // null test.
    QWidget* find = nullptr;
    // Starts as true so that the later EXPECT_FALSE passes only if a box really came up and
    // message() overwrote it.
    bool topmostDuringBox = true;
    PromptAnswer message(const MessagePrompt& prompt) override
    {
        // Sampled before the base class answers, while the box still counts as open. Reading it
        // after ShowMessage() returns would show the restored state instead.
        topmostDuringBox = find->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        return ScriptedPrompter::message(prompt);
    }
};

} // namespace

TEST(WindowRoutines, TheFindDialogStepsBackForABoxAndAMissingWindowIsReported)
{
    ovtest::TestProgramDir dir;
    QWidget find;
    find.setWindowTitle(QStringLiteral("Find"));
    find.show();
    MakeTopmost(&find);
    ASSERT_TRUE(find.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(find.isVisible());

    TopmostProbe probe;
    probe.find = &find;
    installPrompter(&probe);
    // The argument says which way to go: false takes the dialog out of the topmost layer, true
    // puts it back.
    setFindDialogHook([&](bool topmost) { topmost ? MakeTopmost(&find) : MakeNotTopmost(&find); });
    probe.expectMessage();
    ShowMessage(10030);
    // The hook and the installed prompter both refer to locals of this test, so they are removed
    // before those go out of scope.
    setFindDialogHook({});
    installPrompter(nullptr);

    EXPECT_FALSE(probe.topmostDuringBox);
    EXPECT_TRUE(find.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so being topmost again does not prove that
    // the dialog is still on screen.
    EXPECT_TRUE(find.isVisible());

    EXPECT_TRUE(BringWindowToForeground(QStringLiteral("Find")));
    ovtest::ScopedPrompter p; // the debug flag is off: no box
    EXPECT_FALSE(BringWindowToForeground(QStringLiteral("Report Preview")));
    WriteIni(QStringLiteral("AppOptions"), QStringLiteral("DebugFlag"), QStringLiteral("-1"));
    p->expectMessage();
    EXPECT_FALSE(BringWindowToForeground(QStringLiteral("Report Preview")));
    EXPECT_EQ(p->last().text, QStringLiteral("Report Preview window was not found by BringWindowToForeground()"));
}
