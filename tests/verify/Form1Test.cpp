// The verifier's window: its controls and menu, its place on the screen,
// View OVVERIFY.TXT and Exit, and a missing reference list.

#include "ScriptedPrompter.h"
#include "VerifyFixture.h"

#include "verify/Form1.h"
#include "verify/VersionStamp.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

// Drives the verifier's window as a user would, by menu actions and a button click, and reads the
// results from its controls, the prompter and the disk. SetUp gives the form a scripted prompter
// and a report folder before each test. Opening a document and leaving the program go through
// handlers that the tests replace, so no viewer starts and the test process runs on.
class Form1Test : public VerifyFixture {
protected:
    void SetUp() override
    {
        VerifyFixture::SetUp();
        m_form.setPrompter(&m_prompter);
        m_form.setReportDirectory(root());
    }
    // Declared before the form because members are destroyed in reverse order: the form was given
    // the prompter's address, so it has to go first.
    ovtest::ScriptedPrompter m_prompter;
    Form1 m_form;
};

TEST_F(Form1Test, LooksAsDescribed)
{
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Orvane Version Verification v1.1"));
    EXPECT_EQ(m_form.Command1->text(), QStringLiteral("&Verify Files"));
    EXPECT_EQ(m_form.Label1->text(), QStringLiteral("Files with conflicts:"));
    EXPECT_EQ(m_form.Label1->buddy(), m_form.List1);
    EXPECT_EQ(m_form.List1->count(), 0);
    EXPECT_EQ(m_form.VersionStamp1->objectName(), QStringLiteral("VersionStamp1"));
    for (const char* name : {"Command1", "Label1", "List1", "mnuView", "mnuFileExit"})
        EXPECT_NE(m_form.findChild<QObject*>(QLatin1String(name)), nullptr) << name;

    const QList<QAction*> top = m_form.menuBar()->actions();
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    QStringList items;
    for (QAction* a : top[0]->menu()->actions())
        if (!a->isSeparator())
            items.append(a->text());
    EXPECT_EQ(items, (QStringList{"&View OVVERIFY.TXT", "E&xit"}));

    // Fixed border, no minimise or maximise box, no task-bar button.
    const Qt::WindowFlags f = m_form.windowFlags();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // Qt::Tool shares bits with Qt::Dialog and Qt::Popup, so the masked type must be compared as a
    // whole; a plain bit test would accept those too.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    // Equal limits leave the user no room to resize the window.
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize());

    // Centred on its screen.
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    const QRect screen = m_form.screen()->geometry();
    EXPECT_EQ(m_form.x(), screen.x() + (screen.width() - m_form.width()) / 2);
    EXPECT_EQ(m_form.y(), screen.y() + (screen.height() - m_form.height()) / 2);
    // Moved to the corner first, so that the check below cannot pass on the position left over
    // from show().
    m_form.move(0, 0);
    m_form.centreOnScreen();
    EXPECT_EQ(m_form.x(), screen.x() + (screen.width() - m_form.width()) / 2);
}

TEST_F(Form1Test, ViewOpensTheReportOrSaysWhyNot)
{
    QList<QUrl> opened;
    bool canOpen = true;
    // The lambda holds canOpen by reference, so setting it to false further down makes the same
    // opener report failure.
    m_form.setDocumentOpener([&](const QUrl& url) {
        opened.append(url);
        return canOpen;
    });
    m_form.mnuView->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(root() + QStringLiteral("/OVVERIFY.TXT")));
    EXPECT_TRUE(m_prompter.shown.isEmpty());

    canOpen = false;
    m_form.mnuView->trigger();
    EXPECT_EQ(m_prompter.shown,
              QStringList{"Windows was unable to associate an application for the file OVVERIFY.TXT"});
}

TEST_F(Form1Test, ExitEndsTheProgram)
{
    int exits = 0;
    m_form.setExitHandler([&] { ++exits; });
    m_form.mnuFileExit->trigger();
    EXPECT_EQ(exits, 1);
}

TEST_F(Form1Test, MissingReferenceListIsNotACleanResult)
{
    m_form.VersionStamp1->setConfigurationFile(root() + QStringLiteral("/Program/ovverify.ref"));
    m_form.VersionStamp1->setEnvironmentProvider([this] { return isolatedEnvironment(); });
    QTest::mouseClick(m_form.Command1, Qt::LeftButton);
    ASSERT_EQ(m_form.List1->count(), 1);
    // The list box reads the same as after a run without conflicts, so the message checked next is
    // what tells the user that the reference list was not read.
    EXPECT_EQ(m_form.List1->item(0)->text(), QStringLiteral("No conflicts found"));
    ASSERT_EQ(m_prompter.shown.size(), 1);
    EXPECT_TRUE(m_prompter.shown[0].startsWith(QStringLiteral("The list of reference files could not be read")));
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/OVVERIFY.TXT")));
    // The arrow must be in place after the failing path too, whatever cursor was shown during the
    // run.
    EXPECT_EQ(m_form.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
