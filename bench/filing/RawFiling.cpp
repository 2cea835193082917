#include "RawFiling.h"

#include "common/RawSqlCipher.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace bench {

namespace {

const char* const kItemColumns =
    "(ID INTEGER DEFAULT 0, NumItemID REAL DEFAULT 0, TextItemID TEXT, LocID INTEGER DEFAULT 0, ItemName TEXT, "
    "Keywords TEXT, CatID INTEGER DEFAULT 0, ActionDate TEXT, DateCreated TEXT, ReviewFreq INTEGER DEFAULT 0, "
    "ItemNote TEXT, IsTagged INTEGER, Status INTEGER DEFAULT 0)";

QByteArray stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    bool run()
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
};

} // namespace

RawFiling::RawFiling(const QString& path, const QString& password)
{
    m_db = ovbench::openRawSqlCipher(path, password, m_error);
    if (!m_db)
        return;
    const QByteArray items = QByteArray("CREATE TABLE Items ") + kItemColumns + ";";
    const QByteArray trash = QByteArray("CREATE TABLE EmptiedTrash ") + kItemColumns + ";";
    bool ready = exec(items.constData())
        && exec(trash.constData())
        && exec("CREATE TABLE Locations (LocID INTEGER DEFAULT 0, LocName TEXT, LocNote TEXT, DateCreated TEXT, "
                "AllowDecimals INTEGER, MaxCapacity INTEGER DEFAULT 0, Viewable INTEGER, ReviewFreqString TEXT);")
        && exec("CREATE TABLE Transfers (TransferID INTEGER DEFAULT 0, OldLocID INTEGER DEFAULT 0, OldItemID INTEGER "
                "DEFAULT 0, OldItemRecID INTEGER DEFAULT 0, NewLocID INTEGER DEFAULT 0, NewItemID INTEGER DEFAULT 0, "
                "NewItemRecID INTEGER DEFAULT 0, IsConfirmed INTEGER, TransferDate TEXT, ConfirmDate TEXT, "
                "IsCancelled INTEGER, TransferType TEXT);")
        && exec("CREATE TABLE IDTable (TableName TEXT, FieldName TEXT, NextID REAL DEFAULT 0);")
        && exec("INSERT INTO IDTable VALUES ('Items','ID',1),('Locations','LocID',1),('Transfers','TransferID',1);")
        && exec("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (-50, 'Trash', 0);")
        && exec("CREATE UNIQUE INDEX Transfers_PK ON Transfers(TransferID);")
        && exec("CREATE UNIQUE INDEX Locations_PK ON Locations(LocID);")
        && exec("CREATE INDEX Locations_Name ON Locations(LocName);")
        && exec("CREATE INDEX Locations_Viewable ON Locations(Viewable);")
        && exec("CREATE INDEX IDTable_T ON IDTable(TableName);") && exec("CREATE INDEX IDTable_F ON IDTable(FieldName);");
    for (const char* table : {"Items", "EmptiedTrash"}) {
        for (const char* column :
             {"ActionDate", "CatID", "DateCreated", "NumItemID", "IsTagged", "ItemName", "LocID", "Status", "TextItemID"}) {
            const QByteArray sql = QByteArray("CREATE INDEX ") + table + "_" + column + " ON " + table + "(" + column + ");";
            ready = ready && exec(sql.constData());
        }
        const QByteArray byNumber =
            QByteArray("CREATE INDEX ") + table + "_LocationFileID ON " + table + "(LocID, NumItemID);";
        ready = ready && exec(byNumber.constData());
        const QByteArray pk = QByteArray("CREATE UNIQUE INDEX ") + table + "_PK ON " + table + "(ID);";
        ready = ready && exec(pk.constData());
    }
    if (!ready && m_error.isEmpty())
        m_error = QStringLiteral("set-up failed");
}

RawFiling::~RawFiling()
{
    sqlite3_close(m_db);
}

bool RawFiling::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(message ? message : "error");
    sqlite3_free(message);
    return false;
}

int RawFiling::nextID(const char* table)
{
    int id = -1;
    {
        Stmt read(m_db, "SELECT NextID FROM IDTable WHERE TableName=?");
        sqlite3_bind_text(read.s, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(read.s) == SQLITE_ROW)
            id = sqlite3_column_int(read.s, 0);
    }
    Stmt write(m_db, "UPDATE IDTable SET NextID=NextID+1 WHERE TableName=?");
    sqlite3_bind_text(write.s, 1, table, -1, SQLITE_STATIC);
    write.run();
    return id;
}

int RawFiling::createLocation(int containers)
{
    if (!exec("BEGIN;"))
        return -1;
    const int loc = nextID("Locations");
    {
        Stmt add(m_db, "INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable, DateCreated, ReviewFreqString) "
                       "VALUES (?, 'Big cabinet', ?, -1, ?, '1 year')");
        const QByteArray now = stamp();
        sqlite3_bind_int(add.s, 1, loc);
        sqlite3_bind_int(add.s, 2, containers);
        sqlite3_bind_text(add.s, 3, now.constData(), -1, SQLITE_TRANSIENT);
        add.run();
        // One block of record numbers, as the rules take it.
        const int first = nextID("Items");
        Stmt reserve(m_db, "UPDATE IDTable SET NextID=? WHERE TableName='Items'");
        sqlite3_bind_int(reserve.s, 1, first + containers);
        reserve.run();
        Stmt item(m_db, "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, Status, ItemName) VALUES (?, ?, ?, ?, 0, "
                        "'(open)')");
        for (int n = 1; n <= containers; ++n) {
            const QByteArray text = QByteArray::number(n);
            sqlite3_bind_int(item.s, 1, first + n - 1);
            sqlite3_bind_double(item.s, 2, n);
            sqlite3_bind_text(item.s, 3, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(item.s, 4, loc);
            if (!item.run()) {
                exec("ROLLBACK;");
                return -1;
            }
        }
    }
    return exec("COMMIT;") ? loc : -1;
}

bool RawFiling::fillLocation(int locID)
{
    const QByteArray sql = "UPDATE Items SET Status=1, ItemName='Paper '||TextItemID, Keywords='tax, receipts', CatID=3, "
                           "ActionDate='2027-01-15 00:00:00' WHERE LocID=" + QByteArray::number(locID) + ";";
    return exec(sql.constData());
}

bool RawFiling::moveItem(int oldRecID, int newLoc, int newNumber, bool newRow)
{
    const QByteArray now = stamp();
    if (newRow) {
        Stmt add(m_db, "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, Status) VALUES (?, ?, ?, ?, 0)");
        const QByteArray text = QByteArray::number(newNumber);
        sqlite3_bind_int(add.s, 1, nextID("Items"));
        sqlite3_bind_double(add.s, 2, newNumber);
        sqlite3_bind_text(add.s, 3, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(add.s, 4, newLoc);
        if (!add.run())
            return false;
    }
    Stmt fill(m_db, "UPDATE Items SET (Status, ItemName, Keywords, CatID, ItemNote, ActionDate, IsTagged) = (SELECT 1, "
                    "ItemName, Keywords, CatID, ItemNote, ActionDate, 0 FROM Items WHERE ID=?1) WHERE LocID=?2 AND "
                    "NumItemID=?3");
    sqlite3_bind_int(fill.s, 1, oldRecID);
    sqlite3_bind_int(fill.s, 2, newLoc);
    sqlite3_bind_double(fill.s, 3, newNumber);
    Stmt empty(m_db, "UPDATE Items SET Status=0, ItemName='(open)', Keywords=NULL, CatID=NULL, ItemNote=NULL, "
                     "ActionDate=NULL WHERE ID=?");
    sqlite3_bind_int(empty.s, 1, oldRecID);
    Stmt log(m_db, "INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, NewItemID, "
                   "NewItemRecID, IsConfirmed, TransferDate, ConfirmDate, IsCancelled, TransferType) SELECT ?, LocID, "
                   "NumItemID, ID, ?, ?, 0, -1, ?, ?, 0, 'M' FROM Items WHERE ID=?");
    sqlite3_bind_int(log.s, 1, nextID("Transfers"));
    sqlite3_bind_int(log.s, 2, newLoc);
    sqlite3_bind_int(log.s, 3, newNumber);
    sqlite3_bind_text(log.s, 4, now.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(log.s, 5, now.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(log.s, 6, oldRecID);
    return fill.run() && log.run() && empty.run();
}

namespace {

QList<int> filledIDs(sqlite3* db, int loc)
{
    QList<int> ids;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT ID FROM Items WHERE LocID=? AND Status=1 ORDER BY NumItemID", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, loc);
    while (sqlite3_step(s) == SQLITE_ROW)
        ids << sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return ids;
}

int firstOpen(sqlite3* db, int loc, int fallback)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT NumItemID FROM Items WHERE LocID=? AND Status=0 ORDER BY NumItemID LIMIT 1", -1, &s,
                       nullptr);
    sqlite3_bind_int(s, 1, loc);
    const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : fallback;
    sqlite3_finalize(s);
    return n;
}

int maxPlusOne(sqlite3* db, int loc)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT Max(NumItemID)+1 FROM Items WHERE LocID=?", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, loc);
    int n = 1;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
}

} // namespace

int RawFiling::transferAll(int fromLoc, int toLoc)
{
    int moved = 0;
    for (int id : filledIDs(m_db, fromLoc)) {
        if (!exec("BEGIN;"))
            return -1;
        const int n = firstOpen(m_db, toLoc, -1);
        if (n < 0 || !moveItem(id, toLoc, n, false)) {
            exec("ROLLBACK;");
            return -1;
        }
        if (!exec("COMMIT;"))
            return -1;
        ++moved;
    }
    return moved;
}

int RawFiling::tossAll(int fromLoc)
{
    int moved = 0;
    for (int id : filledIDs(m_db, fromLoc)) {
        if (!exec("BEGIN;"))
            return -1;
        if (!moveItem(id, -50, maxPlusOne(m_db, -50), true)) {
            exec("ROLLBACK;");
            return -1;
        }
        if (!exec("COMMIT;"))
            return -1;
        ++moved;
    }
    return moved;
}

int RawFiling::emptyTrash()
{
    if (!exec("BEGIN;") || !exec("INSERT INTO EmptiedTrash SELECT * FROM Items WHERE LocID=-50;")
        || !exec("DELETE FROM Items WHERE LocID=-50;")) {
        exec("ROLLBACK;");
        return -1;
    }
    const int removed = sqlite3_changes(m_db);
    return exec("COMMIT;") ? removed : -1;
}

} // namespace bench
