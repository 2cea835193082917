/*
 * Makes filing databases for tests and places them in the program-wide current database, which the
 * filing rules work on. A file is first created and closed, then opened into that slot together
 * with its path; closing clears both again. The row helpers and the database fixture use the slot
 * directly, so it must be filled before they are called, while the helpers that take a database
 * work on whichever one they are given. Many of them turn an engine error into a test failure with
 * the text from dao::Err().
 */
#include "support/FilingFixture.h"

#include "base/DateText.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"

#include <QFileInfo>

namespace ovtest {

bool makeFilingDatabase(const QString& path)
{
    // The second step fills the file made by the first, so it runs only when the schema was
    // created.
    return ov::CreateDatabaseSchema(path) && ov::InitializeNewDatabase(path);
}

bool openProgramDatabase(const QString& path)
{
    // The two flags mean not exclusive and not read-only. The result is kept in a local first, so
    // a failed open leaves the current database and its path as they were.
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db)
        return false;
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = path;
    return true;
}

void closeProgramDatabase()
{
    // The test for an open database allows a call when none is open, or a second call in a row.
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
}

int FilingRows::makeLocation(const QString& name, int capacity, const QString& freq, bool viewable)
{
    // The id 0 asks for a new location. The capacity call has to come second because it needs the
    // id returned here.
    const int id = ov::SaveLocation(0, name, QString(), capacity, viewable, freq);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ov::SetLocationCapacity(id, capacity));
    return id;
}

int FilingRows::fileItem(int locID, int number, const QString& name, const QString& keywords, int catID,
                         const QVariant& actionDate, int status, const QString& note)
{
    // Filing changes the row of an existing container and adds none, so the location must have
    // been made with enough capacity. A missing container fails the test and gives 0.
    auto rs = ov::GetContainer(locID, number);
    EXPECT_TRUE(rs) << "no container " << number;
    if (!rs)
        return 0;
    // DAO takes new field values only between Edit and Update; without Update they would be lost.
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), status);
    rs->setValue(QStringLiteral("ItemName"), name);
    rs->setValue(QStringLiteral("Keywords"), keywords.isEmpty() ? QVariant() : QVariant(keywords));
    rs->setValue(QStringLiteral("CatID"), catID);
    // The default argument is an empty QVariant, so an item filed without a date gets Null.
    rs->setValue(QStringLiteral("ActionDate"), actionDate);
    rs->setValue(QStringLiteral("ItemNote"), note.isEmpty() ? QVariant() : QVariant(note));
    EXPECT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
    return rs->value(QStringLiteral("ID")).toInt();
}

QStringList FilingRows::locationTables()
{
    QStringList out;
    // Each statement sorts by key fields, so two calls can be compared line by line whatever order
    // the engine stores the rows in.
    for (const char* sql : {"SELECT * FROM Locations ORDER BY LocID", "SELECT * FROM Items ORDER BY ID",
                            "SELECT * FROM IDTable ORDER BY TableName, FieldName"}) {
        auto rs = ov::currentDatabase()->OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList row;
            // Values are joined as text, in which Null and an empty string look the same.
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Fields(i).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
    }
    return out;
}

void FilingTest::SetUp()
{
    // Everything else in the fixture lives in this folder, so the test ends here if it could not
    // be made.
    ASSERT_TRUE(dir.isValid());
    state.recordExits();
}

QString FilingTest::makeFilingFile(const QString& name)
{
    const QString file = path(name);
    // The path is returned even after a failure, so the caller goes on and the test is already
    // marked as failed.
    if (!makeFilingDatabase(file))
        ADD_FAILURE() << "engine error " << dao::Err().Number << ": " << qPrintable(dao::Err().Description);
    return file;
}

bool FilingTest::openAsCurrent(const QString& file)
{
    // Unlike openProgramDatabase, this replaces the current database even when the open fails:
    // slot and path are then both empty and never disagree.
    ov::currentDatabase() = openShared(file);
    ov::CurrentDatabasePath() = ov::currentDatabase() ? file : QString();
    if (!ov::currentDatabase())
        return false;
    ov::CreateStoredQueries(*ov::currentDatabase());
    return true;
}

std::shared_ptr<dao::Database> FilingTest::openExclusive(const QString& file)
{
    // The true asks for exclusive use, so the open fails while another connection holds the file.
    auto db = dao::Workspaces(0)->OpenDatabase(file, true, false, QStringLiteral(";pwd=vomqa51k"));
    EXPECT_TRUE(db) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    return db;
}

std::shared_ptr<dao::Database> FilingTest::openShared(const QString& file, const QString& password)
{
    const QString key = password.isEmpty() ? ov::DatabasePassword() : password;
    // Returns null without failing the test, unlike openExclusive, so a test can check that an
    // open is refused.
    return dao::Workspaces(0)->OpenDatabase(file, false, false, QStringLiteral(";pwd=") + key);
}

void FilingTest::exec(dao::Database& db, const QString& sql)
{
    EXPECT_TRUE(db.Execute(sql)) << qPrintable(sql) << ": " << dao::Err().Number << " "
                                 << qPrintable(dao::Err().Description);
}

void FilingTest::makeTable(dao::Database& db, const QString& name, const QStringList& longFields)
{
    // The fields are added while the definition is still in memory; appending it to TableDefs at
    // the end is what creates the table.
    auto table = db.CreateTableDef(name);
    for (const QString& field : longFields)
        table->Fields().Append(table->CreateField(field, dao::dbLong));
    EXPECT_TRUE(db.TableDefs().Append(table)) << qPrintable(name) << ": " << qPrintable(dao::Err().Description);
}

QVariant FilingTest::value(dao::Database& db, const QString& sql)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // A statement that fails and one that finds no row give the same empty value. Where the
    // difference matters, rows() reports the failure.
    if (!rs || rs->EOF_())
        return {};
    return rs->Fields(0).Value();
}

QList<QVariantList> FilingTest::rows(dao::Database& db, const QString& sql)
{
    QList<QVariantList> out;
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    if (!rs) {
        ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
        return out;
    }
    while (!rs->EOF_()) {
        QVariantList row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row << rs->Fields(i).Value();
        out << row;
        rs->MoveNext();
    }
    return out;
}

QString FilingTest::iniValue(const QString& section, const QString& key) const
{
    return ov::ReadIni(section, key);
}

QStringList FilingTest::logLines() const
{
    QStringList lines;
    // Splitting at the line ends leaves an empty part after the last one, which is skipped.
    // Dropping the first comma field removes the time stamp: "time,A,B" becomes "A,B", and later
    // commas are kept.
    for (const QString& line : QString::fromUtf8(dir.read(QStringLiteral("audit.txt"))).split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty())
            lines << line.section(QLatin1Char(','), 1, -1);
    }
    return lines;
}

void FilingDbTest::SetUp()
{
    // The base class comes first, since the settings and sound files below need its checked folder
    // and guarded state.
    FilingTest::SetUp();
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds"), QStringLiteral("-1"));
    // A sound file per event the rules play, recorded by name.
    for (const char* event : {"UseOpenContainer", "UpdateField", "TOSS", "EMPTYTRASH"}) {
        // The settings get the full path while dir.write takes a name within the folder, so both
        // are derived from this one variable.
        const QString file = dir.filePath(QString::fromLatin1(event) + QStringLiteral(".wav"));
        dir.write(QFileInfo(file).fileName(), "RIFF");
        ov::WriteIni(QStringLiteral("Sounds"), QString::fromLatin1(event), file);
    }
    state.recordSounds();
    // Creating closes the file again, so it is opened as a second step. Either failure ends the
    // set-up, since the tests use the open database without checking it.
    ASSERT_TRUE(makeFilingDatabase(dbPath())) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    ASSERT_TRUE(openProgramDatabase(dbPath())) << qPrintable(dao::Err().Description);
}

dao::Database& FilingDbTest::db()
{
    // Needs an open database: a test that closes the current one must open another before using
    // this or the helpers built on it.
    return *ov::currentDatabase();
}

Row readItemRow(dao::Database& db, const QString& where)
{
    Row r;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Items WHERE ") + where, dao::dbOpenSnapshot);
    // The untouched Row has status -1, so a missing row cannot be taken for an empty container,
    // whose status is 0.
    if (!rs || rs->EOF_())
        return r;
    r.found = true;
    r.id = rs->value(QStringLiteral("ID")).toInt();
    r.locID = rs->value(QStringLiteral("LocID")).toInt();
    r.number = rs->value(QStringLiteral("NumItemID")).toInt();
    r.textItemID = rs->value(QStringLiteral("TextItemID")).toString();
    r.status = rs->value(QStringLiteral("Status")).toInt();
    r.itemName = rs->value(QStringLiteral("ItemName")).toString();
    // From here on the fields stay QVariant, so a test can tell Null from an empty text or a zero.
    r.keywords = rs->value(QStringLiteral("Keywords"));
    r.catID = rs->value(QStringLiteral("CatID"));
    r.actionDate = rs->value(QStringLiteral("ActionDate"));
    r.itemNote = rs->value(QStringLiteral("ItemNote"));
    r.isTagged = rs->value(QStringLiteral("IsTagged"));
    return r;
}

Row FilingDbTest::container(int locID, int number)
{
    return readItemRow(db(), QStringLiteral("LocID=%1 AND NumItemID=%2").arg(locID).arg(number));
}

Row FilingDbTest::containerById(int id)
{
    return readItemRow(db(), QStringLiteral("ID=%1").arg(id));
}

int FilingDbTest::scalar(const QString& sql)
{
    auto rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    // No row gives -1, while a row holding Null gives 0, because toInt() turns Null into 0.
    if (!rs || rs->EOF_())
        return -1;
    return rs->Fields(0).Value().toInt();
}

bool FilingDbTest::exec(const QString& sql)
{
    // The result is returned as well as checked, so a caller can stop when the statement failed.
    const bool ok = db().Execute(sql);
    EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    return ok;
}

} // namespace ovtest
