// Key filters, the date box check, lists and the fast-find memory.

#include "ui/Utilities.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ov;

TEST(Utilities, KeyFiltersLetThroughTheirCharactersOnly)
{
    struct Case {
        int key;
        bool date;
        bool digit;
    };
    // A filter returns the key itself when it lets it through and 0 when it does not. For '/' the
    // date filter returns '/' and the digit filter 0. The codes 8, 9 and 13 are Backspace, Tab and
    // Enter, which both let through; 27, Esc, gives 0 here.
    const Case cases[] = {
        {8, true, true},     {9, true, true},     {13, true, true},    {'0', true, true},
        {'9', true, true},   {'/', true, false},  {'-', true, false},  {'.', false, false},
        {':', false, false}, {'a', false, false}, {' ', false, false}, {27, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateKeyFilter(c.key), c.date ? c.key : 0) << c.key;
        EXPECT_EQ(DigitKeyFilter(c.key), c.digit ? c.key : 0) << c.key;
    }
}

TEST(Utilities, InstalledFiltersDropTypedCharacters)
{
    QLineEdit date, digits;
    InstallDateKeyFilter(&date);
    InstallDigitKeyFilter(&digits);
    QTest::keyClicks(&date, QStringLiteral("12/a2-1x"));
    QTest::keyClicks(&digits, QStringLiteral("4-2/x7"));
    // The letters a and x are dropped and the rest is kept in order. The filter looks at single
    // characters, so text that is no complete date can still be typed; CheckDateField judges the
    // whole.
    EXPECT_EQ(date.text(), QStringLiteral("12/2-1"));
    EXPECT_EQ(digits.text(), QStringLiteral("427"));
}

// Esc passes the filters, so a dialog's Esc still cancels it from a date
// or number box (the filters took it for a typed character and dropped it).
TEST(Utilities, EscapeGoesThroughTheFiltersToItsDialog)
{
    // Both functions have the same signature, so one loop over their addresses covers them.
    for (auto install : {&InstallDateKeyFilter, &InstallDigitKeyFilter}) {
        QDialog dialog;
        auto* box = new QLineEdit(&dialog);
        install(box);
        dialog.show();
        box->setFocus();
        bool rejected = false;
        QObject::connect(&dialog, &QDialog::rejected, [&] { rejected = true; });
        // The line edit has no use for Esc itself, so the key goes on to the parent dialog, which
        // rejects. A filter that swallowed it would leave the flag false.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(rejected);
    }
}

TEST(Utilities, CheckDateFieldRewritesGoodDatesAndRefusesOthers)
{
    ovtest::ScopedPrompter p;
    QLineEdit box;
    struct Case {
        const char* typed;
        bool ok;
        const char* after;
    };
    // Month comes first: 3/5/2026 becomes 3/5/26, and 2026-12-01 becomes 12/1/26. Blanks count as
    // no date and are emptied. 2/30/26 has the right form but names no day.
    const Case cases[] = {
        {"3/5/2026", true, "3/5/26"},  {"2026-12-01", true, "12/1/26"}, {"  ", true, ""},
        {"2/30/26", false, "2/30/26"}, {"soon", false, "soon"},
    };
    for (const Case& c : cases) {
        box.setText(QString::fromLatin1(c.typed));
        // A message is announced for the refused rows alone, so one that appears for a good date
        // is unexpected and fails.
        if (!c.ok)
            p->expectMessage();
        EXPECT_EQ(CheckDateField(&box), c.ok) << c.typed;
        EXPECT_EQ(box.text(), QString::fromLatin1(c.after)) << c.typed;
        if (!c.ok) {
            EXPECT_EQ(p->last().text, QStringLiteral("Please enter a valid date."));
            EXPECT_EQ(p->last().helpContext, 10007);
            // The refused text stays in the box and is selected, so the next key typed replaces
            // it.
            EXPECT_EQ(box.selectedText(), box.text());
        }
    }
}

TEST(Utilities, ListsAndBoxes)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Cabinet"), 7);
    combo.addItem(QStringLiteral("Box"), 9);
    combo.setCurrentIndex(-1);
    // With nothing selected the answer is -1 and not a null value, so callers can compare it as a
    // number.
    EXPECT_EQ(SelectedItemData(&combo), QVariant(-1));
    SelectComboText(&combo, QStringLiteral("Box"));
    EXPECT_EQ(SelectedItemData(&combo).toInt(), 9);
    SelectComboText(&combo, QStringLiteral("box"));
    // Matching is case-sensitive, and a text without a match clears the selection instead of
    // leaving "Box" chosen.
    EXPECT_EQ(combo.currentIndex(), -1);

    QListWidget list;
    auto* item = new QListWidgetItem(QStringLiteral("Taxes"), &list);
    item->setData(Qt::UserRole, 12);
    // The list has an item, but none is current, so the answer is again -1.
    EXPECT_EQ(SelectedItemData(&list), QVariant(-1));
    list.setCurrentItem(item);
    EXPECT_EQ(SelectedItemData(&list).toInt(), 12);

    QCheckBox check;
    SetCheckBox(&check, -1);
    // Ticked is -1 and not 1, the value that goes in through SetCheckBox and comes out again.
    EXPECT_EQ(CheckBoxIsTicked(&check), -1);
    SetCheckBox(&check, 0);
    EXPECT_EQ(CheckBoxIsTicked(&check), 0);

    EXPECT_EQ(NullToText(QVariant()), QString());
    EXPECT_EQ(NullToText(QVariant(5)), QStringLiteral("5"));
    EXPECT_EQ(FieldValueOrZero(QVariant()).toInt(), 0);
    EXPECT_EQ(FieldValueOrZero(QVariant(QStringLiteral("x"))).toString(), QStringLiteral("x"));
    // The byte E9 is taken as Latin-1; read as UTF-8 it would be an incomplete sequence.
    EXPECT_EQ(BytesToText(QByteArray("a\xe9", 2)), QString::fromLatin1("a\xe9"));
    // Case does not matter for table names, but the whole name must match: "Item" does not find
    // "Items".
    EXPECT_TRUE(TableExists(QStringLiteral("items"), {QStringLiteral("Items"), QStringLiteral("Locations")}));
    EXPECT_FALSE(TableExists(QStringLiteral("Item"), {QStringLiteral("Items")}));
}

TEST(Utilities, RememberFastFindTextMovesTheTextToTheTop)
{
    QComboBox box;
    box.setEditable(true);
    box.addItems({QStringLiteral("taxes"), QStringLiteral("car"), QStringLiteral("house")});
    box.setEditText(QStringLiteral("car"));
    RememberFastFindText(&box);
    // The text was in the list already, so it is moved and not added twice: taxes, car, house
    // becomes car, taxes, house.
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), QStringLiteral("car"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("taxes"));
    EXPECT_EQ(box.currentText(), QStringLiteral("car"));

    box.setEditText(QStringLiteral("insurance"));
    RememberFastFindText(&box);
    // A new text is put in front and nothing is removed, so three entries become four.
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("insurance"));
    EXPECT_EQ(box.currentText(), QStringLiteral("insurance"));
}
