#include "LifecycleFixture.h"

#include "data/StoredQueries.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "data/lifecycle/UpgradeDatabase.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace {

using ovtest::LifecycleTest;

class OpenDatabaseTest : public LifecycleTest {
protected:
    QString notValidText(const QString& file) const
    {
        return ov::ConvertEscapes(ov::SubstituteArgs(ov::LoadText(10016), {file}));
    }
    void expectNothingOpen()
    {
        EXPECT_FALSE(ov::currentDatabase());
        EXPECT_TRUE(ov::CurrentDatabasePath().isEmpty());
        EXPECT_TRUE(iniValue(QStringLiteral("Files"), QStringLiteral("LastDB")).isEmpty());
        EXPECT_FALSE(calls.join(QLatin1Char('|')).contains(QStringLiteral("opened")));
    }
    QByteArray bytes(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(OpenDatabaseTest, ValidFileIsOpenedAndRemembered)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    ASSERT_TRUE(ov::currentDatabase());
    EXPECT_EQ(ov::CurrentDatabasePath(), file);
    EXPECT_EQ(calls, QStringList{QStringLiteral("opened: filing.ovd")});
    EXPECT_EQ(iniValue(QStringLiteral("Files"), QStringLiteral("LastDB")), file);
    for (const ov::schema::StoredQueryText& stored : ov::schema::storedQueries())
        EXPECT_TRUE(ov::currentDatabase()->QueryDefs(QString::fromLatin1(stored.name))) << stored.name;
    dao::Err().Clear();
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(OpenDatabaseTest, FileThatIsNoDatabaseIsRefusedOnce)
{
    const QString file = path(QStringLiteral("letter.ovd"));
    ASSERT_TRUE(dir.write(QStringLiteral("letter.ovd"),
                          QByteArray("Dear Sir,\nthis is a letter, not a database.\n").repeated(50)));
    const QByteArray before = bytes(file);
    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenDatabaseFile(file));
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().text, notValidText(file));
    expectNothingOpen();
    EXPECT_EQ(bytes(file), before);
}

TEST_F(OpenDatabaseTest, DatabaseWithoutDBInfoIsRefusedAndLeftUntouched)
{
    // A database of some other program, with tables of the same names.
    const QString file = path(QStringLiteral("other.ovd"));
    {
        auto db = dao::Workspaces(0)->CreateDatabase(file);
        ASSERT_TRUE(db);
        makeTable(*db, QStringLiteral("Locations"), {QStringLiteral("LocID")});
        makeTable(*db, QStringLiteral("Items"), {QStringLiteral("LocID")});
        makeTable(*db, QStringLiteral("EmptiedTrash"), {QStringLiteral("LocID")});
        exec(*db, QStringLiteral("INSERT INTO Locations (LocID) VALUES (-1)"));
        db->Close();
    }
    const QByteArray before = bytes(file);
    // Runs with the validation (0) and without it (-1), because the refusal must not depend on
    // that step. The prompts add up over both rounds, hence the count of 2 afterwards.
    for (const int skip : {0, -1}) {
        ov::options().SkipOpenRepair = qint16(skip);
        prompts->expectMessage();
        EXPECT_FALSE(ov::OpenDatabaseFile(file));
        EXPECT_EQ(prompts->last().text, notValidText(file));
        expectNothingOpen();
    }
    EXPECT_EQ(prompts->count(), 2);
    // Compared before the file is opened again below, so that the result speaks for the two
    // refused opens alone.
    EXPECT_EQ(bytes(file), before) << "the file is only read";
    auto db = openShared(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT LocID FROM Locations")).toInt(), -1) << "nothing is renumbered";
    EXPECT_EQ(db->TableDefs(QStringLiteral("Locations"))->Fields().Count(), 1) << "no field is added";
    EXPECT_FALSE(db->QueryDefs(QStringLiteral("Q_GetLocationID"))) << "no query is added";
    dao::Err().Clear();
    db->Close();
}

TEST_F(OpenDatabaseTest, FilingFileWithoutDBInfoIsRefused)
{
    const QString file = makeFilingFile();
    {
        auto db = openExclusive(file);
        // Only this table goes from an otherwise complete filing file, so its absence alone must
        // be enough for the refusal.
        ASSERT_TRUE(db->TableDefs().Delete(QStringLiteral("DBInfo")));
        db->Close();
    }
    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenDatabaseFile(file));
    EXPECT_EQ(prompts->last().text, notValidText(file));
    expectNothingOpen();
}

TEST_F(OpenDatabaseTest, WrongPasswordCannotBeOpenedForSharedAccess)
{
    const QString file = makeFilingFile();
    {
        auto db = openExclusive(file);
        ASSERT_TRUE(db->NewPassword(QStringLiteral("vomqa51k"), QStringLiteral("another1")));
        db->Close();
    }
    ov::options().SkipOpenRepair = -1;
    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenDatabaseFile(file));
    EXPECT_TRUE(prompts->last().text.startsWith(ov::SubstituteArgs(ov::LoadText(10038), {file})
                                                + QStringLiteral("\n\nError: 3031")))
        << qPrintable(prompts->last().text);
    expectNothingOpen();
}

TEST_F(OpenDatabaseTest, FileHeldExclusivelyIsReportedAsAdminOnly)
{
    const QString file = makeFilingFile();
    auto holder = openExclusive(file);
    ASSERT_TRUE(holder);
    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenDatabaseFile(file));
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Can't open database '%1' with admin permission.").arg(file)))
        << qPrintable(prompts->last().text);
    expectNothingOpen();
    holder->Close();
}

TEST_F(OpenDatabaseTest, OldFileHasItsTrashRenumberedAndItsSchemaBroughtUpToDate)
{
    const QString file = makeFilingFile();
    {
        auto db = openExclusive(file);
        auto locations = db->TableDefs(QStringLiteral("Locations"));
        ASSERT_TRUE(locations->Fields().Delete(QStringLiteral("ReviewFreqString")));
        ASSERT_TRUE(
            locations->Fields().Append(locations->CreateField(QStringLiteral("DefaultReviewFreq"), dao::dbLong)));
        exec(*db, QStringLiteral("UPDATE Locations SET LocID = -1 WHERE LocID = -50"));
        exec(*db, QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (3, 'Cabinet')"));
        for (int id = 1; id <= 3; ++id)
            exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName) VALUES (%1, %1, -1, 'old')")
                          .arg(id));
        exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName) VALUES (4, 1, 3, 'kept')"));
        exec(*db,
             QStringLiteral("INSERT INTO EmptiedTrash (ID, NumItemID, LocID, ItemName) VALUES (9, 1, -1, 'gone')"));
        ASSERT_TRUE(db->TableDefs(QStringLiteral("Items"))->Indexes().Delete(QStringLiteral("LocationFileID")));
        db->Close();
    }
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    EXPECT_EQ(prompts->count(), 0);
    dao::Database& db = *ov::currentDatabase();
    EXPECT_EQ(value(db, QStringLiteral("SELECT Count(*) FROM Locations WHERE LocID = -1")).toInt(), 0);
    EXPECT_EQ(value(db, QStringLiteral("SELECT LocName FROM Locations WHERE LocID = -50")).toString(),
              QStringLiteral("Trash"));
    EXPECT_EQ(value(db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID = -50")).toInt(), 3);
    EXPECT_EQ(value(db, QStringLiteral("SELECT LocID FROM Items WHERE ID = 4")).toInt(), 3);
    EXPECT_EQ(value(db, QStringLiteral("SELECT LocID FROM EmptiedTrash WHERE ID = 9")).toInt(), -50);
    auto locations = db.TableDefs(QStringLiteral("Locations"));
    EXPECT_TRUE(locations->Fields().find(QStringLiteral("ReviewFreqString")));
    EXPECT_FALSE(locations->Fields().find(QStringLiteral("DefaultReviewFreq")));
    auto added = db.TableDefs(QStringLiteral("Items"))->Indexes(QStringLiteral("LocationFileID"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Fields(), QStringLiteral("+LocID;+NumItemID"));
    EXPECT_FALSE(added->Primary());
}

// The file already has a location -50, so moving -1 there would give two rows the same key. The
// item's LocID must then still be -1, whichever table was updated first, and the error must not
// stay pending for later calls.
TEST_F(OpenDatabaseTest, FailedTrashRenumberingChangesNothing)
{
    const QString file = makeFilingFile();
    auto db = openExclusive(file);
    // Both an old and a new Trash: the location renumbering breaks the key.
    exec(*db, QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (-1, 'Old trash')"));
    exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName) VALUES (1, 1, -1, 'old')"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::UpgradeDatabase(*db));
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("Unable to upgrade the TrashID.")));
    EXPECT_EQ(value(*db, QStringLiteral("SELECT LocID FROM Items WHERE ID = 1")).toInt(), -1) << "all or nothing";
    EXPECT_FALSE(dao::Err().pending());
    db->Close();
}

TEST_F(OpenDatabaseTest, SkipOpenRepairLeavesOutRepairAndCompaction)
{
    struct Case {
        int skipOpenRepair;
        bool validated;
    };
    // Only -1 skips the validation: 1 is not zero either, yet it validates like 0. Adding 1 to the
    // value gives the names skip1, skip0 and skip2, without a minus sign.
    for (const Case c : {Case{0, true}, Case{-1, false}, Case{1, true}}) {
        const QString name = QStringLiteral("skip%1.ovd").arg(c.skipOpenRepair + 1);
        const QString file = makeFilingFile(name);
        {
            // Mostly free pages: the validation compacts them away.
            auto db = openExclusive(file);
            exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (1, 1, -50, "
                                     "'Paper', '%1')")
                          .arg(QString(200000, QLatin1Char('x'))));
            // Deleting the row with its 200000 characters frees its pages but leaves the file
            // long, which gives compaction something to remove.
            exec(*db, QStringLiteral("DELETE FROM Items"));
            db->Close();
        }
        const qint64 before = QFileInfo(file).size();
        // The log is searched below, so lines from an earlier round must not be in it.
        QFile::remove(dir.logFile());
        ov::options().SkipOpenRepair = qint16(c.skipOpenRepair);
        ASSERT_TRUE(ov::OpenDatabaseFile(file)) << c.skipOpenRepair;
        EXPECT_EQ(logText().contains(QStringLiteral("Safe file is ")), c.validated) << c.skipOpenRepair;
        // The file shrinks exactly when it was validated; with -1 the free pages stay and the size
        // does not drop.
        EXPECT_EQ(QFileInfo(file).size() < before, c.validated) << c.skipOpenRepair;
        ov::currentDatabase()->Close();
        // The next round must begin with no current database, so this one is closed and let go.
        ov::currentDatabase().reset();
    }
    EXPECT_EQ(prompts->count(), 0);
}

} // namespace
