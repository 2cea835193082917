// The report database over a known filing database: its rows, its making
// anew for every report, and the ways it cannot be made.

#include "reports/ReportFixture.h"

#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportStatements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using ovtest::ReportTest;

class CreateReportTableTest : public ReportTest {
protected:
    // The query is taken by value, so one built in the call can be passed and changes made to it
    // stay here. The names are read without an order, which leaves them as the report's own
    // statement put them into the table.
    QStringList itemsOf(ov::clsQuery q)
    {
        EXPECT_TRUE(ov::CreateReportTable(q));
        return reportColumn(QStringLiteral("ItemName"));
    }
};

TEST_F(CreateReportTableTest, FixedReportsHoldTheirRowsInOrder)
{
    ov::clsQuery q = ov::CategoryReportQuery();
    ASSERT_TRUE(ov::CreateReportTable(q));
    EXPECT_EQ(reportColumn(QStringLiteral("CatName")), (QStringList{"Bills", "Taxes"}));
    EXPECT_EQ(reportColumn(QStringLiteral("GroupField")), (QStringList{"1", "1"}));

    q = ov::LocationReportQuery();
    ASSERT_TRUE(ov::CreateReportTable(q));
    QStringList expected;
    // The expected names come from the filing database itself, as it may hold locations besides
    // the fixture's three.
    for (const QVariantList& row : rows(db(), QStringLiteral("SELECT LocName FROM Locations ORDER BY LocName")))
        expected << row.value(0).toString();
    EXPECT_EQ(reportColumn(QStringLiteral("LocName")), expected);
    // Without this, two empty lists would compare equal and the check above would prove nothing.
    EXPECT_TRUE(expected.contains(QStringLiteral("Drawer")));
    EXPECT_EQ(prompts->count(), 0) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
}

// Two transfers go in that differ in IsConfirmed: Water's is still open, that of Tax 2023 is done.
// Only the first may reach the table.
TEST_F(CreateReportTableTest, TransferReportHoldsOnlyPendingTransfers)
{
    const int water = scalar(QStringLiteral("SELECT ID FROM Items WHERE ItemName = 'Water'"));
    const int tax = scalar(QStringLiteral("SELECT ID FROM Items WHERE ItemName = 'Tax 2023'"));
    exec(QStringLiteral("INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, NewItemID, "
                        "IsConfirmed, TransferDate, IsCancelled, TransferType) VALUES (1, %1, 1, %2, %3, 2, False, "
                        "#3/1/99#, False, 'M')")
             .arg(cabinet)
             .arg(water)
             .arg(box));
    exec(QStringLiteral("INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, NewItemID, "
                        "IsConfirmed, TransferDate, IsCancelled, TransferType) VALUES (2, %1, 3, %2, %3, 1, True, "
                        "#3/1/99#, False, 'D')")
             .arg(cabinet)
             .arg(tax)
             .arg(box));
    ov::clsQuery q = ov::TransferReportQuery();
    ASSERT_TRUE(ov::CreateReportTable(q));
    const QList<QVariantList> r =
        reportRows(QStringLiteral("SELECT ItemName, OldLoc, NewLoc, TransferType FROM ReportTable"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("Water"));
    // simplified() folds runs of blanks into one, so the padding between location and container
    // number does not matter.
    EXPECT_EQ(r[0][1].toString().simplified(), QStringLiteral("Cabinet 1"));
    EXPECT_EQ(r[0][2].toString().simplified(), QStringLiteral("Box 2"));
}

TEST_F(CreateReportTableTest, ItemReportsFollowTheirChoices)
{
    using ov::ItemReportQuery;
    const QStringList drawerByName{"Apartment lease", "Electricity", "Tax 2024"};
    // The seventh argument chooses the order: true sorts by name, false by container number, which
    // in the drawer gives 1 Tax 2024, 2 Electricity, 4 Apartment lease.
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "", "", "", "", true, false)), drawerByName);
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "", "", "", "", false, false)),
              (QStringList{"Tax 2024", "Electricity", "Apartment lease"}));
    // A date box holding no date adds no condition.
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "99/99/99", "later", "", "", true, false)), drawerByName);
    // The third argument is the earliest date: Electricity, from June 1997, drops out, while the
    // items of March 1998 and January 1999 stay.
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "1/1/98", "", "", "", true, false)),
              (QStringList{"Apartment lease", "Tax 2024"}));
    // A range of container numbers with both ends included: 2 is Electricity and 4 the lease,
    // while 3 is empty and stays out.
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "", "", "2", "4", true, false)),
              (QStringList{"Apartment lease", "Electricity"}));
    // No location but a category: the bills are found in the drawer as well as in the cabinet.
    EXPECT_EQ(itemsOf(ItemReportQuery(-1, bills, "", "", "", "", true, false)), (QStringList{"Electricity", "Water"}));
    // Empty containers come along when asked for.
    EXPECT_EQ(itemsOf(ItemReportQuery(drawer, -1, "", "", "", "", false, true)).size(), 5);
    // Sorted by location first and by name within it, so both items of the cabinet come before the
    // three of the drawer, and Water stands before Apartment lease.
    EXPECT_EQ(itemsOf(ov::RetentionReportQuery(-1, "", "", "", "", true, false)),
              (QStringList{"Tax 2023", "Water", "Apartment lease", "Electricity", "Tax 2024"}));
    EXPECT_EQ(prompts->count(), 0) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
}

// Two reports in a row: the second makes the file anew, so it holds only
// its own table and rows.
TEST_F(CreateReportTableTest, SecondReportReplacesTheFirst)
{
    ov::clsQuery items = ov::ItemReportQuery(-1, -1, "", "", "", "", true, false);
    ASSERT_TRUE(ov::CreateReportTable(items));
    EXPECT_EQ(reportRows(QStringLiteral("SELECT * FROM ReportTable")).size(), 5);
    ov::clsQuery cats = ov::CategoryReportQuery();
    ASSERT_TRUE(ov::CreateReportTable(cats));
    // Opened here instead of through reportRows, since the table's field list is needed as well as
    // its rows.
    auto report = dao::Workspaces(0)->OpenDatabase(reportDb(), false, true);
    ASSERT_TRUE(report);
    EXPECT_EQ(rows(*report, QStringLiteral("SELECT * FROM ReportTable")).size(), 2);
    QStringList fields;
    dao::FieldCollection& f = report->TableDefs(QStringLiteral("ReportTable"))->Fields();
    for (int i = 0; i < f.Count(); ++i)
        fields << f(i).Name();
    EXPECT_TRUE(fields.contains(QStringLiteral("CatName")));
    EXPECT_FALSE(fields.contains(QStringLiteral("ItemName")));
    report->Close();
    // Plain: it opens without a password, and only this user may read it.
    EXPECT_EQ(QFileInfo(reportDb()).permissions()
                  & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              QFileDevice::Permissions());
}

// The quotes and brackets have a meaning in SQL, and 255 characters are the most a Text field
// holds. The items are read by container number, so the expected order does not depend on how such
// characters sort.
TEST_F(CreateReportTableTest, NamesWithQuotesAndFullLength)
{
    const QString quoted = QStringLiteral("O'Brien \"Tax\" [2024] <%>");
    const QString full = QString(255, QLatin1Char('x'));
    fileItem(box, 1, quoted);
    fileItem(box, 2, full);
    EXPECT_EQ(itemsOf(ov::ItemReportQuery(box, -1, "", "", "", "", false, false)), (QStringList{quoted, full}));
}

// A report directory on a path with blanks, a quote and letters beyond ASCII.
TEST_F(CreateReportTableTest, ReportDirectoryWithBlanksQuotesAndNonAscii)
{
    // Replaces the folder SetUp chose; TearDown still restores the original one, as the saved
    // value is not touched. The path ends up between double quotes in the statement's IN clause,
    // which is why a quote in the folder's name is worth a test.
    useReportDir(dir.filePath(QStringLiteral("Berichte für \"Ablage\" 2024")));
    EXPECT_EQ(itemsOf(ov::ItemReportQuery(cabinet, -1, "", "", "", "", true, false)),
              (QStringList{"Tax 2023", "Water"}));
    EXPECT_TRUE(QFileInfo::exists(reportDir() + QStringLiteral("RTable.mdb")));
}

TEST_F(CreateReportTableTest, StatementRefusedIsShownAndTheFileStaysWithoutTable)
{
    ov::clsQuery q;
    q.SelectClause = QStringLiteral("SELECT NoSuchField");
    q.FromClause = QStringLiteral("FROM Items");
    prompts->expectMessage();
    // True although the statement was refused: the result tells whether a fresh report file could
    // be made, not whether the table got into it. Callers find out about the missing table when
    // they read it.
    EXPECT_TRUE(ov::CreateReportTable(q));
    EXPECT_TRUE(prompts->last().text.startsWith(
        QStringLiteral("The Execute statement failed: SELECT NoSuchField INTO ReportTable IN \"") + reportDb()))
        << qPrintable(prompts->last().text);
    auto report = dao::Workspaces(0)->OpenDatabase(reportDb(), false, true);
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->TableDefs(QStringLiteral("ReportTable")));
    // Looking up the missing table leaves an error behind, which must not be taken for the result
    // of a later call.
    dao::Err().Clear();
    report->Close();
}

TEST_F(CreateReportTableTest, NoFreshFileMeansNoReport)
{
    const QString internal = QStringLiteral("An error occured while trying to create a temp table for a report.");
    // The old file cannot go (a folder holding a file stands in its place).
    QDir().mkpath(reportDb());
    ASSERT_TRUE(dir.write(QStringLiteral("Reports/RTable.mdb/keep"), "x"));
    ov::clsQuery q = ov::CategoryReportQuery();
    prompts->expectMessage();
    EXPECT_FALSE(ov::CreateReportTable(q));
    EXPECT_TRUE(prompts->last().text.contains(internal)) << qPrintable(prompts->last().text);
    // Out of the way again, so that the next case fails or succeeds for its own reason only.
    QDir(reportDb()).removeRecursively();

    // A report directory that cannot be written (below a plain file, which
    // holds for every user): the report database goes to this user's cache
    // folder, the templates stay where they are.
    ASSERT_TRUE(dir.write(QStringLiteral("plain"), "x"));
    // Set directly, because useReportDir would try to make this folder and copy the templates into
    // it, which cannot work below a plain file.
    ov::directories().ReportDir = dir.filePath(QStringLiteral("plain/Reports/"));
    state.setEnv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    EXPECT_TRUE(ov::CreateReportTable(q));
    EXPECT_EQ(ov::ReportDatabasePath(), dir.filePath(QStringLiteral("cache/orvane/RTable.mdb")));
    // The move to the cache folder happens without a message, so the prompt of the first case is
    // still the only one.
    EXPECT_EQ(prompts->count(), 1); // only the first one
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("cache/orvane"))).permissions() & 0077, 0);
    // Neither can be written.
    state.setEnv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("plain/cache")).toUtf8());
    prompts->expectMessage();
    EXPECT_FALSE(ov::CreateReportTable(q));
    EXPECT_TRUE(prompts->last().text.contains(internal)) << qPrintable(prompts->last().text);
    // Failing to make the report file is reported but must not end the program.
    EXPECT_EQ(shutDowns, 0);
}

} // namespace
