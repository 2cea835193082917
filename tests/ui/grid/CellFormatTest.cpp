// How values show in cells and how typed text is stored.

#include "ui/grid/CellFormat.h"
#include "ui/grid/ValueItems.h"
#include "engine/Constants.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Checks the conversions between stored values and the text in a cell. formatCellValue() turns a
// value and a format into the shown text, cellTextToValue() turns typed text into a value for the
// field's type and reports through ok whether it could, and ValueItems looks up pairs from either
// side. The tests share no state.
struct FormatCase {
    QVariant value;
    const char* format;
    const char* shown;
};

TEST(CellFormat, ValuesShowUnderTheirFormat)
{
    const QDateTime midnight(QDate(2026, 3, 7), QTime(0, 0));
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(14, 5, 9));
    // With no format a time of midnight is left out, and 1234.5 under "0" rounds to 1235. Text
    // that is no date passes through Short Date unchanged.
    const FormatCase cases[] = {
        {QVariant(), "", ""},
        {midnight, "", "3/7/26"},
        {afternoon, "", "3/7/26 2:05:09 PM"},
        {afternoon, "Short Date", "3/7/26"},
        {midnight, "Long Date", "Saturday, March 7, 2026"},
        {42, "", "42"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "0", "1235"},
        {0.25, "Percent", "25.00%"},
        {-1, "Yes/No", "Yes"},
        {0, "Yes/No", "No"},
        {QStringLiteral("text"), "Short Date", "text"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ov::formatCellValue(c.value, QString::fromLatin1(c.format)), QString::fromUtf8(c.shown))
            << c.format << " " << qPrintable(c.value.toString());
}

TEST(CellFormat, TypedTextBecomesTheFieldsValue)
{
    bool ok = false;
    EXPECT_EQ(ov::cellTextToValue(QStringLiteral("12/25/26"), dao::dbDate, &ok),
              QVariant(QDateTime(QDate(2026, 12, 25), QTime(0, 0))));
    EXPECT_TRUE(ok);
    // Empty text is Null except in text fields.
    EXPECT_TRUE(ov::cellTextToValue(QString(), dao::dbDate, &ok).isNull());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ov::cellTextToValue(QString(), dao::dbText, &ok), QVariant(QString()));
    EXPECT_FALSE(ov::cellTextToValue(QString(), dao::dbText).isNull());
    EXPECT_TRUE(ov::cellTextToValue(QStringLiteral("someday"), dao::dbDate, &ok).isNull());
    EXPECT_FALSE(ok);
    // Spaces around a number are ignored.
    EXPECT_EQ(ov::cellTextToValue(QStringLiteral(" 17 "), dao::dbLong, &ok), QVariant(17));
    EXPECT_TRUE(ok);
    ov::cellTextToValue(QStringLiteral("seventeen"), dao::dbLong, &ok);
    EXPECT_FALSE(ok);
    // Yes is stored as -1, the same value that the Yes/No format shows as Yes.
    EXPECT_EQ(ov::cellTextToValue(QStringLiteral("Yes"), dao::dbBoolean, &ok), QVariant(-1));
}

TEST(ValueItems, TranslateBothWays)
{
    ov::ValueItems items;
    items.add(0, QString());
    items.add(7, QStringLiteral("Taxes"));
    items.add(3, QStringLiteral("Bills"));
    items.sorted = true;
    // Values match across types: the double 7.0 finds the integer 7, and the text "3" finds 3.
    // Null finds nothing, not even the pair for 0.
    ASSERT_TRUE(items.findValue(QVariant(7.0)));
    EXPECT_EQ(items.findValue(QVariant(7.0))->text, QStringLiteral("Taxes"));
    EXPECT_EQ(items.findValue(QStringLiteral("3"))->text, QStringLiteral("Bills"));
    EXPECT_EQ(items.findValue(QVariant()), nullptr);
    ASSERT_TRUE(items.findText(QStringLiteral("taxes")));
    EXPECT_EQ(items.findText(QStringLiteral("taxes"))->value, QVariant(7));
    // The order is by text, not by value or by the order added, so the blank text comes first.
    EXPECT_EQ(items.comboTexts(), (QStringList{QString(), QStringLiteral("Bills"), QStringLiteral("Taxes")}));
}

} // namespace
