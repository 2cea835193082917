#pragma once
// A database with one table "Things" of a given number of rows, opened as
// the program's database, a grid bound to it and shown offscreen.

#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace dao {
class Database;
}

namespace gridtest {

bool makeThingsTable(dao::Database& db);

class GridTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Things(ID, Name, Kind, Due): Name "Thing n", Kind n mod 3, Due for even n.
    void makeThings(int count);
    // Binds "SELECT ... FROM Things ORDER BY ID" (or sql) with columns
    // Name, Kind and Due, shows the grid and waits for it.
    void bind(const QString& sql = QString());
    QString dbPath() const { return dir.filePath(QStringLiteral("grid.ovd")); }
    QVariant stored(int id, const QString& field);
    bool exec(const QString& sql);
    QPoint cellCenter(int row, int column) const;
    // Clicks the row header of a row, with modifiers.
    void clickRowHeader(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts;
    std::unique_ptr<ov::DataSource> source;
    std::unique_ptr<ov::DataGrid> grid;
};

} // namespace gridtest
