// The Change Database Password dialog: the checks shown while typing, the
// shipped password taken as known, a wrong current password caught before
// any window is closed, and a successful change end to end.

#include "app/Startup.h"
#include "app/dlgChangePassword.h"
#include "app/frmMain.h"
#include "data/DatabasePassword.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ov::CheckNewPassword;

// Each row goes through one CheckNewPassword call, and all six hints plus the overall verdict are
// compared. The verdict isn't simply all hints combined: the all-lowercase row has mixed false and
// is still acceptable, so mixed kinds are advice and not a condition.
TEST(CheckNewPassword, HintsFollowTheEntries)
{
    struct Case {
        const char* what;
        QString oldValue, newValue, confirmation;
        // The rows fill these flags by position, so a new or moved flag has to be matched in the
        // same place in each row.
        bool longEnough, mixed, notOld, notShipped, usable, matches, acceptable;
    };
    // Every refused row but the last breaks exactly one required hint, which shows that hint alone
    // is enough to refuse. "Ab1!" has four characters of several kinds, so only longEnough fails.
    // In the empty row notTheOld, usable and matches are false as well, although "" differs from
    // the old password and equals its confirmation: an empty entry earns no tick there.
    const Case cases[] = {
        {"a good one", "vomqa51k", "Paper-Trail-77", "Paper-Trail-77", true, true, true, true, true, true, true},
        {"one kind, long: fine but not mixed", "vomqa51k", "correcthorsebattery", "correcthorsebattery", true, false,
         true, true, true, true, true},
        {"too short", "vomqa51k", "Ab1!", "Ab1!", false, true, true, true, true, true, false},
        {"the old one", "Old-Secret-1", "Old-Secret-1", "Old-Secret-1", true, true, false, true, true, true, false},
        {"the shipped one", "Old-Secret-1", "vomqa51k", "vomqa51k", true, false, true, false, true, true, false},
        {"a ';' in it", "vomqa51k", "Paper;Trail77", "Paper;Trail77", true, true, true, true, false, true, false},
        {"a tab in it", "vomqa51k", "Paper\tTrail77", "Paper\tTrail77", true, true, true, true, false, true, false},
        {"typed differently twice", "vomqa51k", "Paper-Trail-77", "Paper-Trail-78", true, true, true, true, true, false,
         false},
        {"nothing yet", "vomqa51k", "", "", false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        // The expectations below are shared by all rows, so the trace is what names the failing
        // one.
        SCOPED_TRACE(c.what);
        const ov::PasswordHints h = CheckNewPassword(c.oldValue, c.newValue, c.confirmation);
        EXPECT_EQ(h.longEnough, c.longEnough);
        EXPECT_EQ(h.mixedKinds, c.mixed);
        EXPECT_EQ(h.notTheOld, c.notOld);
        EXPECT_EQ(h.notTheShipped, c.notShipped);
        EXPECT_EQ(h.usable, c.usable);
        EXPECT_EQ(h.matches, c.matches);
        EXPECT_EQ(h.acceptable(), c.acceptable);
    }
}

// Fixture with a real database file on disk, a secret store in memory and a main window holding
// one child window. The current database, its path and the installed store are global to the
// program, so TearDown has to undo all three. SetUp leaves the file closed; a test that needs it
// calls openAsCurrent before it builds the dialog.
class ChangePasswordDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ov::installSecretStore(&secrets);
        ASSERT_EQ(ov::MakeEmptyDatabase(data.path()), 0);
        file = data.filePath(QStringLiteral("empty.ovd"));
        // A child window of the main window stands for the windows that
        // hold record sets on the database.
        mainWin = std::make_unique<ov::frmMain>();
        auto* sub = mainWin->mdiArea()->addSubWindow(new QWidget);
        // Closing deletes the sub-window, which sets the QPointer in child to null.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        mainWin->show();
        sub->show();
        child = sub;
        // Without this check, a later EXPECT_FALSE(childOpen()) could pass although no window had
        // ever been shown.
        ASSERT_TRUE(childOpen());
    }
    void TearDown() override
    {
        // A test may never have opened a database, and TearDown also runs after a failed SetUp, so
        // the handle can be null here.
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        ov::CurrentDatabasePath().clear();
        mainWin.reset();
        dao::Workspaces(0)->Close();
        // The global store pointer refers to a member of this fixture and must not outlive it.
        ov::installSecretStore(nullptr);
    }
    // Sets both the handle and the path, which together stand for the open database. The file is
    // opened shared and writable, so opensWith can open it a second time meanwhile.
    void openAsCurrent(const QString& password)
    {
        ov::currentDatabase() =
            dao::Workspaces(0)->OpenDatabase(file, false, false, QStringLiteral(";pwd=") + password);
        ov::CurrentDatabasePath() = file;
        ASSERT_TRUE(ov::currentDatabase());
    }
    bool opensWith(const QString& password)
    {
        auto db = dao::Workspaces(0)->OpenDatabase(file, false, true, QStringLiteral(";pwd=") + password);
        // A refused password is an expected outcome here, so its error must not stay behind for
        // later code to find.
        dao::Err().Clear();
        if (db)
            db->Close();
        return bool(db);
    }

    ov::MemorySecretStore secrets;
    ovtest::TestProgramDir dir;
    QTemporaryDir data;
    QString file;
    std::unique_ptr<ov::frmMain> mainWin;
    QPointer<QMdiSubWindow> child;
    // The null test covers a deleted window, the visibility test one that is merely hidden.
    bool childOpen() const { return child && child->isVisible(); }
};

// The file made by SetUp still has the shipped password, so the field for the current one is
// disabled and OK depends on the two new entries alone.
TEST_F(ChangePasswordDialogTest, AFileOnTheShippedPasswordChangesWithoutTypingIt)
{
    openAsCurrent(QStringLiteral("vomqa51k"));
    ovtest::ScopedPrompter p;
    ov::dlgChangePassword dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Database Password"));
    EXPECT_FALSE(dialog.txtOldPassword->isEnabled());
    EXPECT_FALSE(dialog.btnOK->isEnabled());

    QTest::keyClicks(dialog.txtNewPassword, QStringLiteral("Paper-Trail-77"));
    EXPECT_FALSE(dialog.btnOK->isEnabled()); // not confirmed yet
    // The cross U+2717 stands while the confirmation is still empty; the check mark U+2713
    // replaces it once both entries are equal.
    EXPECT_TRUE(dialog.lblMatch->text().contains(QStringLiteral("\u2717")));
    QTest::keyClicks(dialog.txtConfirmPassword, QStringLiteral("Paper-Trail-77"));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_TRUE(dialog.lblMatch->text().contains(QStringLiteral("\u2713")));

    // The message appears while the click is being handled, so its answer has to be scripted
    // first.
    p->expectMessage();
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(p->last().text, QStringLiteral("The password of '%1' was changed.").arg(file));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(childOpen()) << "the windows were closed for the change";
    EXPECT_TRUE(ov::isDatabaseOpen());
    // The change must reach both sides: the password the program holds and the file itself, which
    // opens with the new one and no longer with the shipped one.
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("Paper-Trail-77"));
    EXPECT_TRUE(opensWith(QStringLiteral("Paper-Trail-77")));
    EXPECT_FALSE(opensWith(QStringLiteral("vomqa51k")));
}

TEST_F(ChangePasswordDialogTest, AWrongCurrentPasswordIsRefusedBeforeAnyWindowCloses)
{
    // This changes only what the program holds; the block below re-keys the file to match. Both
    // are needed before the file is opened as current.
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("Old-Secret-1")));
    {
        // The file, re-keyed to the user's password beforehand.
        auto db = dao::Workspaces(0)->OpenDatabase(file, true, false, QStringLiteral(";pwd=vomqa51k"));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->NewPassword(QStringLiteral("vomqa51k"), QStringLiteral("Old-Secret-1")));
        // The file was opened exclusively for the re-keying and must be released before
        // openAsCurrent can share it.
        db->Close();
    }
    openAsCurrent(QStringLiteral("Old-Secret-1"));
    ovtest::ScopedPrompter p;
    ov::dlgChangePassword dialog;
    EXPECT_TRUE(dialog.txtOldPassword->isEnabled());
    QTest::keyClicks(dialog.txtOldPassword, QStringLiteral("Old-Secret-2"));
    QTest::keyClicks(dialog.txtNewPassword, QStringLiteral("Paper-Trail-77"));
    QTest::keyClicks(dialog.txtConfirmPassword, QStringLiteral("Paper-Trail-77"));
    // OK is enabled although "Old-Secret-2" is wrong: the checks while typing don't test the
    // current password against the file, only btnOKClick does.
    ASSERT_TRUE(dialog.btnOK->isEnabled());

    p->expectMessage();
    dialog.btnOKClick();
    EXPECT_EQ(p->last().text, QStringLiteral("The current password is not the one that opens '%1'.").arg(file));
    // The refusal must leave everything as it was: window open, dialog not accepted, held password
    // and file still on "Old-Secret-1".
    EXPECT_TRUE(childOpen());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ov::DatabasePassword(), QStringLiteral("Old-Secret-1"));
    EXPECT_TRUE(opensWith(QStringLiteral("Old-Secret-1")));

    // The new one may not be the one typed as current either.
    dialog.txtOldPassword->setText(QStringLiteral("Paper-Trail-77"));
    // The password really in force is still "Old-Secret-1", so OK goes off because the new entry
    // is compared with the text in the field, and setText is enough to repeat the check.
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

// SetUp creates a file but doesn't open it, so no current database exists when the dialog is asked
// for.
TEST_F(ChangePasswordDialogTest, WithoutADatabaseOnlyAMessageIsShown)
{
    ovtest::ScopedPrompter p;
    p->expectMessage();
    ov::ShowChangePasswordDialog(nullptr);
    EXPECT_EQ(p->last().text, QStringLiteral("No database is open."));
}

} // namespace
