// The schema description itself: the relations between its tables that the
// rest of the program relies on. The file made from it is checked in
// NewDatabaseTest.

#include "data/SchemaTables.h"
#include "data/StoredQueries.h"
#include "engine/Constants.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using ov::schema::FieldLayout;
using ov::schema::TableLayout;

// Looks a table up by name. A missing table is recorded as a failure but does not end the test, so
// the caller then gets a static empty layout and the returned reference stays valid either way.
const TableLayout& table(const char* name)
{
    const TableLayout* t = ov::schema::findTable(QString::fromLatin1(name));
    EXPECT_NE(t, nullptr) << name;
    static const TableLayout none{"", {}, {}};
    return t ? *t : none;
}

TEST(SchemaTablesTest, EmptiedTrashTakesWholeItemsRows)
{
    const TableLayout& items = table("Items");
    const TableLayout& trash = table("EmptiedTrash");
    ASSERT_EQ(items.fields.size(), 13u);
    // The loop indexes both lists with one counter, so unequal lengths have to end the test before
    // it starts.
    ASSERT_EQ(trash.fields.size(), items.fields.size());
    for (size_t i = 0; i < items.fields.size(); ++i) {
        const FieldLayout& a = items.fields[i];
        const FieldLayout& b = trash.fields[i];
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.type, b.type) << a.name;
        EXPECT_EQ(a.size, b.size) << a.name;
        EXPECT_EQ(a.attributes, b.attributes) << a.name;
        // Only the presence of a default is compared, not its text.
        EXPECT_EQ(a.defaultValue == nullptr, b.defaultValue == nullptr) << a.name;
        // Positions are shifted by one between the tables: a field at 5 in Items must stand at 4
        // in EmptiedTrash.
        EXPECT_EQ(a.ordinalPosition, b.ordinalPosition + 1) << a.name;
    }
    ASSERT_EQ(trash.indexes.size(), items.indexes.size());
}

TEST(SchemaTablesTest, EveryIndexNamesFieldsOfItsTableAndOnlyPrimaryKeyIsPrimary)
{
    for (const TableLayout& t : ov::schema::tables()) {
        QStringList fieldNames;
        // Starting at -1 lets the first field have position 0. After that, gaps are accepted but a
        // repeated or falling position fails.
        int lastPosition = -1;
        for (const FieldLayout& f : t.fields) {
            fieldNames << QString::fromLatin1(f.name);
            EXPECT_GT(f.ordinalPosition, lastPosition) << t.name << "." << f.name;
            lastPosition = f.ordinalPosition;
            // Only text and memo may be asked to allow "".
            if (!ov::schema::isTextType(f.type)) {
                EXPECT_FALSE(f.allowZeroLength) << t.name << "." << f.name;
            }
        }
        for (const auto& ix : t.indexes) {
            // An index over two fields reads like "+A;+B". Each piece needs its own plus sign,
            // which mid(1) drops before the name is looked up; an empty piece fails as well.
            for (const QString& field : QString::fromLatin1(ix.fields).split(QLatin1Char(';'))) {
                ASSERT_TRUE(field.startsWith(QLatin1Char('+'))) << t.name << "." << ix.name;
                EXPECT_TRUE(fieldNames.contains(field.mid(1))) << t.name << "." << ix.name;
            }
            // The equality works both ways: an index named PrimaryKey must be primary, and one
            // with another name must not be.
            EXPECT_EQ(ix.primary, QLatin1String(ix.name) == QLatin1String("PrimaryKey")) << t.name;
        }
    }
}

TEST(SchemaTablesTest, QueryTextsKeepTheirTrailingBlanksAndCreationOrder)
{
    QStringList all;
    for (const auto& q : ov::schema::storedQueries()) {
        all << QString::fromLatin1(q.name);
        const QString sql = QString::fromLatin1(q.sql);
        EXPECT_TRUE(sql.endsWith(QLatin1String(";  "))) << q.name;
        EXPECT_FALSE(sql.endsWith(QLatin1String("   "))) << q.name;
    }
    EXPECT_EQ(all, (QStringList{"Q_CountLocIDStatuses", "Q_LocationStatusCross", "Q_CountOpenFolders",
                                "Q_GetLocationID", "Q_CountViewableLocations"}));
    QStringList created;
    for (const auto& q : ov::schema::creationQueries())
        created << QString::fromLatin1(q.name);
    // Creation uses three of the five texts, and Q_CountOpenFolders comes before
    // Q_LocationStatusCross here, the reverse of the full list.
    EXPECT_EQ(created, (QStringList{"Q_CountLocIDStatuses", "Q_CountOpenFolders", "Q_LocationStatusCross"}));

    // CR and LF each become one blank, giving two between the clauses, and the blanks left at the
    // end are cut off.
    EXPECT_EQ(ov::schema::normalizedQueryText(QStringLiteral("SELECT a\r\nFROM t;\r\n")),
              QStringLiteral("SELECT a  FROM t;"));
}

} // namespace
