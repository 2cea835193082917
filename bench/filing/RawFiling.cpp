/*
 * Writes filing records straight through prepared SQLite statements: it builds a database, creates
 * and fills locations, moves items between containers and empties the Trash. The constructor opens
 * the file and sets up every table and index, and the other methods rely on that having worked.
 * Record numbers come from counters in IDTable, read and advanced by nextID. transferAll and
 * tossAll choose the target container and open a transaction for each item, then leave the row
 * changes to moveItem. All methods share one connection and one statement cache keyed by SQL text,
 * so a statement must be reset after stepping before it is bound again.
 */
#include "RawFiling.h"

#include "common/RawSqlCipher.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace bench {

namespace {

// Items and EmptiedTrash are both created from this list, because emptyTrash copies with SELECT *,
// which matches columns by position and not by name.
const char* const kItemColumns =
    "(ID INTEGER DEFAULT 0, NumItemID REAL DEFAULT 0, TextItemID TEXT, LocID INTEGER DEFAULT 0, ItemName TEXT, "
    "Keywords TEXT, CatID INTEGER DEFAULT 0, ActionDate TEXT, DateCreated TEXT, ReviewFreq INTEGER DEFAULT 0, "
    "ItemNote TEXT, IsTagged INTEGER, Status INTEGER DEFAULT 0)";

QByteArray stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
}

// Runs a cached statement to its end and resets it.
bool run(sqlite3_stmt* s)
{
    // A null statement, left by a failed prepare, is reported as a failure. An UPDATE that matches
    // no row still ends in SQLITE_DONE and so counts as success.
    if (!s)
        return false;
    const int rc = sqlite3_step(s);
    // The reset comes before the result is judged, so the cached statement can be bound again even
    // after a failed step.
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

} // namespace

RawFiling::RawFiling(const QString& path, const QString& password)
{
    m_db = ovbench::openRawSqlCipher(path, password, m_error);
    if (!m_db)
        return;
    // The engine's connection settings: statement journals in memory, a page
    // cache of 64 MiB.
    if (!exec("PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536;"))
        return;
    const QByteArray items = QByteArray("CREATE TABLE Items ") + kItemColumns + ";";
    const QByteArray trash = QByteArray("CREATE TABLE EmptiedTrash ") + kItemColumns + ";";
    // The chain stops at the first failure, so m_error keeps the message of the statement that
    // caused it. The three counters start at 1. Trash has the fixed number -50, which tossAll and
    // emptyTrash use and which the counter, starting at 1, does not hand out.
    bool ready =
        exec(items.constData()) && exec(trash.constData())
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
        && exec("CREATE INDEX IDTable_T ON IDTable(TableName);")
        && exec("CREATE INDEX IDTable_F ON IDTable(FieldName);");
    for (const char* table : {"Items", "EmptiedTrash"}) {
        for (const char* column : {"ActionDate", "CatID", "DateCreated", "NumItemID", "IsTagged", "ItemName", "LocID",
                                   "Status", "TextItemID"}) {
            const QByteArray sql =
                QByteArray("CREATE INDEX ") + table + "_" + column + " ON " + table + "(" + column + ");";
            ready = ready && exec(sql.constData());
        }
        // Serves the searches by location in number order, and moveItem's search for one container
        // by location and number.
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
    // SQLite refuses to close a connection that still has prepared statements, so they are
    // finalized first. Finalizing a null entry does nothing.
    for (auto& [sql, s] : m_statements)
        sqlite3_finalize(s);
    sqlite3_close(m_db);
}

// The reference points into the map, so preparing fills the cache entry itself. A failed prepare
// leaves the entry null, and the next call with that text tries again.
sqlite3_stmt* RawFiling::stmt(const char* sql)
{
    sqlite3_stmt*& s = m_statements[sql];
    if (!s && sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return nullptr;
    }
    // A reset keeps old bindings, so they are cleared here; a parameter the caller does not bind
    // is then NULL and not the value of the last use.
    sqlite3_clear_bindings(s);
    return s;
}

bool RawFiling::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(message ? message : "error");
    // sqlite3_exec allocates the message with SQLite's allocator, so it must be released with
    // sqlite3_free, after the text has been copied to m_error.
    sqlite3_free(message);
    return false;
}

// Returns the counter's present value and stores one more: with NextID 7 the caller gets 7 and the
// table holds 8. The two statements are atomic only inside the caller's transaction. An unknown
// table name gives -1.
int RawFiling::nextID(const char* table)
{
    int id = -1;
    sqlite3_stmt* read = stmt("SELECT NextID FROM IDTable WHERE TableName=?");
    // SQLITE_STATIC makes no copy, so the text must outlive the statement's use; the callers here
    // pass string literals.
    sqlite3_bind_text(read, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(read) == SQLITE_ROW)
        id = sqlite3_column_int(read, 0);
    sqlite3_reset(read);
    sqlite3_stmt* write = stmt("UPDATE IDTable SET NextID=NextID+1 WHERE TableName=?");
    sqlite3_bind_text(write, 1, table, -1, SQLITE_STATIC);
    return run(write) ? id : -1;
}

// Gives -1 when no such record exists, which transferAll treats as a refusal.
int RawFiling::statusOf(int recID)
{
    sqlite3_stmt* s = stmt("SELECT Status FROM Items WHERE ID=?");
    sqlite3_bind_int(s, 1, recID);
    const int status = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_reset(s);
    return status;
}

int RawFiling::createLocation(int containers)
{
    if (!exec("BEGIN;"))
        return -1;
    const int loc = nextID("Locations");
    sqlite3_stmt* add = stmt("INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable, DateCreated, "
                             "ReviewFreqString) VALUES (?, 'Big cabinet', ?, -1, ?, '1 year')");
    const QByteArray now = stamp();
    sqlite3_bind_int(add, 1, loc);
    sqlite3_bind_int(add, 2, containers);
    sqlite3_bind_text(add, 3, now.constData(), -1, SQLITE_TRANSIENT);
    bool ok = run(add);
    // One block of record numbers, as the rules take it.
    const int first = nextID("Items");
    // nextID has already moved the counter by one; this overwrites it to cover the whole block.
    // With NextID 1 and 400 containers, first is 1, the rows take 1 to 400 and the counter becomes
    // 401.
    sqlite3_stmt* reserve = stmt("UPDATE IDTable SET NextID=? WHERE TableName='Items'");
    sqlite3_bind_int(reserve, 1, first + containers);
    ok = ok && run(reserve);
    sqlite3_stmt* item =
        stmt("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, Status, ItemName) VALUES (?, ?, ?, ?, 0, '(open)')");
    for (int n = 1; ok && n <= containers; ++n) {
        // The number is stored twice, as a REAL for sorting and as text. SQLITE_TRANSIENT makes
        // SQLite copy the text, which is gone at the end of each pass.
        const QByteArray text = QByteArray::number(n);
        sqlite3_bind_int(item, 1, first + n - 1);
        sqlite3_bind_double(item, 2, n);
        sqlite3_bind_text(item, 3, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 4, loc);
        ok = run(item);
    }
    if (!ok) {
        // Takes back the location, the rows written so far and both counter changes together.
        exec("ROLLBACK;");
        return -1;
    }
    return exec("COMMIT;") ? loc : -1;
}

bool RawFiling::fillLocation(int locID)
{
    const QByteArray sql =
        "UPDATE Items SET Status=1, ItemName='Paper '||TextItemID, Keywords='tax, receipts', CatID=3, "
        "ActionDate='2027-01-15 00:00:00' WHERE LocID="
        + QByteArray::number(locID) + ";";
    return exec(sql.constData());
}

QList<int> RawFiling::filledIDs(int locID)
{
    QList<int> ids;
    sqlite3_stmt* s = stmt("SELECT ID FROM Items WHERE LocID=? AND Status=1 ORDER BY NumItemID");
    sqlite3_bind_int(s, 1, locID);
    while (sqlite3_step(s) == SQLITE_ROW)
        ids << sqlite3_column_int(s, 0);
    sqlite3_reset(s);
    return ids;
}

// Must run inside the caller's transaction, since a false return can leave some of its steps done.
// With newRow the target container is created first as an open one; otherwise it must already
// exist.
bool RawFiling::moveItem(int oldRecID, int newLoc, int newNumber, bool newRow)
{
    const QByteArray now = stamp();
    if (newRow) {
        sqlite3_stmt* add = stmt("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, Status) VALUES (?, ?, ?, ?, 0)");
        const QByteArray text = QByteArray::number(newNumber);
        sqlite3_bind_int(add, 1, nextID("Items"));
        sqlite3_bind_double(add, 2, newNumber);
        sqlite3_bind_text(add, 3, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(add, 4, newLoc);
        if (!run(add))
            return false;
    }
    // Has to run before the old row is emptied, as it copies the contents from there. The target
    // is found by location and number, and gets status 1 whatever the status of the source.
    sqlite3_stmt* fill = stmt("UPDATE Items SET (Status, ItemName, Keywords, CatID, ItemNote, ActionDate, IsTagged) = "
                              "(SELECT 1, ItemName, Keywords, CatID, ItemNote, ActionDate, 0 FROM Items WHERE ID=?1) "
                              "WHERE LocID=?2 AND NumItemID=?3");
    sqlite3_bind_int(fill, 1, oldRecID);
    sqlite3_bind_int(fill, 2, newLoc);
    sqlite3_bind_double(fill, 3, newNumber);
    if (!run(fill))
        return false;
    // The old location and number are read from the source row by the SELECT, so only the new ones
    // are bound. Both dates get the same stamp.
    const int transferID = nextID("Transfers");
    sqlite3_stmt* log = stmt("INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, "
                             "NewItemID, NewItemRecID, IsConfirmed, TransferDate, ConfirmDate, IsCancelled, "
                             "TransferType) SELECT ?, LocID, NumItemID, ID, ?, ?, 0, -1, ?, ?, 0, 'M' FROM Items "
                             "WHERE ID=?");
    sqlite3_bind_int(log, 1, transferID);
    sqlite3_bind_int(log, 2, newLoc);
    sqlite3_bind_int(log, 3, newNumber);
    sqlite3_bind_text(log, 4, now.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(log, 5, now.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(log, 6, oldRecID);
    if (!run(log))
        return false;
    sqlite3_stmt* empty = stmt("UPDATE Items SET Status=0, ItemName='(open)', Keywords=NULL, CatID=NULL, "
                               "ItemNote=NULL, ActionDate=NULL WHERE ID=?");
    sqlite3_bind_int(empty, 1, oldRecID);
    return run(empty);
}

// Items committed before a failure stay moved, even though the result is then -1.
int RawFiling::transferAll(const QList<int>& ids, int toLoc)
{
    int moved = 0;
    for (int id : ids) {
        if (!exec("BEGIN;"))
            return -1;
        const int status = statusOf(id);
        // The lowest open number is looked up afresh for each item, because the previous move
        // filled one: with 1 to 3 filled, the next item goes to 4. No open container gives -1 and
        // a refusal.
        sqlite3_stmt* open = stmt("SELECT NumItemID FROM Items WHERE LocID=? AND Status=0 ORDER BY NumItemID LIMIT 1");
        sqlite3_bind_int(open, 1, toLoc);
        const int n = sqlite3_step(open) == SQLITE_ROW ? sqlite3_column_int(open, 0) : -1;
        sqlite3_reset(open);
        if (status < 0 || status == 2 || status == 4 || n < 0 || !moveItem(id, toLoc, n, false)) {
            exec("ROLLBACK;");
            return -1;
        }
        if (!exec("COMMIT;"))
            return -1;
        ++moved;
    }
    return moved;
}

int RawFiling::tossAll(const QList<int>& ids)
{
    // The whole selection is checked before the first move, so one pending item means nothing is
    // moved and the result is 0, not the -1 of a failure.
    for (int id : ids) {
        const int status = statusOf(id);
        if (status == 2 || status == 4)
            return 0;
    }
    int moved = 0;
    for (int id : ids) {
        if (!exec("BEGIN;"))
            return -1;
        // Max over no rows still returns one row, holding NULL, hence the type test: the first
        // item in an empty Trash gets number 1, the next 2.
        sqlite3_stmt* last = stmt("SELECT Max(NumItemID)+1 FROM Items WHERE LocID=-50");
        int n = 1;
        if (sqlite3_step(last) == SQLITE_ROW && sqlite3_column_type(last, 0) != SQLITE_NULL)
            n = sqlite3_column_int(last, 0);
        sqlite3_reset(last);
        if (!moveItem(id, -50, n, true)) {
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
    // The copy must come before the delete. IDs are unique in EmptiedTrash too, which holds over
    // repeated emptying because the Items counter does not hand out a number twice.
    if (!exec("BEGIN;") || !exec("INSERT INTO EmptiedTrash SELECT * FROM Items WHERE LocID=-50;")
        || !exec("DELETE FROM Items WHERE LocID=-50;")) {
        exec("ROLLBACK;");
        return -1;
    }
    // Counts the rows of the latest data change, the DELETE, and not those of the copy before it.
    const int removed = sqlite3_changes(m_db);
    return exec("COMMIT;") ? removed : -1;
}

} // namespace bench
