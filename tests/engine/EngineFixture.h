/*
 * Gives each engine test an empty temporary folder and the engine's workspace, and builds database
 * files in that folder through the engine's own calls. A test usually calls makeFile, which leaves
 * a closed file, then opens it and reads single values with scalar to compare. Problems in
 * makeFile and open are recorded as test failures without stopping the test, so a caller that uses
 * the result has to check it first. The workspace comes from the engine and is not owned here, so
 * TearDown ends transactions a test left open.
 */
#pragma once
// A scratch folder per test and a small filing-like schema to work on.

#include "engine/Dao.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check in SetUp keeps the test body from running, so tests can rely on the folder
        // and on ws.
        ASSERT_TRUE(m_dir.isValid());
        dao::Err().Clear();
        ws = dao::Workspaces(0);
        ASSERT_NE(ws, nullptr);
    }
    void TearDown() override
    {
        // Transactions nest, so one Rollback may not be enough. This also runs after a failed
        // ASSERT left a test in the middle of a transaction.
        while (ws->transactionLevel() > 0)
            ws->Rollback();
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Items(ID Long, Name Text(20), Note Memo, Qty Double, Due Date, Tagged Yes/No, LocID, Status)
    // and Locs(LocID Long, LocName Text(50)), closed again.
    QString makeFile(const QString& name = QStringLiteral("t.ovd"))
    {
        const QString p = path(name);
        auto db = ws->CreateDatabase(p, QString::fromLatin1(dao::dbLangGeneral), dao::dbVersion30);
        EXPECT_TRUE(db) << dao::Err().Description.toStdString();
        // EXPECT does not end the function, so a null database has to be caught here before it is
        // used.
        if (!db)
            return p;
        auto items = db->CreateTableDef(QStringLiteral("Items"));
        auto id = items->CreateField(QStringLiteral("ID"), dao::dbLong);
        id->setDefaultValue(QStringLiteral("0"));
        items->Fields().Append(id);
        auto nm = items->CreateField(QStringLiteral("Name"), dao::dbText, 20);
        // Lets the tests store an empty string in Name as well as Null.
        nm->setAllowZeroLength(true);
        items->Fields().Append(nm);
        items->Fields().Append(items->CreateField(QStringLiteral("Note"), dao::dbMemo));
        items->Fields().Append(items->CreateField(QStringLiteral("Qty"), dao::dbDouble));
        items->Fields().Append(items->CreateField(QStringLiteral("Due"), dao::dbDate));
        items->Fields().Append(items->CreateField(QStringLiteral("Tagged"), dao::dbBoolean));
        auto loc = items->CreateField(QStringLiteral("LocID"), dao::dbLong);
        loc->setDefaultValue(QStringLiteral("0"));
        items->Fields().Append(loc);
        auto status = items->CreateField(QStringLiteral("Status"), dao::dbLong);
        status->setDefaultValue(QStringLiteral("0"));
        items->Fields().Append(status);
        // The key is attached to the definition before the table is appended, so table and key are
        // made together. Tests that count the indexes of Items include this one.
        auto pk = items->CreateIndex(QStringLiteral("PrimaryKey"));
        pk->setFields(QStringLiteral("+ID"));
        pk->setPrimary(true);
        items->Indexes().Append(pk);
        EXPECT_TRUE(db->TableDefs().Append(items)) << dao::Err().Description.toStdString();

        auto locs = db->CreateTableDef(QStringLiteral("Locs"));
        locs->Fields().Append(locs->CreateField(QStringLiteral("LocID"), dao::dbLong));
        auto ln = locs->CreateField(QStringLiteral("LocName"), dao::dbText, 50);
        ln->setAllowZeroLength(true);
        locs->Fields().Append(ln);
        EXPECT_TRUE(db->TableDefs().Append(locs)) << dao::Err().Description.toStdString();
        // Closed so that a test can open the file exclusively or work on its bytes directly.
        db->Close();
        return p;
    }

    // Returns null after a failed open, with the failure already recorded. Tests that expect an
    // open to fail call ws->OpenDatabase themselves instead.
    std::shared_ptr<dao::Database> open(const QString& p, bool exclusive = false, const QString& connect = QString())
    {
        auto db = ws->OpenDatabase(p, exclusive, false, connect);
        EXPECT_TRUE(db) << dao::Err().Number << " " << dao::Err().Description.toStdString();
        return db;
    }

    // One statement's first column of the first row, or Null.
    static QVariant scalar(dao::Database& db, const QString& sql)
    {
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        // A failed query and an empty result both give an invalid QVariant, which a comparison
        // with an expected number or text then reports.
        if (!rs || rs->EOF_())
            return {};
        return rs->Fields(0).Value();
    }

    dao::Workspace* ws = nullptr;
    QTemporaryDir m_dir;
};

inline std::string errText()
{
    return std::to_string(dao::Err().Number) + " " + dao::Err().Description.toStdString();
}

} // namespace enginetest
