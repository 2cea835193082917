#pragma once
// The raw SQLCipher baseline of the benchmarks: a file opened with the C API
// and the settings the engine uses (version 3 format, WAL, full syncs), so a
// ratio compares the same disk work.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

namespace ovbench {

// Opens (or creates) the file with the key; null with the error on failure.
inline sqlite3* openRawSqlCipher(const QString& path, const QString& password, QString& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    QString quoted = password;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    const QByteArray setup =
        "PRAGMA key='" + quoted.toUtf8()
        + "'; PRAGMA cipher_page_size=1024; PRAGMA kdf_iter=64000; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
    char* message = nullptr;
    if (sqlite3_exec(db, setup.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace ovbench
