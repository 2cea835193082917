/*
 * Sets up and removes what each grid test runs on: a new database file with an empty Things table,
 * installed as the program's current database, and a grid and data source not yet connected. A
 * test fills the table with makeThings and then calls bind, which ties the grid to the source and
 * shows it, so cell and header positions are usable only after that. Reading through stored opens
 * a recordset of its own, which tells what the table holds apart from what the grid displays.
 */
#include "GridFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace gridtest {

bool makeThingsTable(dao::Database& db)
{
    auto td = db.CreateTableDef(QStringLiteral("Things"));
    td->Fields().Append(td->CreateField(QStringLiteral("ID"), dao::dbLong));
    td->Fields().Append(td->CreateField(QStringLiteral("Name"), dao::dbText, 50));
    td->Fields().Append(td->CreateField(QStringLiteral("Kind"), dao::dbLong));
    td->Fields().Append(td->CreateField(QStringLiteral("Due"), dao::dbDate));
    return db.TableDefs().Append(td);
}

void GridTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    dao::Err().Clear();
    auto db = dao::Workspaces(0)->CreateDatabase(dbPath());
    ASSERT_TRUE(db) << qPrintable(dao::Err().Description);
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = dbPath();
    ASSERT_TRUE(makeThingsTable(*db));
    source = std::make_unique<ov::DataSource>();
    grid = std::make_unique<ov::DataGrid>();
    grid->resize(500, 300);
}

void GridTest::TearDown()
{
    // The grid was given a plain pointer to the source, so it goes first, and both go before the
    // database closes.
    grid.reset();
    source.reset();
    // TearDown also runs when an assertion ended SetUp early, and then there may be no database to
    // close.
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    dao::Workspaces(0)->Close();
}

bool GridTest::exec(const QString& sql)
{
    const bool ok = ov::currentDatabase()->Execute(sql);
    // A fatal ASSERT needs a void function, so the failure is recorded here and the caller gets
    // the result to act on.
    EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    return ok;
}

void GridTest::makeThings(int count)
{
    dao::Workspace* ws = dao::Workspaces(0);
    ws->BeginTrans();
    auto rs = ov::currentDatabase()->OpenRecordset(QStringLiteral("Things"), dao::dbOpenDynaset, dao::dbAppendOnly);
    ASSERT_TRUE(rs);
    for (int n = 1; n <= count; ++n) {
        rs->AddNew();
        rs->setValue(QStringLiteral("ID"), n);
        rs->setValue(QStringLiteral("Name"), QStringLiteral("Thing %1").arg(n));
        rs->setValue(QStringLiteral("Kind"), n % 3);
        // Even IDs are due n days after 1 January 2026, so ID 2 gets 3 January; odd IDs keep an
        // empty Due.
        rs->setValue(QStringLiteral("Due"),
                     n % 2 == 0 ? QVariant(QDateTime(QDate(2026, 1, 1).addDays(n), QTime(0, 0))) : QVariant());
        ASSERT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
    }
    rs->Close();
    ws->CommitTrans();
}

void GridTest::bind(const QString& sql)
{
    grid->clearColumns();
    grid->addColumn(QStringLiteral("Name"), QStringLiteral("Name"));
    grid->addColumn(QStringLiteral("Kind"), QStringLiteral("Kind"));
    grid->addColumn(QStringLiteral("Due"), QStringLiteral("Due"));
    source->setDatabaseName(dbPath());
    // Ordering by ID puts ID n on row n - 1, which the tests count on.
    source->setRecordSource(sql.isEmpty() ? QStringLiteral("SELECT * FROM Things ORDER BY ID") : sql);
    grid->setDataSource(source.get());
    source->Refresh();
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
}

QVariant GridTest::stored(int id, const QString& field)
{
    auto rs = ov::currentDatabase()->OpenRecordset(QStringLiteral("SELECT * FROM Things WHERE ID = %1").arg(id),
                                                   dao::dbOpenSnapshot);
    // The marker tells an absent row from a field that is null.
    if (!rs || rs->EOF_())
        return QStringLiteral("<missing>");
    return rs->value(field);
}

QPoint GridTest::cellCenter(int row, int column) const
{
    QTableView* v = grid->view();
    return v->visualRect(v->model()->index(row, column)).center();
}

void GridTest::clickRowHeader(int row, Qt::KeyboardModifiers modifiers)
{
    QHeaderView* rows = grid->view()->verticalHeader();
    // The section position already allows for scrolling, so the point fits the viewport that gets
    // the click.
    const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, p);
}

} // namespace gridtest
