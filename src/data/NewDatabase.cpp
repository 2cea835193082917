#include "data/NewDatabase.h"

#include "data/DatabasePassword.h"
#include "data/SchemaTables.h"
#include "data/StoredQueries.h"
#include "data/ZeroLength.h"
#include "engine/Dao.h"
#include "base/DateText.h"
#include "data/EngineMessages.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Prompter.h"

#include "ov_version.h"

#include <QFile>

namespace ov {
namespace {

// Resource texts of the Trash location.
constexpr int kTrashNameText = 10029;
constexpr int kTrashNoteText = 10028;
constexpr int kTrashLocID = -50;

class BusyPointer {
public:
    BusyPointer() { HourglassStack().Push(kHourglassPointer); }
    ~BusyPointer() { HourglassStack().Pop(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

void showCouldNotCreate()
{
    if (!hasPrompter())
        return;
    MessagePrompt box;
    box.title = QString::fromLatin1(kBoxTitle);
    box.text = QStringLiteral("Could Not create database");
    box.icon = PromptIcon::None;
    box.buttons = PromptButtons::Ok;
    prompter().message(box);
}

bool appendTable(dao::Database& db, const schema::TableLayout& layout)
{
    std::shared_ptr<dao::TableDef> table = db.CreateTableDef(QString::fromLatin1(layout.name));
    if (!table)
        return false;
    for (const schema::FieldLayout& f : layout.fields) {
        const int size = f.type == dao::dbText ? f.size : 0;
        std::shared_ptr<dao::Field> field = table->CreateField(QString::fromLatin1(f.name), f.type, size);
        if (!field || !field->setAttributes(f.attributes) || !field->setAllowZeroLength(f.allowZeroLength)
            || !field->setOrdinalPosition(f.ordinalPosition))
            return false;
        if (f.defaultValue && !field->setDefaultValue(QString::fromLatin1(f.defaultValue)))
            return false;
        if (!table->Fields().Append(field))
            return false;
    }
    for (const schema::IndexLayout& ix : layout.indexes) {
        if (!AppendLayoutIndex(*table, ix))
            return false;
    }
    return db.TableDefs().Append(table);
}

// True when another connection (of this process or another) has the file
// open: an exclusive open is refused before any password is asked for.
bool heldByAnother(dao::Workspace& ws, const QString& path)
{
    if (std::shared_ptr<dao::Database> probe = ws.OpenDatabase(path, true, false, QString())) {
        probe->Close();
        return false;
    }
    const int number = dao::Err().Number;
    dao::Err().Clear();
    dao::Errors().Clear();
    return number == dao::errFileInUse || number == dao::errOpenedExclusively || number == dao::errLocked;
}

bool buildSchema(dao::Database& db)
{
    for (const schema::TableLayout& layout : schema::tables()) {
        if (!appendTable(db, layout))
            return false;
    }
    for (const schema::StoredQueryText& q : schema::creationQueries()) {
        if (!db.CreateQueryDef(QString::fromLatin1(q.name), QString::fromLatin1(q.sql)))
            return false;
    }
    return true;
}

// Opens the table as an updatable set and saves one new row per entry. A
// value the engine refuses fails the row as surely as a failed save: a row
// with a field silently left empty is no starting row.
template <typename Fill>
bool addRows(dao::Database& db, const char* table, int count, Fill fill)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(QString::fromLatin1(table), dao::dbOpenDynaset);
    if (!rs)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!rs->AddNew())
            return false;
        if (!fill(*rs, i) || !UpdateWithRetry(*rs, QString())) {
            const dao::ErrObject pending = dao::Err();
            rs->CancelUpdate();
            dao::Err() = pending;
            return false;
        }
    }
    rs->Close();
    return true;
}

bool writeStartingRows(dao::Database& db)
{
    struct Counter {
        const char* table;
        const char* field;
    };
    // Keywords/KeywordID has no table behind it; files have always carried it.
    static const Counter counters[] = {
        {"Categories", "CatID"},     {"Items", "ID"}, {"Keywords", "KeywordID"}, {"Locations", "LocID"},
        {"Transfers", "TransferID"},
    };
    const QDateTime created = now();

    return addRows(db, "IDTable", int(std::size(counters)),
                   [&](dao::Recordset& rs, int i) {
                       return rs.setValue(QStringLiteral("TableName"), QString::fromLatin1(counters[i].table))
                              && rs.setValue(QStringLiteral("FieldName"), QString::fromLatin1(counters[i].field))
                              && rs.setValue(QStringLiteral("NextID"), 1.0);
                   })
           && addRows(db, "DBInfo", 1,
                      [&](dao::Recordset& rs, int) {
                          // ID is numbered by the engine: 1 in a new file.
                          return rs.setValue(QStringLiteral("ProgramName"), QString::fromLatin1(OV_PRODUCT_NAME))
                                 && rs.setValue(QStringLiteral("DateCreated"), created)
                                 && rs.setValue(QStringLiteral("Version"), QStringLiteral(OV_VERSION_TEXT))
                                 && rs.setValue(QStringLiteral("MajorVer"), OV_VERSION_MAJOR)
                                 && rs.setValue(QStringLiteral("MinorVer"), OV_VERSION_MINOR)
                                 && rs.setValue(QStringLiteral("RevisionVer"), OV_VERSION_REVISION);
                      })
           && addRows(db, "StatusTypes", 4,
                      [](dao::Recordset& rs, int i) {
                          static const int codes[] = {0, 1, 2, 4};
                          return rs.setValue(QStringLiteral("Status"), codes[i]);
                      })
           && addRows(db, "Locations", 1, [&](dao::Recordset& rs, int) {
                  return rs.setValue(QStringLiteral("LocID"), kTrashLocID)
                         && rs.setValue(QStringLiteral("LocName"), LoadText(kTrashNameText))
                         && rs.setValue(QStringLiteral("LocNote"), LoadText(kTrashNoteText))
                         && rs.setValue(QStringLiteral("DateCreated"), created)
                         && rs.setValue(QStringLiteral("AllowDecimals"), 0)
                         && rs.setValue(QStringLiteral("MaxCapacity"), 0);
              });
}

} // namespace

bool AppendLayoutIndex(dao::TableDef& table, const schema::IndexLayout& ix)
{
    std::shared_ptr<dao::Index> index = table.CreateIndex(QString::fromLatin1(ix.name));
    if (!index)
        return false;
    index->setFields(QString::fromLatin1(ix.fields));
    index->setPrimary(ix.primary);
    return table.Indexes().Append(index);
}

bool CreateDatabaseSchema(const QString& path)
{
    BusyPointer busy;
    dao::Workspace* ws = dao::Workspaces(0);
    // A file in use is left alone: deleting it would pull it away from the
    // program that has it open. The engine then refuses to create over it.
    if (ws && QFile::exists(path) && !heldByAnother(*ws, path))
        QFile::remove(path);

    std::shared_ptr<dao::Database> db =
        ws ? ws->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral), dao::dbVersion30) : nullptr;
    if (!db) {
        showCouldNotCreate();
        return false;
    }
    const bool whole = buildSchema(*db);
    db->Close();
    if (whole)
        MakePrivate(path);
    if (!whole) {
        // Keep the engine's error for the caller; a half-made file is no use.
        const dao::ErrObject pending = dao::Err();
        QFile::remove(path);
        dao::Err() = pending;
    }
    return whole;
}

bool InitializeNewDatabase(const QString& path)
{
    dao::Workspace* ws = dao::Workspaces(0);
    if (!ws)
        return false;
    const int outerLevel = ws->transactionLevel();
    if (!ws->BeginTrans())
        return false;

    std::shared_ptr<dao::Database> db = ws->OpenDatabase(path, true, false, QString());
    bool ok = db && db->NewPassword(QString(), DatabasePassword()) && writeStartingRows(*db);
    if (ok)
        ok = EnsureZeroLengthAllowed(*db);

    if (ok) {
        // The file stays with the transaction until it ends, so it may close first.
        db->Close();
        if (ws->CommitTrans()) {
            // Giving the password rebuilt the file: private again.
            MakePrivate(path);
            return true;
        }
        const dao::ErrObject pending = dao::Err();
        if (ws->transactionLevel() > outerLevel)
            ws->Rollback();
        dao::Err() = pending;
        return false;
    }
    const dao::ErrObject pending = dao::Err();
    ws->Rollback();
    if (db)
        db->Close();
    dao::Err() = pending;
    return false;
}

} // namespace ov
