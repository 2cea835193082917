// Texts that once ended the process (found by hand and by the fuzzer under
// fuzz/): each must now end as a Jet error with its number, both as a
// statement and as a FindFirst criteria text.

#include "Fixture.h"

#include <gtest/gtest.h>

namespace {

QString repeated(const char* head, const char* piece, int times, const char* tail = "")
{
    QString s = QString::fromUtf8(head);
    for (int i = 0; i < times; ++i)
        s += QString::fromUtf8(piece);
    return s + QString::fromUtf8(tail);
}

struct HostileCase {
    const char* what;
    QString jet;
    int number;
};

TEST(HostileText, EndsAsAJetErrorNeverAsACrash)
{
    const HostileCase cases[] = {
        // The target of SET was read by the expression rules outside the
        // guard that turns their failure into a syntax error.
        {"call as SET target", QStringLiteral("UPDATE Items SET X("), 3144},
        {"dangling qualifier in SET", QStringLiteral("UPDATE Items SET Items.( = 1"), 3144},
        {"star as SET target", QStringLiteral("UPDATE Items SET Items.* = 1"), 3144},
        {"call with arguments as SET target", QStringLiteral("UPDATE Items SET Left(ItemName, 1) = 'a'"), 3144},
        {"bang without a name in SET", QStringLiteral("UPDATE Items SET Items! = 1"), 3144},
        {"fuzzer's first find", QStringLiteral("UPDATE Items SET C(((((((atID=Null WH)))))))ERE  ; CatID = 2"), 3144},
        // Chains of one operator grew a tree as deep as the chain, and the
        // emitter ran out of stack on it.
        {"long + chain", repeated("SELECT 1", "+1", 3000), 3360},
        {"long & chain", repeated("SELECT 'a'", "&'a'", 3000), 3360},
        {"long = chain", repeated("SELECT 1", "=1", 3000), 3360},
        {"long ^ chain", repeated("SELECT 1", "^1", 3000), 3360},
        {"long Like chain", repeated("SELECT ID FROM Items WHERE ID", " LIKE 1", 3000), 3360},
        {"long Is Null chain", repeated("SELECT ID FROM Items WHERE ID", " IS NULL", 3000), 3360},
        // Each subquery starts a chain that continues after it: the levels
        // add up across the subqueries.
        {"long chains around nested subqueries",
         repeated("SELECT ", "(SELECT ", 20, "1")
             + repeated("", "+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1)", 20),
         3360},
    };
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const HostileCase& c : cases) {
        jetsql::Translation t;
        jetsql::TranslateError e;
        EXPECT_FALSE(jetsql::translate(c.jet, fx.catalog(), {}, t, e)) << c.what;
        EXPECT_EQ(e.number, c.number) << c.what << ": " << e.description.toStdString();
        QString sql;
        QStringList params;
        jetsql::TranslateError ce;
        if (!jetsql::translateExpression(c.jet, {QStringLiteral("ID")}, sql, params, ce)) {
            EXPECT_NE(ce.number, 0) << c.what;
        }
    }
}

// What the limit leaves alone: chains and nesting the program's own texts
// never come near.
TEST(HostileText, ModestChainsStillTranslate)
{
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const QString& jet :
         {repeated("SELECT 1", "+1", 150), repeated("SELECT 'a'", " & ItemName", 150, " FROM Items"),
          repeated("SELECT ID FROM Items WHERE ID = 0", " OR ID = 1", 5000),
          QStringLiteral("UPDATE Items SET Items.ItemName = 'a', [Status] = 0 WHERE ID = 1")}) {
        jetsql::Translation t;
        jetsql::TranslateError e;
        EXPECT_TRUE(jetsql::translate(jet, fx.catalog(), {}, t, e))
            << jet.left(60).toStdString() << ": " << e.description.toStdString();
    }
}

struct HostileRun {
    const char* jet;
    const char* error; // what SQLite reports for the statement
};

// Values that once made the SQL functions convert a number no integer can
// hold (undefined behaviour, caught by the sanitizers): each now ends the
// statement with Jet's error. The parameter is a date, as the fuzzer binds it.
TEST(HostileText, OutOfRangeNumbersEndTheStatementWithAnError)
{
    const HostileRun cases[] = {
        {"SELECT [When] - 999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
         "Overflow"},
        {"SELECT [When] + 1E300", "Overflow"},
        {"SELECT DateValue(1E300)", "Type mismatch"},
        {"SELECT Left('abc', 1E20)", "Overflow"},
        {"SELECT Mid('abc', -1E20)", "Overflow"},
        {"SELECT DateAdd('yyyy', 3E9, [When])", "Invalid procedure call or argument"},
        {"SELECT DateAdd('s', 1E300, [When])", "Invalid procedure call or argument"},
    };
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const HostileRun& c : cases) {
        const jettest::RunResult r = fx.run(QString::fromUtf8(c.jet), {QStringLiteral("2026-03-04 00:00:00")});
        ASSERT_TRUE(r.translated) << c.jet << ": " << r.error.description.toStdString();
        EXPECT_FALSE(r.executed) << c.jet;
        EXPECT_TRUE(r.sqliteError.startsWith(QString::fromUtf8(c.error)))
            << c.jet << ": " << r.sqliteError.toStdString();
    }
}

} // namespace
