// What translated statements mean: Like, "+" and "&", dates, Null tests,
// case-insensitive text, parameters, stored queries, make-table and append
// queries into other files, updatable output columns, criteria, the cache.

#include "Fixture.h"

#include "base/DateText.h"

#include <gtest/gtest.h>

namespace {

using jettest::FixtureDb;
using jettest::valueText;

// "<error>" when the statement fails while it runs.
QString evaluate(FixtureDb& fx, const QString& expr)
{
    // Runs the expression as a statement with one column and no table, so a success yields one row
    // with one cell. Failures come back as marker texts, which lets a table of cases list an
    // expected error in the same column as an expected value.
    const jettest::RunResult r = fx.run(QStringLiteral("SELECT ") + expr + QStringLiteral(" AS V"));
    // A refusal by the translator carries its number, so "<syntax 3075>" can be told from
    // "<error>", which means the SQL was accepted and then failed in SQLite. 'abc' + 1 is of the
    // second sort.
    if (!r.translated)
        return QStringLiteral("<syntax %1>").arg(r.error.number);
    if (!r.executed)
        return QStringLiteral("<error>");
    return r.rows.isEmpty() ? QStringLiteral("<no row>") : valueText(r.rows.front().front());
}

// A value, a Jet pattern and whether they match. The table of these is shared by a direct test of
// the matcher and a test through SQLite, so both have to agree.
struct LikeCase {
    const char* value;
    const char* pattern;
    bool match;
};

// In these patterns * stands for any run, ? for one character, # for one digit and [!...] for a
// character outside the set, while % and _ are plain characters, unlike in SQL's own LIKE. The
// long run of a's with many stars makes a matcher that retries every split take exponential time.
// "papaper" checks that a search failing at its fourth character starts again early enough to find
// the match at the third.
const LikeCase kLikeCases[] = {
    {"Tax return", "tax*", true},
    {"Tax", "T?x", true},
    {"Tax", "T?", false},
    {"A1", "A#", true},
    {"AB", "A#", false},
    {"b", "[a-c]", true},
    {"d", "[!a-c]", true},
    {"b", "[!a-c]", false},
    {"B", "[a-c]", true},
    {"50%", "50%", true},
    {"50x", "50%", false},
    {"a_b", "a_b", true},
    {"axb", "a_b", false},
    {"*", "[*]", true},
    {"x", "[*]", false},
    {"?", "[?]", true},
    {"#", "[#]", true},
    {"\xc3\x84rger", "\xc3\xa4RGER", true},
    {"abc", "*b*", true},
    {"", "*", true},
    {"", "?", false},
    {"abc", "a*c*", true},
    {"abc", "a*d", false},
    {"x[y", "x[y", false},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
    // "*text*", searched for directly in ASCII values.
    {"Paper 90", "*PAPER 9*", true},
    {"paper", "*paper 9*", false},
    {"xpaper 9", "*paper 9*", true},
    {"papaper", "*paper*", true},
    {"pape", "*paper*", false},
    {"p*q", "*[*]*", true},
    {"\xc3\x84rger, paper 9", "*PAPER 9*", true},
};

// Calls the matcher directly, with no database. An unclosed set such as x[y simply does not match
// here, whereas a statement that uses such a pattern fails.
TEST(Like, FollowsJetPatterns)
{
    for (const LikeCase& c : kLikeCases)
        EXPECT_EQ(jetsql::jetLike(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.match)
            << c.value << " Like " << c.pattern;
}

// The same patterns as statements run them, over SQLite's stored text.
TEST(Like, InStatementsAsInTheEngine)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    for (const LikeCase& c : kLikeCases) {
        if (QByteArray(c.pattern) == "x[y")
            continue; // malformed: an error in a statement (below)
        // The texts go between single quotes as they are, which works because no case contains an
        // apostrophe; one that did would have to double it. Passing both to a single arg() fills
        // them in one pass, so the % of a value like 50% is not taken for a place marker.
        const QString expr =
            QStringLiteral("'%1' Like '%2'").arg(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern));
        // The result of a comparison is read as SQLite's 1 or 0, although the literal True
        // translates to -1.
        EXPECT_EQ(evaluate(fx, expr), c.match ? QStringLiteral("1") : QStringLiteral("0")) << expr.toStdString();
    }
}

TEST(Like, InStatementsNullIsNoMatchAndBadPatternsFail)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    // A Null value gives Null, neither a match nor a mismatch, and that holds even for a pattern
    // as wide as *.
    EXPECT_EQ(evaluate(fx, QStringLiteral("Null Like '*'")), QStringLiteral("<null>"));
    EXPECT_EQ(evaluate(fx, QStringLiteral("'100%' Like '*[%]'")), QStringLiteral("1"));
    EXPECT_EQ(evaluate(fx, QStringLiteral("'a' Like '[a'")), QStringLiteral("<error>"));
    // Items without keywords are not found by a keyword pattern.
    const auto r = fx.run(QStringLiteral("SELECT ID FROM Items WHERE Keywords Like '*' OR Keywords Not Like '*'"));
    ASSERT_TRUE(r.executed);
    // Both Like and Not Like are Null for an item without keywords, so their OR is Null as well
    // and WHERE drops the row. Six of the nine items have keywords.
    EXPECT_EQ(r.rows.size(), 6);
}

// An expression and the text that evaluate() must return for it, which may also be one of its
// markers, such as "<error>".
struct ValueCase {
    const char* expr;
    const char* value;
};

// "+" adds as soon as one side is a number and the other can be read as one, joins when both are
// text, and gives Null if either side is Null. "&" joins in every case and treats Null as nothing,
// unless both sides are Null.
TEST(Operators, PlusAndAmpersandWithNull)
{
    const ValueCase cases[] = {
        {"'a' + 'b'", "ab"},
        {"1 + 2", "3"},
        {"'1' + 2", "3"},
        {"2 + '1.5'", "3.5"},
        {"'1' + '2'", "12"},
        {"Null + 1", "<null>"},
        {"'a' + Null", "<null>"},
        {"'abc' + 1", "<error>"},
        {"'a' & Null", "a"},
        {"Null & 'b'", "b"},
        {"Null & Null", "<null>"},
        {"1 & 2", "12"},
        {"1.5 & 'x'", "1.5x"},
        {"#1/2/26# + 1", "2026-01-03 00:00:00"},
        {"#1/2/26# - 1", "2026-01-01 00:00:00"},
        {"#1/3/26# - #1/1/26#", "2"},
        {"7 / 2", "3.5"},
        {"7 \\ 2", "3"},
        {"7 Mod 3", "1"},
        {"2 ^ 10", "1024"},
        {"-(3)", "-3"},
        {"True", "-1"},
        {"False", "0"},
    };
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const ValueCase& c : cases)
        EXPECT_EQ(evaluate(fx, QString::fromUtf8(c.expr)).toStdString(), c.value) << c.expr;
}

// With literals the translator can see the types, but a column's value is known when the statement
// runs, so the choice between adding and joining has to be made for each row.
TEST(Operators, PlusOnColumnsFollowsTheirValues)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    // A number column plus a number adds; a text column plus text joins; a
    // Null column spreads.
    const auto r = fx.run(QStringLiteral("SELECT NumItemID + 1 AS A, ItemName + '!' AS B, CatID + 1 AS C, "
                                         "TextItemID + 10 AS D FROM Items WHERE ID = 4"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    // The checks below index the first row, so an empty result has to stop the test here.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(valueText(r.rows[0][0]), QStringLiteral("5"));
    EXPECT_EQ(valueText(r.rows[0][1]), QStringLiteral("Car title!"));
    EXPECT_EQ(valueText(r.rows[0][2]), QStringLiteral("<null>"));
    // A sum: item 4 has TextItemID 4, and joining it with 10 would have given 410.
    EXPECT_EQ(valueText(r.rows[0][3]), QStringLiteral("14"));
}

// A literal becomes text of fixed width with the year first, so comparing two dates as text orders
// them by time. A missing time becomes midnight, and 10:30 PM becomes 22:30:00.
TEST(DateLiterals, BecomeStoredText)
{
    // Two-digit years are split between 29 and 30: 29 is read as 2029 and 30 as 1930. A day that
    // does not exist, or text that is no date, is refused during translation, which is why those
    // cases expect a syntax marker and not "<error>".
    const ValueCase cases[] = {
        {"#12/21/26#", "2026-12-21 00:00:00"},   {"#1/1/30#", "1930-01-01 00:00:00"},
        {"#1/1/29#", "2029-01-01 00:00:00"},     {"#12/21/2026#", "2026-12-21 00:00:00"},
        {"#2026-12-21#", "2026-12-21 00:00:00"}, {"#12/21/2026 10:30 PM#", "2026-12-21 22:30:00"},
        {"#2/30/26#", "<syntax 3075>"},          {"#yesterday#", "<syntax 3075>"},
    };
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const ValueCase& c : cases)
        EXPECT_EQ(evaluate(fx, QString::fromUtf8(c.expr)).toStdString(), c.value) << c.expr;

    // The fixture above was built with false; this part reads rows of Items and needs one built in
    // full.
    FixtureDb rows;
    ASSERT_TRUE(rows.build());
    // Stored dates compare in order, with both bounds inclusive.
    const auto r = rows.run(QStringLiteral("SELECT ID FROM Items WHERE ActionDate >= #12/1/26# AND "
                                           "ActionDate <= #12/21/2026# ORDER BY ActionDate"));
    ASSERT_TRUE(r.executed);
    // The two forms of year are mixed on purpose: #12/1/26# and #12/21/2026# must turn into texts
    // of the same shape for the range to hold.
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(valueText(r.rows[0][0]), QStringLiteral("1"));
}

// A condition and the number of rows that satisfy it. The table it applies to is fixed by the
// test: Items for the Null tests, Categories for the text comparisons.
struct CountCase {
    const char* where;
    int count;
};

// In plain SQL, CatID = Null is Null for every row and finds nothing. The translator has to turn =
// and <> with a Null literal on either side into tests for Null.
TEST(NullTests, EqualsNullIsTheNullTest)
{
    // Five items have no CatID and four have one. Not (CatID = Null) gives 4, which shows that the
    // inner test yields true or false; a Null there would stay Null under Not and count 0. The
    // other comparisons keep the SQL rule, so CatID < Null matches nothing.
    const CountCase cases[] = {
        {"CatID = Null", 5},       {"CatID <> Null", 4},
        {"Null = CatID", 5},       {"CatID Is Null", 5},
        {"CatID Is Not Null", 4},  {"CatID < Null", 0},
        {"Not (CatID = Null)", 4}, {"ActionDate <> Null And CatID = Null", 1},
    };
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    for (const CountCase& c : cases) {
        const auto r = fx.run(QStringLiteral("SELECT Count(*) AS N FROM Items WHERE ") + QString::fromUtf8(c.where));
        ASSERT_TRUE(r.executed) << c.where << r.sqliteError.toStdString();
        EXPECT_EQ(r.rows[0][0].toInt(), c.count) << c.where;
    }
}

// SQLite's built-in NOCASE folds ASCII letters and no others, so matching ä with Ä needs a
// comparison that folds more.
TEST(TextCompare, IgnoresCaseBeyondAscii)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    // The fixture starts with three categories. These inserts add one in lower case, one in mixed
    // case and a second spelling of ärger that differs from the first by case alone.
    ASSERT_TRUE(fx.run(QStringLiteral("INSERT INTO Categories VALUES (4, 'apple', Null, True)")).executed);
    ASSERT_TRUE(fx.run(QStringLiteral("INSERT INTO Categories VALUES (5, 'Banana', Null, True)")).executed);
    ASSERT_TRUE(fx.run(QString::fromUtf8("INSERT INTO Categories VALUES (6, '\xc3\xa4rger', Null, True)")).executed);

    // SQLite takes a collation from a column operand, but the result of UCase or & is no column
    // and would be compared byte by byte unless the SQL asks otherwise. The cases therefore repeat
    // =, In and Between on such expressions. A condition on constants holds for all six rows or
    // none, hence 6 for 'ABC' = 'abc'.
    const CountCase cases[] = {
        {"CatName = '\xc3\xa4RGER'", 2},
        {"CatName = 'TAXES'", 1},
        {"UCase(CatName) = '\xc3\xa4rger'", 2}, // no column on either side
        {"'ABC' = 'abc'", 6},
        {"CatName > 'b'", 5}, // Banana, Medical, Taxes and both ärger
        {"CatName Between 'A' And 'BANANA'", 2},
        {"CatName In ('apple', 'MEDICAL')", 2},
        {"UCase(CatName) In ('\xc3\xa4rger', 'x')", 2},
        {"LCase(CatName) Between 'A' And 'BANANA'", 2},
        {"CatID In (SELECT CatID FROM Categories AS c WHERE c.CatName & '' = 'TAXES')", 1},
    };
    for (const CountCase& c : cases) {
        const auto r =
            fx.run(QStringLiteral("SELECT Count(*) AS N FROM Categories WHERE ") + QString::fromUtf8(c.where));
        ASSERT_TRUE(r.executed) << c.where << r.sqliteError.toStdString();
        EXPECT_EQ(r.rows[0][0].toInt(), c.count) << c.where;
    }

    // Text from a subquery compares and sorts the same way.
    const auto q = fx.run(QStringLiteral("SELECT q.N FROM (SELECT CatName & '' AS N FROM Categories) AS q "
                                         "WHERE q.N = 'BANANA' OR q.N > 'T' ORDER BY q.N"));
    ASSERT_TRUE(q.executed) << q.sqliteError.toStdString();
    // Banana matches by equality; Taxes and both spellings of ärger sort after T. The two
    // spellings tie, so their order is open and just the first two rows are checked below.
    ASSERT_EQ(q.rows.size(), 4);
    EXPECT_EQ(q.rows[0][0].toString(), QStringLiteral("Banana"));
    EXPECT_EQ(q.rows[1][0].toString(), QStringLiteral("Taxes"));

    // Sorts by a plain column, by an expression that has no collation of its own, and by one in
    // descending order.
    for (const char* order : {"CatName", "CatName & ''", "UCase(CatName) DESC"}) {
        const auto r = fx.run(QStringLiteral("SELECT CatName FROM Categories ORDER BY ") + QString::fromUtf8(order));
        ASSERT_TRUE(r.executed) << order;
        QStringList names;
        // Lower case removes the spelling differences, so one expected list fits all three orders.
        for (const auto& row : r.rows)
            names << row[0].toString().toLower();
        // Turning the descending result round allows the same expected list to be used for it.
        if (QByteArray(order).endsWith("DESC"))
            std::reverse(names.begin(), names.end());
        // The two spellings of ärger come after these four and are left out.
        EXPECT_EQ(names.mid(0, 4), (QStringList{"apple", "banana", "medical", "taxes"})) << order;
    }
}

// Sorting compares text through a quick byte path; every pair below must
// order as Qt's case-insensitive comparison orders it, which is the rule
// the slower path follows for all other text.
TEST(TextCompare, SortOrderMatchesFoldedComparison)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    // Many of the texts differ in their last character alone, in case alone or in length, or are
    // plain ASCII up to a late accented letter. The bytes before "elvin" are the Kelvin sign,
    // which folds to k and so ties with "kelvin"; its literal is split because the e would
    // otherwise be read as part of the hex escape. The underscore and bracket lie between the
    // upper-case and lower-case letters, so ab_c sorts before abcdefg when folding to lower case
    // and after it when folding to upper case.
    const char* names[] = {
        "Archive         1",
        "archive        12",
        "ARCHIVE         2",
        "Archive        1x",
        "abcdefgh",
        "ABCDEFGH",
        "abcdefghi",
        "abcdefgH",
        "abcdefg",
        "abcdefgz",
        "abcdefghijklmnop",
        "ABCDEFGHIJKLMNOQ",
        "abcdefghijklmno",
        "\xc3\xa4rger",
        "\xc3\x84RGER",
        "zebra",
        "Zebr\xc3\xa4",
        "zebr",
        "\xe2\x84\xaa"
        "elvin",
        "kelvin",
        "Kelvim",
        "ab_c",
        "ab[c",
        "ab c",
        "",
        "aaaaaaaa\xc3\xa9",
        "AAAAAAAA\xc3\x89",
        "aaaaaaaaz",
        "aaaaaaaa",
    };
    for (const char* n : names) {
        // Goes straight to SQLite, so the names are stored without passing through the translator.
        // Each row takes the highest CatID plus one, which works because the fixture already has
        // categories; on an empty table Max would be Null. A name with an apostrophe would break
        // this SQL.
        ASSERT_EQ(sqlite3_exec(fx.db(),
                               QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES "
                                              "((SELECT Max(CatID) + 1 FROM Categories), '%1', 1)")
                                   .arg(QString::fromUtf8(n))
                                   .toUtf8()
                                   .constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // The expression has to order like the bare column, although it brings no collation with it.
    for (const char* order : {"CatName", "CatName & ''"}) {
        const auto r = fx.run(QStringLiteral("SELECT CatName FROM Categories ORDER BY ") + QString::fromUtf8(order));
        ASSERT_TRUE(r.executed) << order << r.sqliteError.toStdString();
        QStringList sorted;
        for (const auto& row : r.rows)
            sorted << row[0].toString();
        // Comparing neighbours is enough, since the order carries over from pair to pair. Equal is
        // allowed, because spellings that differ by case alone may come in either order.
        for (int i = 1; i < sorted.size(); ++i)
            EXPECT_LE(QString::compare(sorted.at(i - 1), sorted.at(i), Qt::CaseInsensitive), 0)
                << order << ": " << sorted.at(i - 1).toStdString() << " before " << sorted.at(i).toStdString();
    }
}

// A statement and the names it must ask for, in the order in which values have to be supplied.
struct ParamCase {
    const char* jet;
    const char* params; // "," separated
};

// A name that is neither a column nor anything else the translator knows becomes a parameter
// instead of an error. The order matters because callers supply values by position.
TEST(Parameters, UnknownNamesAskForValuesInJetOrder)
{
    // A name used twice is asked for once. Declared names come first in the order of their
    // declaration, so B,A,C results although A is used before B. A parameter inside a stored query
    // takes the place where that query is mentioned: it follows P1 or precedes it depending on
    // which stands first in the text. A qualified name that cannot be resolved is kept whole, as
    // Foo.Bar.
    const ParamCase cases[] = {
        {"SELECT * FROM Items WHERE ID = X", "X"},
        {"SELECT * FROM Items WHERE ID = X OR LocID = X", "X"},
        {"SELECT * FROM Items WHERE ID = [Item number] AND LocID = loc", "Item number,loc"},
        {"PARAMETERS [B] Long, A Text; SELECT * FROM Items WHERE ID = A OR ID = B OR ID = C", "B,A,C"},
        {"SELECT ID FROM Items WHERE Foo.Bar = 1", "Foo.Bar"},
        {"SELECT ID FROM Items WHERE Items.Nope = 1", "Items.Nope"},
        {"SELECT ID AS N FROM Items ORDER BY N", ""},
        {"SELECT ID, ID * 2 AS Twice FROM Items WHERE Twice > 4", ""},
        {"SELECT ID FROM Items WHERE ActionDate < Date() Or ActionDate < Now", ""},
        {"SELECT * FROM Q_GetLocationID", "argLocName"},
        {"SELECT ID FROM Items WHERE ID = P1 AND LocID IN (SELECT LocID FROM Q_GetLocationID)", "P1,argLocName"},
        {"SELECT ID FROM Items WHERE LocID IN (SELECT LocID FROM Q_GetLocationID) AND ID = P1", "argLocName,P1"},
        {"SELECT ItemName FROM Items WHERE ID = (SELECT Max(ID) FROM Items AS i WHERE i.LocID = Items.LocID)", ""},
        {"INSERT INTO Categories (CatID, CatName) VALUES (NewID, NewName)", "NewID,NewName"},
        {"UPDATE Items SET ItemName = NewName WHERE ID = Which", "NewName,Which"},
    };
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const ParamCase& c : cases) {
        jetsql::Translation t;
        jetsql::TranslateError e;
        ASSERT_TRUE(jetsql::translate(QString::fromUtf8(c.jet), fx.catalog(), {}, t, e))
            << c.jet << ": " << e.description.toStdString();
        EXPECT_EQ(t.parameters.join(u',').toStdString(), c.params) << c.jet << "\n" << t.sql.toStdString();
    }
}

// The declaration writes [Loc] and the condition Loc; both mean the same parameter, so two values
// are enough.
TEST(Parameters, AreBoundInOrder)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const auto r = fx.run(QStringLiteral("PARAMETERS [Loc] Long; SELECT ID FROM Items WHERE LocID = Loc AND "
                                         "ItemName = TheName"),
                          {1, QStringLiteral("car TITLE")});
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    // Two items are called Car title, but just one of them lies at LocID 1. Swapped values would
    // find nothing.
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(valueText(r.rows[0][0]), QStringLiteral("4"));
}

// A stored query is placed in the SQL as a subquery, and any stored query it uses is placed inside
// that in turn.
TEST(StoredQueries, AreInlinedRecursivelyWithTheirAliases)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const auto r = fx.run(QStringLiteral("SELECT Locations.LocName, Q_CountOpenFolders.Count FROM Locations INNER "
                                         "JOIN Q_CountOpenFolders ON Locations.LocID = Q_CountOpenFolders.LocID "
                                         "ORDER By Locations.LocName"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    QStringList got;
    for (const auto& row : r.rows)
        got << row[0].toString() + u'=' + valueText(row[1]);
    // The left-out counts show as Null and not 0: Attic Box and Trash have no open items.
    // Cabinet's 2 and Drawer's 1 make up the three items with Status 0.
    EXPECT_EQ(got, (QStringList{"Attic Box=<null>", "Cabinet=2", "Drawer=1", "Trash=<null>"}));
    // The subquery takes the stored query's name as its alias. Without it, a reference such as
    // Q_CountOpenFolders.Count in the outer text would have nothing to point to. The check below
    // finds the inner stored query under its own name.
    EXPECT_TRUE(r.translation.sql.contains(QLatin1String(") AS \"Q_CountOpenFolders\"")));
    EXPECT_TRUE(r.translation.sql.contains(QLatin1String(") AS \"Q_CountLocIDStatuses\"")));
    // Inlined columns are not written back through the set.
    ASSERT_EQ(r.translation.columns.size(), 2);
    EXPECT_EQ(r.translation.columns[1].baseTable, QString());

    // A stored query that takes a parameter, nested in another one.
    fx.catalog().setQuery(QStringLiteral("Q_Outer"),
                          QStringLiteral("SELECT Items.ID FROM Items INNER JOIN Q_GetLocationID AS g ON "
                                         "Items.LocID = g.LocID WHERE Items.Status = S;"));
    // The joined query is read before the WHERE clause, so its argLocName comes before S and
    // "cabinet" is the first value. The result agrees with the two open items counted for Cabinet
    // above. The stored text ends in a semicolon, which cannot remain inside a subquery.
    const auto n = fx.run(QStringLiteral("SELECT Count(*) AS N FROM Q_Outer"), {QStringLiteral("cabinet"), 0});
    ASSERT_TRUE(n.executed) << n.sqliteError.toStdString();
    EXPECT_EQ(n.translation.parameters, (QStringList{"argLocName", "S"}));
    EXPECT_EQ(n.rows[0][0].toInt(), 2);

    // Declared parameters of a stored query join the outer list in place.
    fx.catalog().setQuery(QStringLiteral("Q_Decl"),
                          QStringLiteral("PARAMETERS [Min ID] Long;\r\nSELECT ID FROM Items\r\nWHERE ID >= [Min ID];"));
    // A PARAMETERS clause cannot stand inside a subquery, so it is taken out of the stored text
    // and its name added to the outer list. With 3 for Min ID and 6 for MaxID, items 3, 4 and 5
    // remain.
    const auto d = fx.run(QStringLiteral("SELECT Count(*) AS N FROM Q_Decl WHERE ID < MaxID"), {3, 6});
    ASSERT_TRUE(d.executed) << d.sqliteError.toStdString();
    EXPECT_EQ(d.translation.parameters, (QStringList{"Min ID", "MaxID"}));
    EXPECT_EQ(d.rows[0][0].toInt(), 3);
}

TEST(StoredQueries, CircularReferencesAreRefused)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    // QA reads QB and QB reads QA, so placing each inside the other would go on without end. The
    // translator has to notice that it is already expanding a query.
    fx.catalog().setQuery(QStringLiteral("QA"), QStringLiteral("SELECT * FROM QB"));
    fx.catalog().setQuery(QStringLiteral("QB"), QStringLiteral("SELECT * FROM QA"));
    const auto r = fx.run(QStringLiteral("SELECT * FROM QA"));
    EXPECT_FALSE(r.translated);
    EXPECT_EQ(r.error.number, 3103);
}

// Statements that write to another file are translated here but not run. The test checks what the
// translation tells its caller about the target.
TEST(OtherFiles, MakeTableAndAppendNameTheirFile)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    jetsql::Translation t;
    jetsql::TranslateError e;
    ASSERT_TRUE(jetsql::translate(QStringLiteral("SELECT ID, ItemName INTO ReportTable IN \"C:/rep/RTable.mdb\" FROM "
                                                 "Items WHERE Status = 1"),
                                  fx.catalog(), {}, t, e));
    EXPECT_EQ(t.kind, jetsql::StatementKind::SelectInto);
    EXPECT_EQ(t.targetTable, QStringLiteral("ReportTable"));
    EXPECT_EQ(t.externalFile, QStringLiteral("C:/rep/RTable.mdb"));
    // For a make-table query the SQL is just the SELECT part. The target table, its file and the
    // columns are reported in separate fields, and creating the table is left to whoever runs the
    // translation.
    EXPECT_TRUE(t.sql.startsWith(QLatin1String("SELECT ")));
    EXPECT_FALSE(t.sql.contains(QLatin1String("INTO"), Qt::CaseInsensitive));
    ASSERT_EQ(t.columns.size(), 2);

    ASSERT_TRUE(jetsql::translate(QStringLiteral("SELECT * INTO Copy FROM Categories"), fx.catalog(), {}, t, e));
    EXPECT_EQ(t.kind, jetsql::StatementKind::SelectInto);
    // The same Translation object still held a file name from the call before, so this also shows
    // that translating clears what an earlier result left behind.
    EXPECT_TRUE(t.externalFile.isEmpty());
    EXPECT_EQ(t.columns.size(), 4);

    ASSERT_TRUE(jetsql::translate(QStringLiteral("INSERT INTO Items IN 'Backup.ovd' SELECT * FROM Items"), fx.catalog(),
                                  {}, t, e));
    EXPECT_EQ(t.kind, jetsql::StatementKind::Insert);
    EXPECT_EQ(t.externalFile, QStringLiteral("Backup.ovd"));
    // An append keeps its target in the SQL, under the schema name jet_ext. In SQLite such a
    // prefix names an attached database, so the file has to be attached under that name before the
    // statement runs.
    EXPECT_TRUE(t.sql.startsWith(QLatin1String("INSERT INTO \"jet_ext\".\"Items\"")));
}

// With neither a field list nor VALUES, the selected columns are matched to the target by name.
// ItemName is selected ahead of ID here, and the lookup by ID below still finds the right row.
// INSERT with VALUES has no names to go by and fills the columns by position.
TEST(OtherFiles, AppendWithoutFieldListGoesByName)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const auto r = fx.run(QStringLiteral("INSERT INTO EmptiedTrash SELECT ItemName, ID FROM Items WHERE ID = 2"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT ItemName FROM EmptiedTrash WHERE ID = 2")).toString(),
              QStringLiteral("Doctor bills"));
}

// To write an edited cell back, a caller needs the base table, the base column and the row. The
// first two come from each output column's description, the row from hidden columns that are added
// when withRowIds is set.
TEST(OutputColumns, MapBackToBaseTablesForUpdates)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    jetsql::TranslateOptions withIds;
    withIds.withRowIds = true;
    const QString browser = QStringLiteral(
        "SELECT Items.ID, Items.ItemName, Categories.CatName, Locations.LocName + Format(Items.TextItemID, "
        "\"@@@@@@@@@@\" ) As Loc FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN "
        "Locations ON Items.LocID = Locations.LocID WHERE Items.ID = 7");
    const auto r = fx.run(browser, {}, withIds);
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    const jetsql::Translation& t = r.translation;
    EXPECT_TRUE(t.updatable);
    // One hidden column for each of the three joined tables, Items, Categories and Locations.
    EXPECT_EQ(t.hiddenColumns, 3);
    ASSERT_EQ(t.columns.size(), 4);
    EXPECT_EQ(t.columns[0].baseTable, QStringLiteral("Items"));
    EXPECT_EQ(t.columns[1].baseColumn, QStringLiteral("ItemName"));
    EXPECT_EQ(t.columns[2].baseTable, QStringLiteral("Categories"));
    // Loc is computed from two tables, so there is no single cell to write to: it has no base
    // table and its row column is -1.
    EXPECT_TRUE(t.columns[3].baseTable.isEmpty());
    EXPECT_EQ(t.columns[3].rowidColumn, -1);
    EXPECT_EQ(t.columns[3].name, QStringLiteral("Loc"));
    // Columns of one table share its hidden column, since a joined row holds one row of each
    // table.
    EXPECT_EQ(t.columns[0].rowidColumn, t.columns[1].rowidColumn);
    // The visible columns take indexes 0 to 3, so the hidden ones start at 4.
    EXPECT_GE(t.columns[0].rowidColumn, 4);
    EXPECT_NE(t.columns[2].rowidColumn, t.columns[0].rowidColumn);

    // The hidden column holds the row of the base table.
    sqlite3_stmt* st = nullptr;
    // Prepared again by hand to read the hidden column by its index in the SQL; rowidColumn counts
    // from 0, as sqlite3_column_int64 does.
    ASSERT_EQ(sqlite3_prepare_v2(fx.db(), t.sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_count(st), 7);
    // Has to be read before the statement is finalized, which ends access to its columns.
    const qint64 itemRow = sqlite3_column_int64(st, t.columns[0].rowidColumn);
    sqlite3_finalize(st);
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT ID FROM Items WHERE rowid = %1").arg(itemRow)).toInt(), 7);

    // A query and whether its rows can still be traced to rows of base tables.
    struct ReadOnlyCase {
        const char* jet;
        bool updatable;
    };
    // DISTINCT, GROUP BY, an aggregate and UNION can merge several rows into one, so no single
    // base row stands behind a result. TOP and DISTINCTROW leave the rows of Items as they are and
    // stay updatable.
    const ReadOnlyCase cases[] = {
        {"SELECT DISTINCT ItemName FROM Items", false},
        {"SELECT DISTINCTROW ItemName FROM Items", true},
        {"SELECT LocID, Count(*) AS N FROM Items GROUP BY LocID", false},
        {"SELECT Max(ID) AS M FROM Items", false},
        {"SELECT ItemName FROM Items UNION SELECT LocName FROM Locations", false},
        {"SELECT TOP 1 * FROM Items WHERE LocID = 1 AND Status = 0 ORDER BY NumItemID", true},
        {"SELECT * FROM Q_CountOpenFolders", false},
    };
    for (const ReadOnlyCase& c : cases) {
        jetsql::Translation tr;
        jetsql::TranslateError e;
        ASSERT_TRUE(jetsql::translate(QString::fromUtf8(c.jet), fx.catalog(), withIds, tr, e)) << c.jet;
        EXPECT_EQ(tr.updatable, c.updatable) << c.jet;
        // Asking for row ids is not enough to get them: the hidden columns are absent when the
        // result is read-only.
        EXPECT_EQ(tr.hiddenColumns > 0, c.updatable) << c.jet;
    }
}

TEST(OutputColumns, StarExpandsAndSameNamesAreQualified)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    jetsql::Translation t;
    jetsql::TranslateError e;
    ASSERT_TRUE(jetsql::translate(QStringLiteral("SELECT * FROM Items INNER JOIN Locations ON Items.LocID = "
                                                 "Locations.LocID"),
                                  fx.catalog(), {}, t, e));
    QStringList names;
    for (const auto& c : t.columns)
        names << c.name;
    // Items has 13 columns and Locations 8. Joining drops none of them, not even the LocID that
    // both have.
    EXPECT_EQ(names.size(), 13 + 8);
    // A name both tables use is qualified with its table so that every output name is distinct,
    // while one that occurs once, like ItemName, stays short.
    EXPECT_TRUE(names.contains(QStringLiteral("Items.LocID")));
    EXPECT_TRUE(names.contains(QStringLiteral("Locations.LocID")));
    EXPECT_TRUE(names.contains(QStringLiteral("Items.DateCreated")));
    EXPECT_TRUE(names.contains(QStringLiteral("ItemName")));
    ASSERT_TRUE(jetsql::translate(QStringLiteral("SELECT Count(*), 1 + 1 FROM Items"), fx.catalog(), {}, t, e));
    // Computed columns without an alias get generated names, numbered from 1000.
    EXPECT_EQ(t.columns[0].name, QStringLiteral("Expr1000"));
    EXPECT_EQ(t.columns[1].name, QStringLiteral("Expr1001"));
}

struct CriteriaCase {
    const char* criteria;
    int count; // matching Items rows
};

// Criteria are a bare condition, as FindFirst takes it, with no statement around it. The
// translator gets a list of column names in place of a catalog and returns SQL that fits after
// WHERE.
TEST(Criteria, TranslateOverRecordsetColumns)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const QStringList columns = fx.catalog().tableColumns(QStringLiteral("Items"));
    // The rules for statements have to hold here too: = ignores case, = Null tests for Null and
    // dates are compared as stored text. A name may also carry its table, as in Items.ItemName.
    const CriteriaCase cases[] = {
        {"ID = 12", 0},
        {"ID = 4", 1},
        {"ItemName Like 'Car*'", 2},
        {"ItemName = 'car title'", 2},
        {"[ItemName] = 'Car title' AND LocID = 2", 1},
        {"Items.ItemName = 'CAR TITLE'", 2},
        {"ActionDate <= #12/21/26#", 3},
        {"CatID = Null", 5},
    };
    for (const CriteriaCase& c : cases) {
        QString sql;
        QStringList params;
        jetsql::TranslateError e;
        ASSERT_TRUE(jetsql::translateExpression(QString::fromUtf8(c.criteria), columns, sql, params, e)) << c.criteria;
        // A parameter here would mean that a column was not recognised in the list.
        EXPECT_TRUE(params.isEmpty()) << c.criteria;
        EXPECT_EQ(fx.scalar(QStringLiteral("SELECT count(*) FROM Items WHERE ") + sql).toInt(), c.count)
            << c.criteria << " -> " << sql.toStdString();
    }
    QString sql;
    QStringList params;
    jetsql::TranslateError e;
    ASSERT_TRUE(jetsql::translateExpression(QStringLiteral("Missing = 1 AND ID = Other"), columns, sql, params, e));
    // Names outside the column list become parameters, in the order of the text, just as in
    // statements.
    EXPECT_EQ(params, (QStringList{"Missing", "Other"}));
    EXPECT_FALSE(jetsql::translateExpression(QStringLiteral("ID = = 1"), columns, sql, params, e));
    // A syntax error in criteria has its own number: ID = 1 2 is 3075 within a statement and 3077
    // here.
    EXPECT_EQ(e.number, 3077);
    EXPECT_FALSE(jetsql::translateExpression(QStringLiteral("ID = 1 2"), columns, sql, params, e));
    EXPECT_EQ(e.number, 3077);
}

// A cached translation holds column names and inlined queries taken from the catalog, so it goes
// stale as soon as one of them changes.
TEST(Cache, FollowsTheCatalogGeneration)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    // The cache is shared by the whole process, so entries from earlier tests have to go first.
    jetsql::clearTranslationCache();
    fx.catalog().setQuery(QStringLiteral("Q_T"), QStringLiteral("SELECT ID FROM Items"));
    jetsql::Translation a, b, c;
    jetsql::TranslateError e;
    const QString text = QStringLiteral("SELECT * FROM Q_T");
    ASSERT_TRUE(jetsql::translateCached(text, fx.catalog(), {}, a, e));
    ASSERT_TRUE(jetsql::translateCached(text, fx.catalog(), {}, b, e));
    EXPECT_EQ(a.sql, b.sql);
    // The text of the statement stays the same while the stored query behind it changes. A cache
    // that went by the text alone would return the SQL for ID again.
    fx.catalog().setQuery(QStringLiteral("Q_T"), QStringLiteral("SELECT ItemName FROM Items"));
    ASSERT_TRUE(jetsql::translateCached(text, fx.catalog(), {}, c, e));
    EXPECT_NE(a.sql, c.sql);
    EXPECT_EQ(c.columns.front().name, QStringLiteral("ItemName"));
    jetsql::TranslateOptions withIds;
    withIds.withRowIds = true;
    // The options have to be part of what identifies an entry. If these two calls shared one, the
    // second would get a hidden column it did not ask for.
    ASSERT_TRUE(jetsql::translateCached(QStringLiteral("SELECT ID FROM Items"), fx.catalog(), withIds, a, e));
    ASSERT_TRUE(jetsql::translateCached(QStringLiteral("SELECT ID FROM Items"), fx.catalog(), {}, b, e));
    EXPECT_EQ(a.hiddenColumns, 1);
    EXPECT_EQ(b.hiddenColumns, 0);
    // A text that fails to translate has to fail through the cache as well.
    EXPECT_FALSE(jetsql::translateCached(QStringLiteral("SELECT FROM"), fx.catalog(), {}, a, e));
}

// A catalog that forgets to bump its generation (or a new one at the address
// of a closed one) still gets a translation that fits what it holds.
class FixedGenerationCatalog : public jetsql::Catalog {
public:
    QStringList tableColumns(const QString& table) const override
    {
        // Knows a single table, found without regard to case; for any other name an empty list is
        // returned.
        return table.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0 ? columns : QStringList();
    }
    std::optional<QString> storedQuerySql(const QString&) const override { return std::nullopt; }
    // Stays the same whatever happens to columns, so the cache cannot learn of a change from it.
    quint64 generation() const override { return 7; }
    // Public so that a test can change the table between two translations.
    QStringList columns;
};

TEST(Cache, ChecksWhatTheTranslationReadFromTheCatalog)
{
    jetsql::clearTranslationCache();
    FixedGenerationCatalog cat;
    cat.columns = {QStringLiteral("ID"), QStringLiteral("Status")};
    jetsql::Translation t;
    jetsql::TranslateError e;
    const QString text = QStringLiteral("SELECT * FROM Items WHERE Status <> 0");
    ASSERT_TRUE(jetsql::translateCached(text, cat, {}, t, e));
    EXPECT_TRUE(t.parameters.isEmpty());
    cat.columns = {QStringLiteral("ID")}; // an older file without Status
    // Text, catalog object, options and generation are all the same as before; just the column
    // list differs. The cache therefore has to compare the columns the translation was built from
    // with those the catalog gives now.
    ASSERT_TRUE(jetsql::translateCached(text, cat, {}, t, e));
    // Status was a column the first time and is an unknown name now, so it turns into a parameter,
    // and * yields the one column left. The old SQL would have named a column the table no longer
    // has.
    EXPECT_EQ(t.parameters, QStringList{QStringLiteral("Status")});
    EXPECT_EQ(t.columns.size(), 1);
}

// Texts that differ only in the literals they compare with share one
// translation: the literals become parameters, bound where binding says.
TEST(Cache, TextsThatDifferInComparedLiteralsShareATranslation)
{
    FixtureDb fx;
    ASSERT_TRUE(fx.build());
    jetsql::clearTranslationCache();
    // Runs a translation the way a caller of the cache must: each entry of binding fills the SQL
    // parameter at the same position, either from the named values or from the literals taken out
    // of the text.
    auto rows = [&](const jetsql::Translation& t, const QVariantList& named = {}) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(fx.db(), t.sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << t.sql.toStdString();
        for (int i = 0; i < t.binding.size(); ++i) {
            const int b = t.binding[i];
            // Zero and above is an index into the named values; below zero it counts through the
            // literals, so -1 is literal 0 and -2 is literal 1.
            const QVariant v = b >= 0 ? named.value(b) : t.literals.value(-1 - b);
            if (v.typeId() == QMetaType::QString) {
                const QByteArray u = v.toString().toUtf8();
                // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it copy
                // the bytes, which is needed because u is gone at the end of this block, before
                // the statement is stepped.
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
        QList<int> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return ids;
    };
    jetsql::Translation a, b, c;
    jetsql::TranslateError e;
    const QString text = QStringLiteral("SELECT ID FROM Items WHERE LocID = %1 AND ItemName <> '%2' ORDER BY ID");
    ASSERT_TRUE(jetsql::translateCached(text.arg(1).arg(QStringLiteral("Car title")), fx.catalog(), {}, a, e));
    ASSERT_TRUE(jetsql::translateCached(text.arg(2).arg(QStringLiteral("it''s")), fx.catalog(), {}, b, e));
    // The same SQL for both texts; what sets them apart is in literals.
    EXPECT_EQ(a.sql, b.sql);
    EXPECT_TRUE(a.parameters.isEmpty());
    EXPECT_EQ(a.literals, (QList<QVariant>{qlonglong(1), QStringLiteral("Car title")}));
    // The literal is kept as its value, with the doubled quote already collapsed, because it is
    // bound and not written into SQL. Numbers are kept as 64-bit integers.
    EXPECT_EQ(b.literals, (QList<QVariant>{qlonglong(2), QStringLiteral("it's")}));
    // LocID 1 holds items 1 to 5, and item 4 is the Car title that the condition excludes.
    EXPECT_EQ(rows(a), (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(rows(b), (QList<int>{6, 7, 8}));

    // Named parameters keep their place among the slots.
    ASSERT_TRUE(jetsql::translateCached(QStringLiteral("SELECT ID FROM Items WHERE LocID = [Which] AND Status = 1"),
                                        fx.catalog(), {}, c, e));
    EXPECT_EQ(c.parameters, QStringList{QStringLiteral("Which")});
    // The first slot takes named value 0, Which, and the second takes literal 0, the 1 that Status
    // is compared with.
    EXPECT_EQ(c.binding, (QList<int>{0, -1}));
    EXPECT_EQ(rows(c, {2}), (QList<int>{6}));

    // Literals that are not a whole compared operand, and those of a stored
    // query used by the text, stay in the SQL.
    for (const char* jet : {"SELECT ID FROM Items WHERE ID = 1 + 1", "SELECT ID FROM Items WHERE ID = -1",
                            "SELECT ID FROM Items WHERE ID In (1, 2)", "SELECT TOP 2 ID FROM Items",
                            "SELECT ID FROM Items WHERE ID Between 1 And 2"}) {
        ASSERT_TRUE(jetsql::translateCached(QString::fromLatin1(jet), fx.catalog(), {}, c, e)) << jet;
        // The numbers are still in the SQL, so texts with other numbers here get translations of
        // their own.
        EXPECT_TRUE(c.literals.isEmpty()) << jet;
    }
    ASSERT_TRUE(jetsql::translateCached(QStringLiteral("SELECT LocID FROM Q_CountLocIDStatuses WHERE LocID = 1"),
                                        fx.catalog(), {}, c, e));
    // Just the 1 from the outer text is taken out, whatever literals the stored query contains.
    EXPECT_EQ(c.literals, QList<QVariant>{qlonglong(1)});
    EXPECT_EQ(rows(c), QList<int>{1});
}

} // namespace
