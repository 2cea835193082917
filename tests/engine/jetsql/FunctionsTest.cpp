// The Jet functions as translated statements run them, with Jet's Null rules.

#include "Fixture.h"

#include "base/DateText.h"

#include <gtest/gtest.h>

namespace {

// One expression and the text its value must have once valueText has written it.
struct FnCase {
    const char* expr;
    const char* value; // "<null>", "<error>" (fails while running)
};

// Runs the expression as a SELECT without FROM, which gives a single row and column. A text the
// translator rejects gives "<syntax N>" with the error number, which keeps it apart from
// "<error>".
QString evaluate(jettest::FixtureDb& fx, const char* expr)
{
    const auto r = fx.run(QStringLiteral("SELECT ") + QString::fromUtf8(expr) + QStringLiteral(" AS V"));
    if (!r.translated)
        return QStringLiteral("<syntax %1>").arg(r.error.number);
    if (!r.executed)
        return QStringLiteral("<error>");
    return jettest::valueText(r.rows.front().front());
}

// One database serves the whole table, as the expressions write nothing, and it is built without
// rows because none are read. A mismatch is reported with its expression and the rest still run.
void runTable(const FnCase* begin, const FnCase* end)
{
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build(false));
    for (const FnCase* c = begin; c != end; ++c)
        EXPECT_EQ(evaluate(fx, c->expr).toStdString(), c->value) << c->expr;
}

TEST(Functions, Format)
{
    // "@" pads on the left and "!" moves the padding to the right, but a pattern shorter than the
    // text never cuts it. "&" adds no blanks. Digits round half away from zero, so 2.5 with '0'
    // gives 3. After an hour, "mm" means minutes: 14:07:09 gives 2:07 PM. The smallest 64-bit
    // number is written as a subtraction because its digits without the sign exceed the range.
    const FnCase cases[] = {
        {"Format(5, \"@@@@@@@@@@\")", "         5"},
        {"Format('12', \"@@@@@@@@@@\" )", "        12"},
        {"Format('abc', '@@@@@')", "  abc"},
        {"Format('abc', '!@@@@@')", "abc  "},
        {"Format('abcdef', '@@@')", "abcdef"},
        // Only "@": numbers and ASCII take a quicker path than other texts.
        {"Format(12.5, '@@@@@@@@@@')", "      12.5"},
        {"Format(-3, '@@@@')", "  -3"},
        {"Format(7.0, '@@@')", "  7"},
        {"Format(1234567, '@@@')", "1234567"},
        {"Format(0, '@@@')", "  0"},
        {"Format(-9223372036854775807 - 1, '@')", "-9223372036854775808"},
        {"Format(9223372036854775807, '@@')", "9223372036854775807"},
        // Results too long for the stack buffer take the allocated path.
        {"Len(Format(Space(300) + 'x', '@@@'))", "301"},
        {"Right(Space(300) + 'x' + 'yz', 4)", " xyz"},
        {"Format('', '@@@')", "   "},
        {"Format(Null, '@@@')", "<null>"},
        {"Format('\u00e9t\u00e9', '@@@@@')", "  \u00e9t\u00e9"},
        {"'Archive' + Format(42, '@@@@')", "Archive  42"},
        {"'Caf\u00e9' + 'Bar'", "Caf\u00e9Bar"},
        {"Format('abc', '&&&&&')", "abc"},
        {"Format('5551234', '@@@-@@@@')", "555-1234"},
        {"Format('abc', '>')", "ABC"},
        {"Format('ABC', '<@@@')", "abc"},
        {"Format(Null, '@@')", "<null>"},
        {"Format(7, '0000')", "0007"},
        {"Format(12345, '0000')", "12345"},
        {"Format(1234.5, '#,##0.00')", "1,234.50"},
        {"Format(0.5, '0%')", "50%"},
        {"Format(-3.456, '0.0')", "-3.5"},
        {"Format(2.5, '0')", "3"},
        {"Format(1234.5, 'Standard')", "1,234.50"},
        {"Format(3, 'Fixed')", "3.00"},
        {"Format(3, 'Yes/No')", "Yes"},
        {"Format(0, 'True/False')", "False"},
        {"Format(#12/21/26#, 'mm/dd/yy')", "12/21/26"},
        {"Format(#1/5/2026#, 'Short Date')", "1/5/26"},
        {"Format(#1/5/2026#, 'yyyy-mm-dd')", "2026-01-05"},
        {"Format(#1/5/2026 14:07:09#, 'hh:nn:ss')", "14:07:09"},
        {"Format(#1/5/2026 14:07:09#, 'h:mm AM/PM')", "2:07 PM"},
        {"Format(#1/5/2026#, 'mmmm d, yyyy')", "January 5, 2026"},
        {"Format(#1/5/2026#, 'Long Date')", "Monday, January 5, 2026"},
        {"Format(#1/5/2026#, 'dd-mmm-yy')", "05-Jan-26"},
        {"Format(#1/5/2026#)", "1/5/26"},
        {"Format('2026-01-05 10:00:00', 'General Date')", "1/5/26 10:00:00 AM"},
        {"Format('text', '0.00')", "text"},
    };
    runTable(std::begin(cases), std::end(cases));
}

TEST(Functions, TextFunctions)
{
    // A length past the end gives what there is, while a negative one fails. A Null text gives
    // Null, but a Null length is an error. Mid counts from 1: start 0 fails, and a start past the
    // end gives an empty text. InStr ignores case unless its fourth argument is 0, and the
    // position it returns counts from the beginning of the text, so a search from 4 in 'abcabc'
    // finds 'c' at 6. The escaped bytes are UTF-8 for a small and a capital a-umlaut.
    const FnCase cases[] = {
        {"Left('abc', 2)", "ab"},
        {"Left('abc', 9)", "abc"},
        {"Left(Null, 2)", "<null>"},
        {"Left('abc', Null)", "<error>"},
        {"Left('abc', -1)", "<error>"},
        {"Right('abc', 2)", "bc"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abc', 2)", "bc"},
        {"Mid('abc', 0)", "<error>"},
        {"Mid$('abc', 5)", ""},
        {"Len('abc')", "3"},
        {"Len(Null)", "<null>"},
        {"Len(1234)", "4"},
        {"UCase('\xc3\xa4rger')", "\xc3\x84RGER"},
        {"LCase('ABC')", "abc"},
        {"Trim('  a b  ')", "a b"},
        {"LTrim('  a ')", "a "},
        {"RTrim('  a ')", "  a"},
        {"Trim(Null)", "<null>"},
        {"Space(3) & 'x'", "   x"},
        {"InStr('abcabc', 'C')", "3"},
        {"InStr(4, 'abcabc', 'c')", "6"},
        {"InStr(1, 'abc', 'C', 0)", "0"},
        {"InStr('abc', Null)", "<null>"},
        {"InStr('abc', '')", "1"},
        {"Chr(65)", "A"},
        {"Asc('a')", "97"},
    };
    runTable(std::begin(cases), std::end(cases));
}

TEST(Functions, ConversionsAndLogic)
{
    // True is -1, as IsNull shows, and a Null condition picks the second branch of IIf. Val skips
    // blanks and stops at the first character that does not fit: '-1.5e2x' is -1.5 times 100, so
    // -150. CLng, CInt and Round send halves to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike
    // Format. CLng(3000000000) fails because it exceeds 2147483647. Str keeps a blank for the sign
    // of a positive number. Int goes down to -9 where Fix cuts -8.4 to -8.
    const FnCase cases[] = {
        {"IIf(1 = 1, 'y', 'n')", "y"},
        {"IIf(Null, 'y', 'n')", "n"},
        {"IIf(0, 'y', 'n')", "n"},
        {"Nz(Null, 5)", "5"},
        {"Nz(Null)", ""},
        {"Nz(3)", "3"},
        {"IsNull(Null)", "-1"},
        {"IsNull(1)", "0"},
        {"Val('  12abc')", "12"},
        {"Val('1 2 3')", "123"},
        {"Val('abc')", "0"},
        {"Val('-1.5e2x')", "-150"},
        {"Val('&H1F')", "31"},
        {"Val(Null)", "<error>"},
        {"CStr(12.5)", "12.5"},
        {"CStr(3)", "3"},
        {"CStr(#1/5/26#)", "1/5/26"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CLng('7')", "7"},
        {"CLng('abc')", "<error>"},
        {"CLng(3000000000)", "<error>"},
        {"CInt(-2.5)", "-2"},
        {"CDbl('1.5')", "1.5"},
        {"Str(5)", " 5"},
        {"Str(-5)", "-5"},
        {"Abs(-3)", "3"},
        {"Int(-8.4)", "-9"},
        {"Fix(-8.4)", "-8"},
        {"Int(Null)", "<null>"},
        {"Sgn(-2)", "-1"},
        {"Round(2.5)", "2"},
        {"Round(2.567, 2)", "2.57"},
    };
    runTable(std::begin(cases), std::end(cases));
}

TEST(Functions, Dates)
{
    // Date() and Now() are compared with fixed texts, so the clock must stand still. 21 December
    // 2026 is a Monday, hence Weekday 1 for the day before, a Sunday.
    ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 5)));
    // Adding months or years stops at the last day of a shorter month: 31 January plus one month
    // is 28 February. DateDiff with 'm' counts changes of month, not full months, so 31 December
    // to 1 January is 1. DateSerial carries over: month 14 of 2026 is February 2027. DateValue
    // drops the time of day.
    const FnCase cases[] = {
        {"Date()", "2026-12-21 00:00:00"},
        {"Now()", "2026-12-21 09:30:05"},
        {"Year(#12/21/26#)", "2026"},
        {"Month(#12/21/26#)", "12"},
        {"Day(#12/21/26#)", "21"},
        {"Year(Null)", "<null>"},
        {"Weekday(#12/20/26#)", "1"},
        {"DatePart('q', #8/1/26#)", "3"},
        {"DateAdd('d', 10, #12/21/26#)", "2026-12-31 00:00:00"},
        {"DateAdd('m', 1, #1/31/26#)", "2026-02-28 00:00:00"},
        {"DateAdd('yyyy', 1, #2/29/24#)", "2025-02-28 00:00:00"},
        {"DateAdd('ww', -1, Date())", "2026-12-14 00:00:00"},
        {"DateAdd('h', 2, Now())", "2026-12-21 11:30:05"},
        {"DateAdd('d', 1, Null)", "<null>"},
        {"DateAdd('x', 1, Date())", "<error>"},
        {"DateDiff('d', #12/1/26#, #12/21/26#)", "20"},
        {"DateDiff('m', #12/31/26#, #1/1/27#)", "1"},
        {"DateValue('12/21/26')", "2026-12-21 00:00:00"},
        {"DateValue('2026-12-21 10:00:00')", "2026-12-21 00:00:00"},
        {"DateValue('soon')", "<error>"},
        {"DateSerial(26, 14, 1)", "2027-02-01 00:00:00"},
        {"Date() - 1", "2026-12-20 00:00:00"},
    };
    runTable(std::begin(cases), std::end(cases));
    // An invalid time takes back the fixed clock, so later tests do not run on it.
    ov::setFixedNow(QDateTime());
}

TEST(Functions, Aggregates)
{
    jettest::FixtureDb fx;
    // Unlike the tables above, this needs the corpus rows.
    ASSERT_TRUE(fx.build());
    const auto r = fx.run(QStringLiteral("SELECT Count(*) AS A, Count(CatID) AS B, Sum(Status) AS C, "
                                         "Avg(NumItemID) AS D, Min(ItemName) AS E, Max(ActionDate) AS F, "
                                         "First(ItemName) AS G, Last(ItemName) AS H FROM Items"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    QStringList got;
    for (const QVariant& v : r.rows.front())
        got << jettest::valueText(v);
    // Count(CatID) skips Nulls and finds 4 of the 9 rows. The average is written with the same 15
    // digits as valueText uses, so that the texts match. First and Last follow the order of the
    // rows, not of the values, which is why First differs from Min.
    EXPECT_EQ(got, (QStringList{"9", "4", "10", QString::number(22.0 / 9, 'g', 15), "(open)", "2027-01-15 00:00:00",
                                "Tax return 2025", "Old receipts"}));
    // An aggregated row stands for no single record that could be written back.
    EXPECT_FALSE(r.translation.updatable);

    // First has to start afresh for each group; the two groups checked below give different names,
    // and one of them is not the first name of the whole table.
    const auto g =
        fx.run(QStringLiteral("SELECT LocID, First(ItemName) AS F FROM Items GROUP BY LocID ORDER BY LocID"));
    ASSERT_TRUE(g.executed);
    ASSERT_EQ(g.rows.size(), 3);
    EXPECT_EQ(g.rows[0][1].toString(), QStringLiteral("Old receipts"));
    EXPECT_EQ(g.rows[1][1].toString(), QStringLiteral("Tax return 2025"));
}

} // namespace
