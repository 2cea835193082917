#pragma once
// What the window benchmarks (the browser's and the list windows') share: a
// filing database made and opened as the program's current one, bare
// SQLCipher opened on the same file as the program keeps its file open, and
// the best time of each measure.

#include "common/BenchSupport.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace ovbench {

// The best (shortest) time of each measure, in seconds.
class BestTimes {
public:
    void record(const std::string& name, double seconds)
    {
        auto it = m_best.find(name);
        if (it == m_best.end() || seconds < it->second)
            m_best[name] = seconds;
    }
    bool has(const std::string& name) const { return m_best.count(name) != 0; }
    double operator[](const std::string& name) const
    {
        auto it = m_best.find(name);
        return it == m_best.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_best;
};

// Takes a flag off the command line; true when it was there.
inline bool takeFlag(int& argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    }
    return false;
}

// The file opened again as the program's current database.
inline bool reopenCurrentDatabase(const QString& path)
{
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase() =
        dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    return ov::currentDatabase() != nullptr;
}

// A new filing database with its stored queries, opened as the program's
// current one; null on failure (the reason in dao::Err()).
inline dao::Database* makeCurrentDatabase(const QString& path)
{
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path) || !reopenCurrentDatabase(path))
        return nullptr;
    ov::CurrentDatabasePath() = path;
    ov::CreateStoredQueries(*ov::currentDatabase());
    return ov::currentDatabase().get();
}

// The text comparison the file's text columns name, as plain SQLite would
// do it for ASCII data: the library's own case-insensitive byte compare.
inline int rawJetText(void*, int n1, const void* s1, int n2, const void* s2)
{
    const int c = sqlite3_strnicmp(static_cast<const char*>(s1), static_cast<const char*>(s2), n1 < n2 ? n1 : n2);
    return c != 0 ? c : n1 - n2;
}

// Bare SQLCipher on the file, read-only, with the page cache the engine
// uses, so a ratio shows what the engine and the windows add. Replaces
// (closes) *db; false when the file cannot be read.
inline bool openRawReader(const QString& path, sqlite3** db)
{
    if (*db)
        sqlite3_close(*db);
    *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray key = "PRAGMA key='"
                           + ov::DatabasePassword().replace(QLatin1Char('\''), QStringLiteral("''")).toUtf8()
                           + "'; PRAGMA cipher_page_size=1024; PRAGMA kdf_iter=64000; PRAGMA cache_size=-65536;";
    sqlite3_exec(*db, key.constData(), nullptr, nullptr, nullptr);
    sqlite3_create_collation(*db, "JETTEXT", SQLITE_UTF8, nullptr, rawJetText);
    return sqlite3_exec(*db, "SELECT count(*) FROM Items", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads up to limit rows of the statement, every column as text, as a grid
// does for its first rows, and finalizes it; the number of rows read.
inline int readFirstRows(sqlite3_stmt* st, int limit)
{
    int rows = 0;
    while (rows < limit && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace ovbench
