// ovfind at scale: 100,000 containers in two locations, a fast find typed
// into its window until the result grid is painted with its first rows;
// next to SQLCipher running the same query and reading the rows the grid
// shows first, on the same file in the same run. The closing line gives the
// ratio.

#include "common/WindowBench.h"

#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Locations.h"
#include "find/FindRoutines.h"
#include "find/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridModel.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The total over both locations; main lowers it for a smoke run before the database is made.
int g_containers = 100000;
// The raw query reads as many rows as the grid's first batch, so both sides deliver the same
// amount.
int g_firstRows = ov::GridModel::kFirstBatch;
// Set by any failed step and turned into the exit code at the end of main, so a bad measurement
// does not stop the remaining ones.
bool g_failed = false;
ovbench::BestTimes g_best;
sqlite3* g_raw = nullptr;
std::unique_ptr<ov::find::frmBrowser> g_window;

bool makeDatabase(const QString& path)
{
    dao::Database* db = ovbench::makeCurrentDatabase(path);
    if (!db)
        return false;
    // Each location gets half of the containers: 50,000 in a full run, 200 in a smoke run.
    for (const char* name : {"Archive", "Basement"}) {
        const int id = ov::SaveLocation(0, QString::fromLatin1(name), QString(), g_containers / 2, true, QString());
        if (id < 0 || !ov::SetLocationCapacity(id, g_containers / 2))
            return false;
    }
    // Written in the Access dialect, with & to join text and # around dates. Location -50, the
    // Trash, is left out.
    return db->Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='Paper ' & TextItemID, Keywords='tax, "
                                      "receipts', ActionDate=#1/15/2027# WHERE LocID <> -50"));
}

// ovfind's statement in SQLite's words (Like with its wildcards as LIKE).
const char* kRawFind =
    "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName, "
    "Items.Keywords, Items.ActionDate, Items.CatID, Locations.LocName, "
    "Locations.LocName || substr('          ' || Items.TextItemID, -10) AS Loc "
    "FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
    "Locations.LocID WHERE Items.LocID <> -50 AND ((LocName LIKE '%paper 9%') OR (Items.Keywords LIKE '%paper 9%') "
    "OR (Items.ItemName LIKE '%paper 9%') OR (CatName LIKE '%paper 9%')) "
    "ORDER BY Locations.LocName, Items.NumItemID";

// The time includes preparing the statement. LIKE ignores ASCII case in SQLite, so 'paper 9' finds
// 'Paper 9', 'Paper 90' and so on. In the Loc column substr with -10 pads the number to ten
// characters: '9' becomes nine spaces and a 9.
double rawFind()
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_raw, kRawFind, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query: %s\n", sqlite3_errmsg(g_raw));
        g_failed = true;
    }
    if (ovbench::readFirstRows(st, g_firstRows) == 0)
        g_failed = true;
    return t.nsecsElapsed() / 1e9;
}

// The text typed into the box, Enter, and the window painted once.
double findShown()
{
    QElapsedTimer t;
    t.start();
    g_window->cboFastFind()->setEditText(QStringLiteral("paper 9"));
    // An empty grid counts as a failure, since a find without hits would give a time that means
    // nothing.
    if (!g_window->Search() || g_window->Grid1()->rowCount() == 0)
        g_failed = true;
    // grab() renders the window into a pixmap at once, without waiting for the event loop, so the
    // painting falls inside the measured time.
    benchmark::DoNotOptimize(g_window->grab());
    return t.nsecsElapsed() / 1e9;
}

void BM_Find(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = findShown();
        // The benchmarks are registered with manual time, so this value in seconds is what gets
        // reported.
        state.SetIterationTime(s);
        // main looks the times up by these names, so they must be changed in both places.
        g_best.record("fast find", s);
    }
}

void BM_Raw(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = rawFind();
        state.SetIterationTime(s);
        g_best.record("raw fast find", s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = ovbench::takeFlag(argc, argv, "--smoke");
    if (smoke)
        g_containers = 400;
    // Has to be set before QApplication is constructed, which reads it to choose the platform
    // plugin. A value already in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ov::setIniFilePath(QDir(dir.path()).filePath(QStringLiteral("ovfind.ini")));
    ovbench::QuietPrompter prompter(g_failed);
    ov::installPrompter(&prompter);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
    std::fprintf(stderr, "making %d containers...\n", g_containers);
    if (!makeDatabase(path)) {
        std::fprintf(stderr, "set-up failed: %s\n", dao::Err().Description.toLocal8Bit().constData());
        return 1;
    }
    // The connection that made the file is closed and its path forgotten before the raw reader and
    // the window each open the file for themselves.
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    if (!ovbench::openRawReader(path, &g_raw)) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    // Created only now because a widget needs a living QApplication. The size is fixed so that
    // each run paints the same area, and opening the file stays outside the measured find.
    g_window = std::make_unique<ov::find::frmBrowser>();
    g_window->resize(900, 600);
    g_window->show();
    if (!g_window->OpenFile(path)) {
        std::fprintf(stderr, "ovfind could not open the file\n");
        return 1;
    }
    const int iterations = smoke ? 1 : 5;
    benchmark::RegisterBenchmark("ovfind/fast_find_first_rows", BM_Find)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/fast_find_first_rows", BM_Raw)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double mine = g_best["fast find"];
    const double raw = g_best["raw fast find"];
    // The times are kept in seconds and printed in milliseconds. The budget is only printed here;
    // exceeding it does not change the exit code.
    std::printf("ovfind fast find over %d containers, first rows painted: %7.1f ms, bare SQLCipher %7.1f ms, "
                "ratio %.2f (budget 150 ms)\n",
                g_containers, mine * 1e3, raw * 1e3, raw > 0 ? mine / raw : 0.0);
    // The window is a global, so without this reset it would be destroyed after main returns, when
    // the QApplication is already gone.
    g_window.reset();
    ov::find::CloseFindDatabase();
    sqlite3_close(g_raw);
    dao::Workspaces(0)->Close();
    return g_failed ? 1 : 0;
}
