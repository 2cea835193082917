/*
 * Builds, fills and reads back the database that the filing tests work on. The code under test
 * takes its database, clock, options and secret store from program-wide state, so SetUp puts test
 * versions in place before it makes and opens the database, and TearDown takes the hooks out
 * again. Tests add data with makeLocation and fileItem, then check the stored rows with plain SQL.
 */
#include "FilingFixture.h"

#include "data/NewDatabase.h"
#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "base/DateText.h"
#include "common/EventSound.h"
#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace filingtest {

bool makeFilingDatabase(const QString& path)
{
    return ov::CreateDatabaseSchema(path) && ov::InitializeNewDatabase(path);
}

bool openAsCurrent(const QString& path)
{
    // The current database and its path change only after the open has succeeded, so a failed open
    // leaves both as they were.
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db)
        return false;
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = path;
    return true;
}

void closeCurrent()
{
    // Nothing may be open here: TearDown also runs when SetUp stopped at a failed assertion.
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
}

void FilingTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ov::installSecretStore(&secrets);
    ov::setFixedNow(fixedNow);
    ov::options() = ov::Options();
    dao::Err().Clear();
    // A sound file per event the rules play, recorded by name.
    for (const char* event : {"UseOpenContainer", "UpdateField", "TOSS", "EMPTYTRASH"}) {
        const QString file = dir.filePath(QString::fromLatin1(event) + QStringLiteral(".wav"));
        dir.write(QFileInfo(file).fileName(), "RIFF");
        ov::WriteIni(QStringLiteral("Sounds"), QString::fromLatin1(event), file);
    }
    // The file's base name gives the event back: TOSS.wav is recorded as TOSS. The lambda holds
    // this, so TearDown must remove it before the fixture is destroyed.
    ov::setEventSoundPlayer([this](const QString& path) { sounds << QFileInfo(path).completeBaseName(); });
    ASSERT_TRUE(makeFilingDatabase(dbPath())) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    ASSERT_TRUE(openAsCurrent(dbPath())) << qPrintable(dao::Err().Description);
}

void FilingTest::TearDown()
{
    dao::Workspace* ws = dao::Workspaces(0);
    // EXPECT lets the cleanup go on, and the rollbacks keep a leaked transaction in the shared
    // workspace from reaching the next test.
    EXPECT_EQ(ws->transactionLevel(), 0) << "a transaction was left open";
    while (ws->transactionLevel() > 0)
        ws->Rollback();
    closeCurrent();
    ws->Close();
    ov::setEventSoundPlayer({});
    ov::setFixedNow(QDateTime());
    ov::installSecretStore(nullptr);
}

dao::Database& FilingTest::db()
{
    return *ov::currentDatabase();
}

int FilingTest::makeLocation(const QString& name, int capacity, const QString& freq)
{
    const int id = ov::SaveLocation(0, name, QString(), capacity, true, freq);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ov::SetLocationCapacity(id, capacity));
    return id;
}

// Writes the row directly instead of through the wizard, so preparing a test plays no sounds.
// Empty keywords and notes are stored as Null, but a missing category as 0. Returns the item's ID,
// or 0 if the location has no such container.
int FilingTest::fileItem(int locID, int number, const QString& name, const QString& keywords, int catID,
                         const QVariant& actionDate, const QString& note)
{
    auto rs = ov::GetContainer(locID, number);
    EXPECT_TRUE(rs) << "no container " << number;
    if (!rs)
        return 0;
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), 1);
    rs->setValue(QStringLiteral("ItemName"), name);
    rs->setValue(QStringLiteral("Keywords"), keywords.isEmpty() ? QVariant() : QVariant(keywords));
    rs->setValue(QStringLiteral("CatID"), catID);
    rs->setValue(QStringLiteral("ActionDate"), actionDate);
    rs->setValue(QStringLiteral("ItemNote"), note.isEmpty() ? QVariant() : QVariant(note));
    EXPECT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
    return rs->value(QStringLiteral("ID")).toInt();
}

namespace {

// With no matching row, found stays false and status stays -1, so a missing container can't pass
// for an empty one, whose status is 0.
Row readRow(dao::Database& db, const QString& where)
{
    Row r;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Items WHERE ") + where, dao::dbOpenSnapshot);
    if (!rs || rs->EOF_())
        return r;
    r.found = true;
    r.id = rs->value(QStringLiteral("ID")).toInt();
    r.locID = rs->value(QStringLiteral("LocID")).toInt();
    r.number = rs->value(QStringLiteral("NumItemID")).toInt();
    r.textItemID = rs->value(QStringLiteral("TextItemID")).toString();
    r.status = rs->value(QStringLiteral("Status")).toInt();
    r.itemName = rs->value(QStringLiteral("ItemName")).toString();
    r.keywords = rs->value(QStringLiteral("Keywords"));
    r.catID = rs->value(QStringLiteral("CatID"));
    r.actionDate = rs->value(QStringLiteral("ActionDate"));
    r.itemNote = rs->value(QStringLiteral("ItemNote"));
    r.isTagged = rs->value(QStringLiteral("IsTagged"));
    return r;
}

} // namespace

Row FilingTest::container(int locID, int number)
{
    return readRow(db(), QStringLiteral("LocID=%1 AND NumItemID=%2").arg(locID).arg(number));
}

Row FilingTest::containerById(int id)
{
    return readRow(db(), QStringLiteral("ID=%1").arg(id));
}

int FilingTest::scalar(const QString& sql)
{
    auto rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    // A failed query and an empty result both give -1; a Null in the first column reads as 0.
    if (!rs || rs->EOF_())
        return -1;
    return rs->Fields(0).Value().toInt();
}

bool FilingTest::exec(const QString& sql)
{
    const bool ok = db().Execute(sql);
    EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    return ok;
}

QStringList FilingTest::logLines() const
{
    QStringList lines;
    for (const QString& line : QString::fromUtf8(dir.read(QStringLiteral("audit.txt"))).split(QStringLiteral("\r\n"))) {
        // Drops the text before the first comma and keeps later commas, so "drawer, container 1"
        // survives whole.
        if (!line.isEmpty())
            lines << line.section(QLatin1Char(','), 1, -1);
    }
    return lines;
}

} // namespace filingtest
