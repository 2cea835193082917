/*
 * Fills, reads back and empties one Items table through plain sqlite3 calls on a single
 * connection. The constructor opens the file and builds the schema, and any failure there leaves
 * m_db null, so a caller has to see ok() return true before using the rest. insert() and clear()
 * send their transaction and SQL commands through exec(), while insert() and readAll() step
 * prepared statements directly. Failures in all of them leave their text in m_error, which a later
 * success does not erase.
 */
#include "RawItems.h"

#include "common/RawSqlCipher.h"

#include <sqlite3.h>

#include <QByteArray>

namespace bench {

namespace {
// Keeps the reads from being optimised away.
volatile qint64 g_sink = 0;
} // namespace

// Derives every value from i alone, so the same index gives the same row on each call. For i = 0,
// n is 1 and the row gets ID 1, category 1 and the date 2026-02-15.
ItemRow makeRow(int i)
{
    const int n = i + 1;
    // n % 12 + 1 stays within 1 to 12 for non-negative i, and day 15 exists in every month, so the
    // date is valid. For example n = 12 gives January and n = 11 gives December.
    const QDate due(2026, n % 12 + 1, 15);
    return ItemRow{
        n,
        double(n),
        QString::number(n),
        7,
        QStringLiteral("Item number %1").arg(n),
        QStringLiteral("tax, receipts, %1").arg(n % 97),
        n % 13,
        due.toString(QStringLiteral("yyyy-MM-dd 00:00:00")),
        QDateTime(due, QTime(0, 0)),
        1,
    };
}

RawItems::RawItems(const QString& path, const QString& password)
{
    m_db = ovbench::openRawSqlCipher(path, password, m_error);
    if (!m_db)
        return;
    // The && chain stops at the first statement that fails, so m_error keeps that statement's
    // message. IF NOT EXISTS lets the constructor run again on a file that already has the schema.
    const bool ready =
        exec("CREATE TABLE IF NOT EXISTS Items (ID INTEGER DEFAULT 0, NumItemID REAL DEFAULT 0, "
             "TextItemID TEXT, LocID INTEGER DEFAULT 0, ItemName TEXT, Keywords TEXT, CatID INTEGER DEFAULT 0, "
             "ActionDate TEXT, DateCreated TEXT, ReviewFreq INTEGER DEFAULT 0, ItemNote TEXT, IsTagged INTEGER, "
             "Status INTEGER DEFAULT 0);")
        && exec("CREATE INDEX IF NOT EXISTS Items_ActionDate ON Items(ActionDate);")
        && exec("CREATE INDEX IF NOT EXISTS Items_CatID ON Items(CatID);")
        && exec("CREATE INDEX IF NOT EXISTS Items_DateCreated ON Items(DateCreated);")
        && exec("CREATE INDEX IF NOT EXISTS Items_FileID ON Items(NumItemID);")
        && exec("CREATE INDEX IF NOT EXISTS Items_IsTagged ON Items(IsTagged);")
        && exec("CREATE INDEX IF NOT EXISTS Items_ItemName ON Items(ItemName COLLATE NOCASE);")
        && exec("CREATE INDEX IF NOT EXISTS Items_LocationID ON Items(LocID);")
        && exec("CREATE UNIQUE INDEX IF NOT EXISTS Items_PrimaryKey ON Items(ID);")
        && exec("CREATE INDEX IF NOT EXISTS Items_Status ON Items(Status);")
        && exec("CREATE INDEX IF NOT EXISTS Items_TextItemID ON Items(TextItemID COLLATE NOCASE);");
    // Setting m_db to null after closing makes ok() false and keeps the destructor from closing
    // the handle a second time.
    if (!ready) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RawItems::~RawItems()
{
    if (m_db)
        sqlite3_close(m_db);
}

bool RawItems::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The text is copied before sqlite3_free releases the buffer that sqlite3_exec allocated.
    // SQLite may leave the pointer null, hence the fallback word.
    m_error = QString::fromUtf8(message ? message : "error");
    sqlite3_free(message);
    return false;
}

// IDs start at 1 on every call and Items_PrimaryKey is unique, so a second insert without clear()
// in between fails and is rolled back. With rows = 0 an empty transaction commits and the result
// is true.
bool RawItems::insert(int rows)
{
    if (!exec("BEGIN IMMEDIATE;"))
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, CatID, "
                           "ActionDate, Status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9);",
                           -1, &stmt, nullptr)
        != SQLITE_OK) {
        // Taken before ROLLBACK, because the next call on the connection replaces the message.
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        exec("ROLLBACK;");
        return false;
    }
    bool ok = true;
    for (int i = 0; i < rows && ok; ++i) {
        const ItemRow r = makeRow(i);
        const QByteArray text = r.textItemId.toUtf8();
        const QByteArray name = r.itemName.toUtf8();
        const QByteArray keywords = r.keywords.toUtf8();
        const QByteArray date = r.actionDate.toUtf8();
        sqlite3_bind_int(stmt, 1, r.id);
        sqlite3_bind_double(stmt, 2, r.numItemId);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on arrays
        // that are destroyed at the end of each turn.
        sqlite3_bind_text(stmt, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 4, r.locId);
        sqlite3_bind_text(stmt, 5, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 6, keywords.constData(), int(keywords.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 7, r.catId);
        sqlite3_bind_text(stmt, 8, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 9, r.status);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    // The comma operator runs the rollback and still yields false.
    return ok ? exec("COMMIT;") : (exec("ROLLBACK;"), false);
}

int RawItems::readAll()
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT * FROM Items;", -1, &stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return -1;
    }
    // Turn each value into what a caller would hold, as the object model does.
    int rows = 0;
    qint64 sink = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            // Dispatches on the type of the stored value, not of the declared column. Columns that
            // insert() leaves out and that have no default, such as ItemNote, arrive as null and
            // add nothing.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: sink += sqlite3_column_int(stmt, c); break;
            case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                sink += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c))
                            .size();
                break;
            default: break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    // The loop ends on any code other than SQLITE_ROW. Only SQLITE_DONE means the table was read
    // to its end, so a partial count is never returned as a result.
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return -1;
    }
    g_sink = sink;
    return rows;
}

bool RawItems::clear()
{
    return exec("DELETE FROM Items;");
}

} // namespace bench
