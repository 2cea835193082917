// The scripted Prompter catches prompts nobody expected and answers left over.

#include "common/Messages.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ov;

TEST(ScriptedPrompter, AnUnexpectedPromptFailsTheTest)
{
    ovtest::ScopedPrompter p;
    // EXPECT_NONFATAL_FAILURE passes only if its statement adds exactly one non-fatal failure
    // containing this text. The box's title appears in the brackets, its text after them.
    EXPECT_NONFATAL_FAILURE(ShowMessage(QStringLiteral("Surprise")), "unexpected message box: [Orvane] Surprise");
    p->expectFile(QStringLiteral("/x"));
    // The inner EXPECT_EQ has to hold: a second failure from it would break the count of one. So a
    // mismatched prompt must still answer No.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(AskYesNo(QStringLiteral("Sure?")), PromptAnswer::No),
                            "expected a file dialog but got a message box");
    // An answer still queued at destruction is a failure of its own, as the next test shows, so
    // the script is emptied first.
    p->clear();
}

TEST(ScriptedPrompter, LeftOverAnswersFailTheTest)
{
    // The inner block makes the destructor run inside the macro, where its failure can be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ovtest::ScriptedPrompter p;
            p.expectWarnOnce(true);
        },
        "1 queued answer(s) were never asked for; the first for a warn-once dialog");
}

TEST(ScriptedPrompter, RecordsInOrderAndCanAnswerEveryBox)
{
    ovtest::ScopedPrompter p;
    p->expectDate(QDate(2026, 1, 2));
    EXPECT_EQ(prompter().date(QDate(2025, 5, 5)).toDate(), QDate(2026, 1, 2));
    p->answerAllMessages(PromptAnswer::Yes);
    EXPECT_EQ(AskYesNo(QStringLiteral("One?")), PromptAnswer::Yes);
    EXPECT_EQ(AskYesNo(QStringLiteral("Two?")), PromptAnswer::Yes);
    EXPECT_EQ(p->count(ovtest::PromptKind::Message), 2);
    EXPECT_EQ(p->prompts()[0].initialDate.toDate(), QDate(2025, 5, 5));
    // The date prompt has no text but still takes a place, which keeps texts() in step with
    // prompts().
    EXPECT_EQ(p->texts(), QStringList({QString(), QStringLiteral("One?"), QStringLiteral("Two?")}));
}

TEST(ScriptedPrompter, TheScopeRestoresThePrompterBefore)
{
    EXPECT_FALSE(hasPrompter());
    {
        ovtest::ScopedPrompter outer;
        {
            ovtest::ScopedPrompter inner;
            EXPECT_EQ(&prompter(), &inner.get());
        }
        EXPECT_EQ(&prompter(), &outer.get());
    }
    EXPECT_FALSE(hasPrompter());
}
