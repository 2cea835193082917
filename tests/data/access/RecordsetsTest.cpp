/*
 * Checks the functions that open recordsets, both when they succeed and when they fail. A failed
 * snapshot or dynaset asks the user whether to try again, and a scripted prompter supplies the
 * answers; a failed stored query shows a message and asks nothing. The tests also tell apart the
 * two ways of giving up, which the fixture records separately: an exit code for the snapshot, a
 * shutdown for the dynaset and the stored query. One test wraps the prompter to change the
 * database while the question is open.
 */
#include "support/FilingFixture.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "common/Log.h"
#include "common/Messages.h"

#include <functional>

namespace {

using ov::PromptAnswer;
using ovtest::FilingTest;

// Runs an action before each message box, then answers as the scripted one.
class ActingPrompter : public ov::Prompter {
public:
    // Takes the place of the installed prompter for its own lifetime. The inner prompter is held
    // by reference and put back by the destructor, so it has to outlive this object.
    ActingPrompter(ov::Prompter& inner, std::function<void()> act) : m_inner(inner), m_act(std::move(act))
    {
        ov::installPrompter(this);
    }
    ~ActingPrompter() override { ov::installPrompter(&m_inner); }
    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        // The action runs before the answer is returned, so its effect is in place when the caller
        // acts on that answer.
        m_act();
        return m_inner.message(p);
    }
    QString fileName(const ov::FilePrompt& p) override { return m_inner.fileName(p); }
    QString directory(const QString& t, const QString& s) override { return m_inner.directory(t, s); }
    bool warnOnce(const ov::WarnOncePrompt& p) override { return m_inner.warnOnce(p); }
    QVariant date(const QVariant& d) override { return m_inner.date(d); }

private:
    ov::Prompter& m_inner;
    std::function<void()> m_act;
};

class RecordsetsTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        ASSERT_TRUE(openAsCurrent(makeFilingFile()));
    }
    QString readQuestion() const { return ov::ConvertEscapes(ov::LoadText(10027)); }
};

TEST_F(RecordsetsTest, OpenersGiveTheKindAskedFor)
{
    auto snap = ov::OpenSnapshot(QStringLiteral("SELECT * FROM Locations"));
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->Type(), dao::dbOpenSnapshot);
    EXPECT_EQ(snap->value(QStringLiteral("LocID")).toInt(), -50);

    auto dyn = ov::OpenDynaset(QStringLiteral("SELECT * FROM Locations"));
    ASSERT_TRUE(dyn);
    EXPECT_EQ(dyn->Type(), dao::dbOpenDynaset);
    // False means optimistic locking: a row is not locked while it is edited, and a clash shows up
    // at Update.
    EXPECT_FALSE(dyn->LockEdits());
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(RecordsetsTest, FailedSnapshotAsksUntilTheUserGivesUpThenEndsAtOnce)
{
    // Yes causes a second try, which fails too, and No ends the loop. That makes two questions for
    // two failed opens.
    prompts->expectMessage(PromptAnswer::Yes);
    prompts->expectMessage(PromptAnswer::No);
    auto rs = ov::OpenSnapshot(QStringLiteral("SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(rs);
    ASSERT_EQ(prompts->count(), 2);
    for (const ovtest::PromptRecord& p : prompts->prompts()) {
        EXPECT_EQ(p.buttons, ov::PromptButtons::YesNo);
        EXPECT_TRUE(
            p.text.startsWith(QStringLiteral("The following error occurred while trying to update the database:\n")))
            << qPrintable(p.text);
        EXPECT_TRUE(p.text.contains(QStringLiteral("Click YES to try again, click NO to shut down The Orvane.")));
        EXPECT_FALSE(p.text.contains(QStringLiteral("<%>")));
    }
    // The snapshot gives up by exit code without the orderly shutdown; the dynaset test below
    // expects the reverse.
    EXPECT_EQ(exitCodes, QList<int>{ov::kExitDatabaseUnreadable});
    EXPECT_EQ(shutDowns, 0);
}

TEST_F(RecordsetsTest, FailedDynasetGivesUpThroughShutDown)
{
    prompts->expectMessage(PromptAnswer::No);
    EXPECT_FALSE(ov::OpenDynaset(QStringLiteral("SELECT * FROM NoSuchTable")));
    EXPECT_EQ(shutDowns, 1);
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(RecordsetsTest, YesReadsAgainAndGetsTheSetOnceTheCauseIsGone)
{
    // The table appears while the question is shown.
    bool made = false;
    ActingPrompter acting(prompts.get(), [&made] {
        // The flag keeps a repeated question from making the table a second time.
        if (!made)
            makeTable(*ov::currentDatabase(), QStringLiteral("Later"), {QStringLiteral("A")});
        made = true;
    });
    // The first open fails, the table is made during the question, and Yes leads to an open that
    // succeeds, hence a single prompt.
    prompts->expectMessage(PromptAnswer::Yes);
    auto rs = ov::OpenSnapshot(QStringLiteral("SELECT * FROM Later"));
    EXPECT_TRUE(rs);
    EXPECT_EQ(prompts->count(), 1);
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(RecordsetsTest, QueryDefTakesTrimmedParametersInOrder)
{
    // The location is stored as Trash, so the row is found only if the blanks round the parameter
    // are removed.
    auto rs = ov::OpenQueryDef(QStringLiteral("Q_GetLocationID"), dao::dbOpenSnapshot, {QStringLiteral("  Trash  ")});
    ASSERT_TRUE(rs);
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->value(QStringLiteral("LocID")).toInt(), -50);
}

TEST_F(RecordsetsTest, FailedQueryDefIsLoggedShownAndShutsDown)
{
    prompts->expectMessage();
    // The message shows the parameters as they were given: the blanks round one remain, and the
    // number 2 is written as text.
    auto rs = ov::OpenQueryDef(QStringLiteral("Q_Missing"), dao::dbOpenSnapshot, {QStringLiteral(" one "), 2});
    EXPECT_FALSE(rs);
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_TRUE(
        prompts->last().text.contains(QStringLiteral("Unable to open Query: Q_Missing with parameters   one  2")))
        << qPrintable(prompts->last().text);
    // 3265 is the DAO error for an item not found in a collection, here the missing query.
    EXPECT_TRUE(logText().contains(QStringLiteral("3265: "))) << qPrintable(logText());
    EXPECT_EQ(shutDowns, 1);
}

} // namespace
