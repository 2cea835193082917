// The retry prompt of record saves, and the engine's errors in boxes.

#include "engine/Dao.h"
#include "data/EngineMessages.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ov;

namespace {

// A record set whose Update fails a given number of times.
struct FlakyRecordset {
    // An edit is pending from the start, because UpdateWithRetryOn returns true without calling
    // Update when the mode is dbEditNone.
    int editMode = dao::dbEditInProgress;
    int failuresLeft = 0;
    int attempts = 0;
    int EditMode() const { return editMode; }
    // A failing call leaves editMode as it was and a succeeding one sets dbEditNone, so a test can
    // tell from the mode whether the edit was stored.
    bool Update()
    {
        ++attempts;
        // Each retry must start without the error of the attempt before.
        EXPECT_FALSE(dao::Err().pending()) << "attempt " << attempts;
        if (failuresLeft > 0) {
            --failuresLeft;
            // The error stays pending after the return, so the check above fails on the next
            // attempt unless the caller has cleared it in between.
            dao::Err().Raise(3197, QStringLiteral("Data has changed; operation stopped."));
            return false;
        }
        editMode = dao::dbEditNone;
        return true;
    }
};

class EngineMessagesTest : public ::testing::Test {
protected:
    // The engine keeps its errors outside the fixture, so one left by an earlier test would carry
    // over and, for example, trip the pending check in FlakyRecordset.
    void SetUp() override
    {
        dao::Err().Clear();
        dao::Errors().Clear();
    }
    void TearDown() override
    {
        dao::Err().Clear();
        dao::Errors().Clear();
    }

    // Items(ID Long, Name Text(20)) with one row, open.
    std::shared_ptr<dao::Database> makeDatabase()
    {
        dao::Workspace* ws = dao::Workspaces(0);
        auto db = ws->CreateDatabase(dir.filePath(QStringLiteral("t.ovd")));
        EXPECT_TRUE(db) << dao::Err().Description.toStdString();
        // ASSERT macros need a void function, so a failed creation is reported by the EXPECT above
        // and ends here with a null pointer; callers must test the result.
        if (!db)
            return db;
        auto items = db->CreateTableDef(QStringLiteral("Items"));
        items->Fields().Append(items->CreateField(QStringLiteral("ID"), dao::dbLong));
        items->Fields().Append(items->CreateField(QStringLiteral("Name"), dao::dbText, 20));
        EXPECT_TRUE(db->TableDefs().Append(items)) << dao::Err().Description.toStdString();
        EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (1, 'one')")));
        return db;
    }

    QTemporaryDir dir;
    ovtest::ScopedPrompter p;
};

} // namespace

TEST_F(EngineMessagesTest, FailsTwiceThenSucceedsWhenTheUserSaysYesTwice)
{
    FlakyRecordset rs;
    // Attempts one and two fail with a prompt each and the third succeeds, so two answers go with
    // three attempts.
    rs.failuresLeft = 2;
    p->expectMessage(PromptAnswer::Yes);
    p->expectMessage(PromptAnswer::Yes);
    EXPECT_TRUE(UpdateWithRetryOn(rs, QStringLiteral("Can't update item")));
    EXPECT_EQ(rs.attempts, 3);
    ASSERT_EQ(p->count(), 2);
    for (const auto& box : p->prompts()) {
        EXPECT_EQ(box.text, QStringLiteral("Update failed: Can't update item Do you want to try again?"));
        EXPECT_EQ(box.buttons, PromptButtons::YesNo);
    }
}

TEST_F(EngineMessagesTest, AnyAnswerButYesGivesUpAndLeavesTheEditPending)
{
    FlakyRecordset rs;
    // Five failures are available, but No after the first one ends the loop, so attempts stays at
    // 1.
    rs.failuresLeft = 5;
    p->expectMessage(PromptAnswer::No);
    EXPECT_FALSE(UpdateWithRetryOn(rs, QString()));
    EXPECT_EQ(rs.attempts, 1);
    EXPECT_EQ(rs.editMode, dao::dbEditInProgress);
    // The empty detail is still placed between its two separators, which leaves two spaces after
    // the colon.
    EXPECT_EQ(p->last().text, QStringLiteral("Update failed:  Do you want to try again?"));

    FlakyRecordset idle;
    idle.editMode = dao::dbEditNone;
    EXPECT_TRUE(UpdateWithRetryOn(idle, QStringLiteral("x")));
    EXPECT_EQ(idle.attempts, 0);
}

TEST_F(EngineMessagesTest, RealRecordSets)
{
    auto db = makeDatabase();
    ASSERT_TRUE(db);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT ID, Name FROM Items"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs) << dao::Err().Description.toStdString();

    EXPECT_TRUE(UpdateWithRetry(*rs, QStringLiteral("nothing pending"))); // no prompt

    ASSERT_TRUE(rs->AddNew());
    rs->setValue(QStringLiteral("ID"), 2);
    rs->setValue(QStringLiteral("Name"), QStringLiteral("two"));
    EXPECT_TRUE(UpdateWithRetry(*rs, QStringLiteral("Can't add item")));
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);

    // Another writer changes the row under an edit: the save fails. Giving
    // up leaves the edit for the caller to cancel; trying again stores it
    // over the other change, as the engine's optimistic locking allows.
    ASSERT_TRUE(rs->MoveFirst());
    // The edit must begin before the Execute below changes the row; otherwise it would start from
    // 'theirs' and there would be no conflict.
    ASSERT_TRUE(rs->Edit());
    rs->setValue(QStringLiteral("Name"), QStringLiteral("mine"));
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Items SET Name = 'theirs' WHERE ID = 1")));
    p->expectMessage(PromptAnswer::No);
    EXPECT_FALSE(UpdateWithRetry(*rs, QStringLiteral("Can't update item")));
    EXPECT_EQ(p->count(), 1);
    EXPECT_NE(rs->EditMode(), dao::dbEditNone);
    EXPECT_TRUE(rs->CancelUpdate());

    // Reads the row again after the cancelled edit, so that the second edit starts from 'theirs'
    // and only the 'again' update conflicts with it.
    ASSERT_TRUE(rs->Requery());
    ASSERT_TRUE(rs->Edit());
    rs->setValue(QStringLiteral("Name"), QStringLiteral("mine"));
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Items SET Name = 'again' WHERE ID = 1")));
    p->expectMessage(PromptAnswer::Yes);
    EXPECT_TRUE(UpdateWithRetry(*rs, QStringLiteral("Can't update item")));
    // The count runs over the whole test: one box from giving up and one from trying again.
    EXPECT_EQ(p->count(), 2);
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    // A separate recordset reads the row back, so the value comes from the database and not from
    // the edit held by rs.
    auto check = db->OpenRecordset(QStringLiteral("SELECT Name FROM Items WHERE ID = 1"), dao::dbOpenSnapshot);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->value(QStringLiteral("Name")).toString(), QStringLiteral("mine"));
    check->Close();
    rs->Close();
    db->Close();
}

TEST_F(EngineMessagesTest, EngineErrorsOneBoxEachOnlyWhenAnErrorIsPending)
{
    ShowEngineErrors(); // nothing pending: no box
    dao::Errors().raise(3343, QStringLiteral("Unrecognized database format 'x.ovd'."));
    p->expectMessage();
    ShowEngineErrors();
    ASSERT_EQ(p->count(), 1);
    EXPECT_EQ(p->last().text, QStringLiteral("Unrecognized database format 'x.ovd'."));
    EXPECT_EQ(p->last().title, QStringLiteral("Orvane"));
}
