// The location list at scale: a file of 1,000 locations holding 100,000
// containers, a third of them filed, opened in the location list until its
// first rows with their counts of open containers are painted; next to
// SQLCipher running the same statement (the stored queries written out as
// common table expressions) and reading the rows the grid shows first, on
// the same file in the same run. The closing lines give the ratios.

#include "browser/ListRules.h"
#include "browser/frmLocList.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Locations.h"
#include "filing/Transaction.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridModel.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

int g_locations = 1000;
int g_perLocation = 100;
const int g_firstRows = ov::GridModel::kFirstBatch;
std::map<std::string, double> g_best;
bool g_failed = false;
QString g_path;
sqlite3* g_raw = nullptr;

class QuietPrompter : public ov::Prompter {
public:
    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", p.text.toLocal8Bit().constData());
        g_failed = true;
        return ov::PromptAnswer::Ok;
    }
    QString fileName(const ov::FilePrompt&) override { return QString(); }
    QString directory(const QString&, const QString&) override { return QString(); }
    bool warnOnce(const ov::WarnOncePrompt&) override { return true; }
    QVariant date(const QVariant&) override { return QVariant(); }
};

void record(const std::string& name, double seconds)
{
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second)
        g_best[name] = seconds;
}

bool makeDatabase(const QString& path)
{
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
        return false;
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db)
        return false;
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = path;
    ov::CreateStoredQueries(*db);
    ov::FilingTransaction tx;
    for (int i = 0; i < g_locations; ++i) {
        const int id = ov::SaveLocation(0, QStringLiteral("Location %1").arg(i, 4, 10, QLatin1Char('0')), QString(),
                                        g_perLocation, true, QStringLiteral("Monthly"));
        if (id < 0 || !ov::SetLocationCapacity(id, g_perLocation))
            return false;
    }
    // A third of every location filed; every tenth location full (no count).
    if (!db->Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='Paper ' & TextItemID WHERE NumItemID <= %1")
                         .arg(g_perLocation / 3))
        || !db->Execute(QStringLiteral("UPDATE Items SET Status=1 WHERE LocID IN (SELECT LocID FROM Locations WHERE "
                                       "LocName LIKE '*0')")))
        return false;
    return tx.commit();
}

// The text comparison the file's text columns name, as plain SQLite would
// do it for this ASCII data.
int jetText(void*, int n1, const void* s1, int n2, const void* s2)
{
    const int c = sqlite3_strnicmp(static_cast<const char*>(s1), static_cast<const char*>(s2), n1 < n2 ? n1 : n2);
    return c != 0 ? c : n1 - n2;
}

// Opened as the program keeps its database open, with the engine's page
// cache, so the ratio shows what the engine and the grid add.
bool openRaw()
{
    if (g_raw)
        sqlite3_close(g_raw);
    g_raw = nullptr;
    if (sqlite3_open_v2(g_path.toUtf8().constData(), &g_raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray key = "PRAGMA key='" + ov::DatabasePassword().replace(QLatin1Char('\''), QStringLiteral("''")).toUtf8()
                           + "'; PRAGMA cipher_page_size=1024; PRAGMA kdf_iter=64000; PRAGMA cache_size=-65536;";
    sqlite3_exec(g_raw, key.constData(), nullptr, nullptr, nullptr);
    sqlite3_create_collation(g_raw, "JETTEXT", SQLITE_UTF8, nullptr, jetText);
    return sqlite3_exec(g_raw, "SELECT count(*) FROM Items", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The location list's statement in SQLite's words: the three stored queries
// as common table expressions.
const char* kRawList =
    "WITH C AS (SELECT LocID, Status, count(*) AS Count FROM Items WHERE Status=0 GROUP BY LocID, Status), "
    "X AS (SELECT LocID, Status, 0 AS Count FROM Locations, StatusTypes WHERE Status=0), "
    "O AS (SELECT X.LocID, X.Status, 1 * (X.Count + C.Count) AS Count FROM X LEFT JOIN C ON C.LocID = X.LocID) "
    "SELECT Locations.*, O.Count, O.Status FROM Locations INNER JOIN O ON Locations.LocID = O.LocID "
    "ORDER BY Locations.LocName";

double rawList()
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_raw, kRawList, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query: %s\n", sqlite3_errmsg(g_raw));
        g_failed = true;
        return 0;
    }
    int rows = 0;
    while (rows < g_firstRows && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    if (rows == 0)
        g_failed = true;
    return t.nsecsElapsed() / 1e9;
}

void closeList()
{
    if (ov::frmLocList* w = ov::locationListWindow()) {
        w->closeFromCode();
        delete w;
    }
}

// Opens the location list and paints it once; checks the counts shown.
double listShown()
{
    closeList();
    QElapsedTimer t;
    t.start();
    ov::ShowLocationList();
    ov::frmLocList* w = ov::locationListWindow();
    if (!w || w->listGrid()->rowCount() == 0) {
        g_failed = true;
        return 0;
    }
    benchmark::DoNotOptimize(w->grab());
    const double seconds = t.nsecsElapsed() / 1e9;
    // "Location 0000" is full (no count), "Location 0001" has two thirds open.
    const ov::DataGrid* grid = w->listGrid();
    if (!grid->cellText(0, 3).isEmpty()
        || grid->cellText(1, 3) != QString::number(g_perLocation - g_perLocation / 3)) {
        std::fprintf(stderr, "wrong counts: '%s' '%s'\n", grid->cellText(0, 3).toLocal8Bit().constData(),
                     grid->cellText(1, 3).toLocal8Bit().constData());
        g_failed = true;
    }
    return seconds;
}

void BM_List(benchmark::State& state, bool afterOpen)
{
    for (auto _ : state) {
        if (afterOpen) {
            state.PauseTiming();
            closeList();
            ov::currentDatabase()->Close();
            ov::currentDatabase() = dao::Workspaces(0)->OpenDatabase(g_path, false, false,
                                                                     QStringLiteral(";pwd=") + ov::DatabasePassword());
            if (!ov::currentDatabase())
                g_failed = true;
            state.ResumeTiming();
        }
        const double s = listShown();
        state.SetIterationTime(s);
        record(afterOpen ? "list after open" : "list", s);
    }
}

void BM_Raw(benchmark::State& state, bool afterOpen)
{
    for (auto _ : state) {
        if (afterOpen) {
            state.PauseTiming();
            if (!openRaw())
                g_failed = true;
            state.ResumeTiming();
        }
        const double s = rawList();
        state.SetIterationTime(s);
        record(afterOpen ? "raw list after open" : "raw list", s);
    }
}

bool takeFlag(int& argc, char** argv, const char* flag)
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

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = takeFlag(argc, argv, "--smoke");
    if (smoke) {
        g_locations = 30;
        g_perLocation = 10;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ov::setIniFilePath(QDir(dir.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::LoadOptions();
    QuietPrompter prompter;
    ov::installPrompter(&prompter);
    g_path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
    std::fprintf(stderr, "making %d locations of %d containers...\n", g_locations, g_perLocation);
    QElapsedTimer made;
    made.start();
    if (!makeDatabase(g_path)) {
        std::fprintf(stderr, "set-up failed: %s\n", dao::Err().Description.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stderr, "made in %.1f s\n", made.nsecsElapsed() / 1e9);
    if (!openRaw()) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    const int iterations = smoke ? 1 : 5;
    benchmark::RegisterBenchmark("lists/location_list", BM_List, false)->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_list", BM_Raw, false)->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lists/location_list_after_open", BM_List, true)->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_list_after_open", BM_Raw, true)->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeList();
    for (const char* what : {"list", "list after open"}) {
        if (g_best.count(what) == 0)
            continue;
        const double mine = g_best[what];
        const double raw = g_best[std::string("raw ") + what];
        std::printf("location %-15s painted with its counts: %7.1f ms, bare SQLCipher %7.1f ms, ratio %.2f\n", what,
                    mine * 1e3, raw * 1e3, raw > 0 ? mine / raw : 0.0);
    }
    sqlite3_close(g_raw);
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    dao::Workspaces(0)->Close();
    return g_failed ? 1 : 0;
}
