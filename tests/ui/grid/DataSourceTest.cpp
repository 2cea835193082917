// Binding: the statement's rows, read as they are needed, re-read on refresh.

#include "GridFixture.h"

#include "ui/grid/GridModel.h"
#include "engine/Dao.h"

#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace gridtest {
namespace {

// Follows rows from the SQL statement through the data source into the grid. After bind() the grid
// holds a first batch and reads more on scrolling, on fetchAllRows() or on a jump to the end. A
// new record source or database name is set first and takes effect with Refresh(), which returns
// false and raises the error signal when the read fails.
TEST_F(GridTest, ManyRowsAreReadAsTheyAreScrolledTo)
{
    makeThings(1500);
    bind();
    // Only a first batch is read; the rest waits for the scroll bar.
    EXPECT_EQ(grid->rowCount(), ov::GridModel::kFirstBatch);
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("Thing 1"));
    QScrollBar* bar = grid->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(grid->rowCount(), ov::GridModel::kFirstBatch);
    // One jump of the scroll bar reads some more rows but not the whole set.
    EXPECT_LT(grid->rowCount(), 1500);
    grid->fetchAllRows();
    ASSERT_EQ(grid->rowCount(), 1500);
    EXPECT_EQ(grid->cellText(1499, 0), QStringLiteral("Thing 1500"));
    EXPECT_EQ(grid->fieldValue(1499, QStringLiteral("ID")).toInt(), 1500);
    // Ctrl+End reaches the last row of the set, not of the rows read.
    source->Refresh();
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), 1499);
    QTest::keyClick(grid->view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), 0);
}

TEST_F(GridTest, RefreshReReadsAndAnEmptySourceShowsNothing)
{
    makeThings(3);
    bind();
    EXPECT_EQ(grid->rowCount(), 3);
    exec(QStringLiteral("INSERT INTO Things (ID, Name, Kind) VALUES (4, 'Thing 4', 1)"));
    // The row was inserted past the grid, so it does not show until the source is refreshed.
    EXPECT_EQ(grid->rowCount(), 3);
    source->Refresh();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->row(), 0);

    source->setRecordSource(QString());
    // An empty record source is not an error: Refresh() succeeds, but there is no recordset and
    // the current row is -1.
    EXPECT_TRUE(source->Refresh());
    EXPECT_EQ(source->Recordset(), nullptr);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->row(), -1);
    EXPECT_EQ(grid->text(), QString());

    source->setRecordSource(QStringLiteral("SELECT * FROM Things WHERE ID > 100"));
    EXPECT_TRUE(source->Refresh());
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(GridTest, AFailedReadRaisesTheErrorEventAndShowsNoRows)
{
    makeThings(3);
    bind();
    int number = 0;
    QObject::connect(source.get(), &ov::DataSource::error, [&](int n, const QString&, bool* show) {
        number = n;
        *show = false;
    });
    source->setRecordSource(QStringLiteral("SELECT Nonsense FROM NoSuchTable"));
    EXPECT_FALSE(source->Refresh());
    EXPECT_NE(number, 0);
    EXPECT_EQ(grid->rowCount(), 0);
    // Without a handler that takes it, the engine's text is shown.
    dao::Err().Clear();
    // With no arguments this drops every connection to the source's signals, including any the
    // grid made, so the grid is given its source again.
    source->disconnect();
    grid->setDataSource(source.get());
    prompts->expectMessage();
    EXPECT_FALSE(source->Refresh());
    EXPECT_EQ(prompts->count(), 1);
}

TEST_F(GridTest, ADatabaseByPathOtherThanTheProgramsIsOpenedForTheGrid)
{
    makeThings(2);
    const QString other = dir.filePath(QStringLiteral("other.ovd"));
    {
        // The second database has the same table with one row of its own, so the row count and the
        // text both tell which database was read.
        auto db = dao::Workspaces(0)->CreateDatabase(other);
        ASSERT_TRUE(db);
        ASSERT_TRUE(makeThingsTable(*db));
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Things (ID, Name) VALUES (9, 'Elsewhere')")));
        // Closed here so that the grid opens the file afresh by its path.
        db->Close();
    }
    bind();
    source->setDatabaseName(other);
    source->Refresh();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("Elsewhere"));
}

} // namespace
} // namespace gridtest
