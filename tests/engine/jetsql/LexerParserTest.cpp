// Tokens, statement forms, and the error numbers of malformed statements.

#include "Fixture.h"

#include "engine/jetsql/Lexer.h"

#include <gtest/gtest.h>

namespace {

using jetsql::Tok;

// Pairs a source text with the type and decoded text of each token expected from it. Decoded means
// the delimiters are gone and doubled quotes are collapsed, so 'it''s' is listed as it's and [Item
// Name] as Item Name.
struct TokenCase {
    const char* text;
    std::vector<std::pair<Tok, const char*>> tokens; // End not listed
};

// Covers the places where splitting is ambiguous: two-character operators must win over their
// first character, .5 is a number while the dot in t.[c d] is a token, and Left$ keeps its dollar
// sign. A string, bracket or date left open gives one Bad token that holds its opening mark and
// the rest of the text, so the case "'open" expects the quote to be kept.
TEST(Lexer, SplitsJetTokens)
{
    const TokenCase cases[] = {
        {"[Item Name]", {{Tok::Bracket, "Item Name"}}},
        {"'it''s'", {{Tok::String, "it's"}}},
        {"\"say \"\"hi\"\"\"", {{Tok::String, "say \"hi\""}}},
        {"'a \"b\"'", {{Tok::String, "a \"b\""}}},
        {"#1/2/26#", {{Tok::Date, "1/2/26"}}},
        {"a<>b", {{Tok::Word, "a"}, {Tok::Op, "<>"}, {Tok::Word, "b"}}},
        {"a<=b>=c", {{Tok::Word, "a"}, {Tok::Op, "<="}, {Tok::Word, "b"}, {Tok::Op, ">="}, {Tok::Word, "c"}}},
        {"x&y+1", {{Tok::Word, "x"}, {Tok::Op, "&"}, {Tok::Word, "y"}, {Tok::Op, "+"}, {Tok::Number, "1"}}},
        {"1.5e3 .5 7", {{Tok::Number, "1.5e3"}, {Tok::Number, ".5"}, {Tok::Number, "7"}}},
        {"t.[c d]", {{Tok::Word, "t"}, {Tok::Dot, "."}, {Tok::Bracket, "c d"}}},
        {"Left$(a,1);",
         {{Tok::Word, "Left$"},
          {Tok::LParen, "("},
          {Tok::Word, "a"},
          {Tok::Comma, ","},
          {Tok::Number, "1"},
          {Tok::RParen, ")"},
          {Tok::Semicolon, ";"}}},
        {"'open", {{Tok::Bad, "'open"}}},
        {"[open", {{Tok::Bad, "[open"}}},
        {"#1/2", {{Tok::Bad, "#1/2"}}},
    };
    for (const TokenCase& c : cases) {
        const auto toks = jetsql::tokenize(QString::fromUtf8(c.text));
        std::vector<std::pair<Tok, QString>> got;
        for (const auto& t : toks) {
            // Dropping End here lets the size check below count just the listed tokens; a<>b has
            // to leave three.
            if (t.type != Tok::End)
                got.emplace_back(t.type, t.text);
        }
        // Must stop the test on a mismatch: the loop below uses one index for both lists and would
        // read past the end of the shorter one.
        ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.tokens[i].first) << c.text << " token " << i;
            // Converting to std::string makes this a comparison of contents as UTF-8, not of
            // pointers.
            EXPECT_EQ(got[i].second.toStdString(), c.tokens[i].second) << c.text << " token " << i;
        }
    }
}

// A statement with the count it must produce on a freshly built fixture. The counts depend on the
// fixture's rows, so a change there means going through these tables again.
struct FormCase {
    const char* jet;
    int rows; // rows returned, or rows changed for action statements
};

// Statement forms the program and its reports write, run on the fixture.
TEST(Parser, AcceptsJetStatementForms)
{
    // Items holds nine rows, three of them with Status 0, and Locations holds four; most counts
    // follow from that. Not In (1, 2) leaves 9 - 2 = 7, and UNION ALL gives 9 + 4 = 13. The plain
    // UNION over LocID 1 has five item names and four location names but expects 8, because one
    // name occurs twice. In the Not Between case the first And belongs to the range and the second
    // joins the Status condition.
    const FormCase cases[] = {
        {"SELECT DISTINCTROW TOP 2 ItemName FROM Items ORDER BY ID;", 2},
        {"SELECT DISTINCT ItemName FROM Items WHERE Status = 0", 1},
        {"select [ID], [Items].[ItemName] from [Items] where [ID]=1", 1},
        {"SELECT ID FROM Items AS i WHERE i.ID < 3", 2},
        {"SELECT ID FROM Items i WHERE i.ID < 3", 2},
        {"SELECT ID FROM Items WHERE ID In (1, 2, 99)", 2},
        {"SELECT ID FROM Items WHERE ID Not In (1, 2)", 7},
        {"SELECT ID FROM Items WHERE ID Between 2 And 4", 3},
        {"SELECT ID FROM Items WHERE ID Not Between 2 And 4 And Status = 1", 3},
        {"SELECT ID FROM Items WHERE ItemName Not Like '(open)'", 6},
        {"SELECT ID FROM Items WHERE Keywords Is Not Null", 6},
        {"SELECT ID FROM Items WHERE Not (Status = 0)", 6},
        {"SELECT ID FROM Items WHERE Left(ItemName, 3) = 'Car'", 2},
        {"SELECT Items.ID FROM Items LEFT OUTER JOIN Categories ON Items.CatID = Categories.CatID", 9},
        {"SELECT Items.ID FROM Categories RIGHT JOIN Items ON Items.CatID = Categories.CatID", 9},
        {"SELECT Items.ID FROM Items, Locations WHERE Items.LocID = Locations.LocID AND LocName = 'Drawer'", 3},
        {"SELECT q.ID FROM (SELECT ID, Status FROM Items WHERE LocID = 1) AS q WHERE q.Status = 0", 2},
        {"SELECT ID FROM Items WHERE LocID IN (SELECT LocID FROM Locations WHERE Viewable = True)", 8},
        {"SELECT ID FROM Items WHERE Exists (SELECT * FROM Transfers WHERE OldItemRecID = Items.ID)", 2},
        {"SELECT ID, (SELECT LocName FROM Locations WHERE Locations.LocID = Items.LocID) AS L FROM Items", 9},
        {"SELECT LocID, Count(*) AS N FROM Items GROUP BY LocID HAVING Count(*) > 2", 2},
        {"SELECT ItemName FROM Items WHERE LocID = 1 UNION SELECT LocName FROM Locations ORDER BY ItemName", 8},
        {"SELECT ItemName FROM Items UNION ALL SELECT LocName FROM Locations", 13},
        {"SELECT 1 + 1 AS Two", 1},
        {"SELECT ID\r\nFROM Items\r\nWHERE ID = 1;\r\n", 1},
        {"PARAMETERS [Which Loc] Long; SELECT ID FROM Items WHERE LocID = [Which Loc]", 3},
        {"DELETE * FROM Items WHERE Status = 0", 3},
        {"DELETE Items.* FROM Items WHERE Status = 0", 3},
        {"DELETE FROM Items WHERE Status = 0;", 3},
        {"DELETE Items.* FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID WHERE LocName = 'Drawer'", 3},
        {"INSERT INTO Categories (CatID, CatName) VALUES (9, 'Hobbies')", 1},
        {"INSERT INTO Categories VALUES (9, 'Hobbies', Null, True);", 1},
        {"INSERT INTO EmptiedTrash (ID, ItemName) SELECT ID, ItemName FROM Items WHERE Status = 0", 3},
        {"INSERT INTO Categories ( CatID, CatName ) ( SELECT 8, 'Copy' )", 1},
        {"UPDATE Items SET ItemName = '(open)', Status = 0 WHERE ID = 1", 1},
        {"UPDATE Items AS i SET i.Status = 0 WHERE i.ID = 1", 1},
        {"UPDATE Items INNER JOIN Locations ON Items.LocID = Locations.LocID SET Items.IsTagged = True WHERE "
         "Locations.LocName = 'Cabinet'",
         5},
    };
    for (const FormCase& c : cases) {
        // Each case gets its own fixture because many of them change rows. The three plain deletes
        // of Status 0 each expect 3, and on a shared database the second would find none left.
        jettest::FixtureDb fx;
        ASSERT_TRUE(fx.build());
        // One statement declares a parameter and needs a value for it; 2 is the LocID whose three
        // items it expects. It is recognised by its text, so another case with parameters would
        // need its own values here.
        const QVariantList params =
            QString::fromUtf8(c.jet).contains(QLatin1String("Which Loc")) ? QVariantList{2} : QVariantList{};
        const jettest::RunResult r = fx.run(QString::fromUtf8(c.jet), params);
        // Translation and execution are asserted apart, so a failure shows whether the translator
        // refused the text or SQLite refused the SQL made from it.
        ASSERT_TRUE(r.translated) << c.jet << ": " << r.error.number << " " << r.error.description.toStdString();
        ASSERT_TRUE(r.executed) << c.jet << ": " << r.sqliteError.toStdString();
        // The statement kind decides which count applies. An INSERT fed by a SELECT is not of kind
        // Select, so it is measured by the rows it changed.
        const int got = r.translation.kind == jetsql::StatementKind::Select ? int(r.rows.size()) : r.changed;
        EXPECT_EQ(got, c.rows) << c.jet << "\n" << r.translation.sql.toStdString();
    }
}

// The SET expression reads a column of the joined table, so the new value depends on which
// Locations row each item was paired with, and the WHERE condition tests that other table as well.
TEST(Parser, UpdateOverAJoinChangesOnlyTheTargetRows)
{
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const auto r = fx.run(QStringLiteral("UPDATE Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                         "SET Items.ItemName = Locations.LocName & '-' & Items.TextItemID "
                                         "WHERE Locations.LocName = 'Drawer'"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    EXPECT_EQ(r.changed, 3);
    // Item 7 lies in Drawer and has TextItemID 2, so 'Drawer' & '-' & 2 gives Drawer-2.
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT ItemName FROM Items WHERE ID = 7")).toString(),
              QStringLiteral("Drawer-2"));
    // Item 1 lies in another location. An update that lost the join condition or the WHERE clause
    // would have overwritten its name too.
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT ItemName FROM Items WHERE ID = 1")).toString(),
              QStringLiteral("Tax return 2025"));
}

// A malformed statement with the error its translation must end in. Nothing is executed for these
// cases.
struct ErrorCase {
    const char* jet;
    int number;
    const char* description; // nullptr: not checked
};

// The number tells which clause the translator was reading when it gave up: 3131 for FROM, 3138
// for ORDER BY, 3144 for UPDATE, 3075 for an expression. The description quotes the whole
// expression, from after WHERE for instance, while a bad date quotes just the literal.
TEST(Parser, ReportsJetErrorNumbers)
{
    // Some of these parse well and fail on names: a table listed twice without an alias is a FROM
    // error, 3131, and CatID, which both Items and Categories have, is ambiguous, 3079.
    const ErrorCase cases[] = {
        {"SELECT ItemName Status FROM Items", 3075,
         "Syntax error (missing operator) in query expression 'ItemName Status'."},
        {"SELECT ID FROM Items WHERE ID = 1 2", 3075,
         "Syntax error (missing operator) in query expression 'ID = 1 2'."},
        {"SELECT ID FROM Items WHERE (ID = 1", 3075, nullptr},
        {"SELECT ID FROM Items WHERE ID = 'abc", 3075, "Syntax error in string in query expression 'ID = 'abc'."},
        {"SELECT ID FROM Items WHERE ActionDate = #2/30/26#", 3075,
         "Syntax error in date in query expression '#2/30/26#'."},
        {"SELECT ID FROM Items WHERE ID = Left(ItemName)", 3075, nullptr},
        {"SELECT ID FROM Items WHERE ID = Frobnicate(1)", 3085, "Undefined function 'Frobnicate' in expression."},
        {"SELECT ID FROM Items JOIN Locations ON Items.LocID = Locations.LocID", 3131, "Syntax error in FROM clause."},
        {"SELECT ID FROM", 3131, "Syntax error in FROM clause."},
        {"SELECT ID FROM Items INNER JOIN Locations", 3135, "Syntax error in JOIN operation."},
        {"SELECT ID FROM Items, Items", 3131, nullptr},
        {"SELECT ID FROM Items ORDER ItemName", 3138, "Syntax error in ORDER BY clause."},
        {"SELECT ID FROM Items; SELECT 1", 3142, "Characters found after end of SQL statement."},
        {"SELECT FROM Items", 3141, nullptr},
        {"SELECT TOP x ID FROM Items", 3141, nullptr},
        {"CREATE TABLE x (a int)", 3129, nullptr},
        {"", 3129, nullptr},
        {"INSERT Items VALUES (1)", 3134, "Syntax error in INSERT INTO statement."},
        {"INSERT INTO Items (ID, ItemName VALUES (1, 'a')", 3134, nullptr},
        {"INSERT INTO Categories (CatID, CatName) VALUES (1)", 3346, nullptr},
        {"INSERT INTO Categories (CatID, Nope) VALUES (1, 2)", 3127, nullptr},
        {"INSERT INTO Nowhere VALUES (1)", 3078, nullptr},
        {"UPDATE Items ItemName = 'a'", 3144, "Syntax error in UPDATE statement."},
        {"UPDATE Items SET = 1", 3144, nullptr},
        {"DELETE Items", 3128, "Specify the table containing the records you want to delete."},
        {"DELETE Other.* FROM Items", 3128, nullptr},
        {"SELECT * FROM NoSuchTable", 3078, nullptr},
        {"SELECT ID FROM Items, Categories WHERE CatID = 1", 3079, nullptr},
        {"PARAMETERS x; SELECT 1", 3132, "Syntax error in PARAMETER clause."},
    };
    jettest::FixtureDb fx;
    // One fixture serves all the cases, since translating changes no rows. In these tests
    // build(false) is used where no table rows are read.
    ASSERT_TRUE(fx.build(false));
    for (const ErrorCase& c : cases) {
        jetsql::Translation t;
        jetsql::TranslateError e;
        EXPECT_FALSE(jetsql::translate(QString::fromUtf8(c.jet), fx.catalog(), {}, t, e)) << c.jet;
        EXPECT_EQ(e.number, c.number) << c.jet << ": " << e.description.toStdString();
        // The check has to come first: comparing a std::string with a null pointer is undefined.
        if (c.description) {
            EXPECT_EQ(e.description.toStdString(), c.description) << c.jet;
        }
    }
}

// Each parenthesis would be one more level of recursion, so without a limit 5000 of them could
// exhaust the stack and end the whole test run. The refusal has to come back as an ordinary error.
TEST(Parser, DeepNestingIsRefusedNotFatal)
{
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    const QString deep = QStringLiteral("SELECT ") + QString(5000, u'(') + u'1' + QString(5000, u')');
    jetsql::Translation t;
    jetsql::TranslateError e;
    EXPECT_FALSE(jetsql::translate(deep, fx.catalog(), {}, t, e));
    EXPECT_EQ(e.number, 3360);

    // A long flat condition is fine: the parser is linear.
    QString flat = QStringLiteral("SELECT ID FROM Items WHERE ID = 0");
    // Adds 999 terms to the first one. They sit side by side instead of inside each other, so the
    // nesting limit that stopped the text above must not count them as depth.
    for (int i = 1; i < 1000; ++i)
        flat += QStringLiteral(" OR ID = %1").arg(i);
    EXPECT_TRUE(jetsql::translate(flat, fx.catalog(), {}, t, e)) << e.description.toStdString();
}

} // namespace
