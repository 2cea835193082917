// The location list at scale: a file of 1,000 locations holding 100,000
// containers, a third of them filed, opened in the location list until its
// first rows with their counts of open containers are painted; next to
// SQLCipher running the same statement (the stored queries written out as
// common table expressions) and reading the rows the grid shows first, on
// the same file in the same run. The closing lines give the ratios.

#include "common/WindowBench.h"

#include "lists/ListRules.h"
#include "lists/frmLocList.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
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
#include <string>

namespace {

// Both sizes are variables because a smoke run lowers them to 30 locations of 10 containers.
int g_locations = 1000;
int g_perLocation = 100;
const int g_firstRows = ov::GridModel::kFirstBatch;
bool g_failed = false;
ovbench::BestTimes g_best;
// Kept for the whole run because the cases that measure after opening open the file again in each
// iteration.
QString g_path;
sqlite3* g_raw = nullptr;

bool makeDatabase(const QString& path)
{
    dao::Database* db = ovbench::makeCurrentDatabase(path);
    if (!db)
        return false;
    // One transaction covers all locations and both updates, and it is committed only when each of
    // them has succeeded.
    ov::FilingTransaction tx;
    for (int i = 0; i < g_locations; ++i) {
        // The number is padded to four digits, so 7 gives 'Location 0007' and sorting by name is
        // also sorting by number. listShown relies on this when it checks the first two rows.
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

// The location list's statement in SQLite's words: the three stored queries
// as common table expressions.
const char* kRawList =
    "WITH C AS (SELECT LocID, Status, count(*) AS Count FROM Items WHERE Status=0 GROUP BY LocID, Status), "
    "X AS (SELECT LocID, Status, 0 AS Count FROM Locations, StatusTypes WHERE Status=0), "
    "O AS (SELECT X.LocID, X.Status, 1 * (X.Count + C.Count) AS Count FROM X LEFT JOIN C ON C.LocID = X.LocID) "
    "SELECT Locations.*, O.Count, O.Status FROM Locations INNER JOIN O ON Locations.LocID = O.LocID "
    "ORDER BY Locations.LocName";

// The statement gives a full location no count instead of 0: C has no row for it, the LEFT JOIN
// yields NULL, and 0 + NULL stays NULL. A location with 67 open containers gives 1 * (0 + 67) =
// 67.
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
    // Reading no row at all is a failure, since the file always has locations to list.
    if (ovbench::readFirstRows(st, g_firstRows) == 0)
        g_failed = true;
    return t.nsecsElapsed() / 1e9;
}

// Deletes the window at once and not through the event loop, so it is gone before the next one
// opens or the database closes. Does nothing when no list is open.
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
    // Done before the timer starts, so taking down the previous window is not counted.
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
    // The time is taken before the counts are checked, so the checks and their text conversions
    // cost nothing in the result.
    const double seconds = t.nsecsElapsed() / 1e9;
    // "Location 0000" is full (no count), "Location 0001" has two thirds open.
    const ov::DataGrid* grid = w->listGrid();
    // Column 3 holds the count of open containers. The expected value repeats the whole division
    // of makeDatabase: 100 - 33 = 67, or 10 - 3 = 7 in a smoke run. Changing the share filed there
    // means changing it here.
    if (!grid->cellText(0, 3).isEmpty() || grid->cellText(1, 3) != QString::number(g_perLocation - g_perLocation / 3)) {
        std::fprintf(stderr, "wrong counts: '%s' '%s'\n", grid->cellText(0, 3).toLocal8Bit().constData(),
                     grid->cellText(1, 3).toLocal8Bit().constData());
        g_failed = true;
    }
    return seconds;
}

// With afterOpen each iteration lists from a newly opened database; without it the connection
// stays open between iterations and can keep pages it has already read.
void BM_List(benchmark::State& state, bool afterOpen)
{
    for (auto _ : state) {
        if (afterOpen) {
            state.PauseTiming();
            // The window must go before the database it shows is reopened; the same call in
            // listShown then finds nothing to close.
            closeList();
            if (!ovbench::reopenCurrentDatabase(g_path))
                g_failed = true;
            state.ResumeTiming();
        }
        const double s = listShown();
        // Only the seconds returned by listShown are reported, so the reopening above is left out
        // of the time.
        state.SetIterationTime(s);
        g_best.record(afterOpen ? "list after open" : "list", s);
    }
}

void BM_Raw(benchmark::State& state, bool afterOpen)
{
    for (auto _ : state) {
        if (afterOpen) {
            state.PauseTiming();
            if (!ovbench::openRawReader(g_path, &g_raw))
                g_failed = true;
            state.ResumeTiming();
        }
        const double s = rawList();
        state.SetIterationTime(s);
        // main builds these names by putting 'raw ' before the name of the matching list case, so
        // the two sets must stay in step.
        g_best.record(afterOpen ? "raw list after open" : "raw list", s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = ovbench::takeFlag(argc, argv, "--smoke");
    if (smoke) {
        g_locations = 30;
        g_perLocation = 10;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Points the settings at a file in the temporary directory before LoadOptions reads them, so
    // the run does not depend on the options of whoever starts it.
    ov::setIniFilePath(QDir(dir.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::LoadOptions();
    ovbench::QuietPrompter prompter(g_failed);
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
    // A second connection beside the current database, which stays open for the list window.
    if (!ovbench::openRawReader(g_path, &g_raw)) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    // A smoke run only shows that everything works, so one iteration is enough.
    const int iterations = smoke ? 1 : 5;
    benchmark::RegisterBenchmark("lists/location_list", BM_List, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_list", BM_Raw, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lists/location_list_after_open", BM_List, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_list_after_open", BM_Raw, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The last iteration leaves its window open. It has to go before the database is closed and
    // before the QApplication is destroyed.
    closeList();
    for (const char* what : {"list", "list after open"}) {
        // A benchmark filter on the command line can leave a case out; its line is then skipped.
        if (!g_best.has(what))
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
