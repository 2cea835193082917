// ReplaceFirst / ReplaceAll, and the escapes.

#include "common/Messages.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(TextRoutines, ReplaceFirstTellsWhetherItReplaced)
{
    QString t = QStringLiteral("a-b-c");
    EXPECT_EQ(ReplaceFirst(t, QStringLiteral("-"), QStringLiteral("+")), 1);
    EXPECT_EQ(t, QStringLiteral("a+b-c"));
    EXPECT_EQ(ReplaceFirst(t, QStringLiteral("x"), QStringLiteral("+")), 0);
    EXPECT_EQ(ReplaceFirst(t, QString(), QStringLiteral("+")), 0);
    EXPECT_EQ(t, QStringLiteral("a+b-c"));
}

TEST(TextRoutines, ReplaceAllGoesOnJustAfterTheStartOfTheLastReplacement)
{
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* expected;
        int count;
    };
    const Case cases[] = {
        {"a,b,c", ",", ";", "a;b;c", 2},
        {"none", "x", "y", "none", 0},
        // The replacement and the text after it form a new match: replaced too.
        {"xabb", "ab", "ba", "xbba", 2},
        {"x    y", "  ", " ", "x  y", 2},
        // A match wholly inside a replacement is left alone, so this ends.
        {"it's Bob's", "'", "''", "it''s Bob''s", 2},
        {"aaa", "a", "ba", "bababa", 3},
        {"abc", "", "z", "abc", 0},
    };
    for (const Case& c : cases) {
        QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(ReplaceAll(t, QString::fromUtf8(c.find), QString::fromUtf8(c.replacement)), c.count) << c.text;
        EXPECT_EQ(t, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(TextRoutines, EscapesAreTheTwoCharacterSequencesOnly)
{
    EXPECT_EQ(ConvertEscapes(QStringLiteral("a\\nb\\tc\\\\x\\")), QStringLiteral("a\nb\tc\\\\x\\"));
    // Arguments are put in after the escapes: a path keeps its backslashes.
    EXPECT_EQ(FormatMessageText(QStringLiteral("Path: <%>\\n"), {QStringLiteral("C:\\temp\\new")}, true),
              QStringLiteral("Path: C:\\temp\\new\n"));
}
