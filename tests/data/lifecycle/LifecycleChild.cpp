// A second process for the lifecycle's tests. Modes:
//   foreign <path> <rows>      a database of another program in WAL mode: makes
//                              it, commits rows one by one (kept in the log),
//                              prints "ready" and keeps it open until stdin
//                              closes, then prints the rows it reads
//   writer <path> <firstId>    opens, adds a category, closes, waits a little,
//                              again and again, printing "committed <id>"
//   holder <path> <firstId>    opens once and adds a category every few
//                              milliseconds, printing "committed <id>"
// writer and holder stop when stdin closes.

#include "engine/Dao.h"
#include "engine/detail/Sqlite.h"

#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* kConnect = ";pwd=vomqa51k";

void say(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

std::atomic<bool> stopped{false};

void watchStdin()
{
    std::thread([] {
        char buf[64];
        while (std::fgets(buf, sizeof buf, stdin)) {
        }
        stopped = true;
    }).detach();
}

bool insertCategory(dao::Database& db, int id)
{
    return db.Execute(QStringLiteral("INSERT INTO Categories (CatID, CatName) VALUES (%1, 'child')").arg(id));
}

int foreign(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return 1;
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)", nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return 1;
    for (int i = 1; i <= rows; ++i) {
        const std::string sql = "INSERT INTO notes (body) VALUES ('note " + std::to_string(i) + "')";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
    }
    say("ready");
    char buf[64];
    while (std::fgets(buf, sizeof buf, stdin)) {
    }
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM notes", -1, &count, nullptr);
    const int seen = count && sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    say("rows " + std::to_string(seen));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const int number = std::stoi(argv[3]);
    if (mode == "foreign")
        return foreign(path, number);

    dao::Workspace* ws = dao::Workspaces(0);
    watchStdin();
    say("ready");
    int id = number;
    if (mode == "writer") {
        while (!stopped) {
            auto db = ws->OpenDatabase(path, false, false, QString::fromLatin1(kConnect));
            if (!db) {
                dao::Err().Clear();
                QThread::msleep(1);
                continue;
            }
            const bool ok = insertCategory(*db, id);
            db->Close();
            if (ok)
                say("committed " + std::to_string(id++));
            dao::Err().Clear();
            // Free for a moment, as a user's program is between its opens.
            QThread::msleep(20);
        }
        return 0;
    }
    if (mode == "holder") {
        auto db = ws->OpenDatabase(path, false, false, QString::fromLatin1(kConnect));
        if (!db) {
            say("error " + std::to_string(dao::Err().Number));
            return 1;
        }
        while (!stopped) {
            if (insertCategory(*db, id))
                say("committed " + std::to_string(id++));
            dao::Err().Clear();
            QThread::msleep(5);
        }
        db->Close();
        return 0;
    }
    return 2;
}
