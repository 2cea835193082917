// The browser at scale: a location of 100,000 containers opened in the
// browser until its first rows are painted, and a fast find over the same
// containers until the search results are painted; each next to SQLCipher
// running the bare query and reading the rows the grid shows first, on the
// same file in the same run. The closing lines give the ratios, and what
// bare SQLCipher takes when it sorts the location by its Location text.

#include "common/WindowBench.h"

#include "browser/BrowserQuery.h"
#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridModel.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Locations.h"
#include "common/Settings.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each measure comes in two forms: browserShown builds and paints the real browser window, and
// rawQuery runs one of the kRaw statements on g_raw. Both return seconds, which go to the
// benchmark library as manual time and to g_best under a name. main makes the file, opens the raw
// reader, registers the cases and then pairs the names, "fast find" with "raw fast find", for the
// closing ratios. The cases share the globals here, so the database, g_locID and g_raw must be set
// up before a case runs. A failure in a case sets g_failed and the run goes on, ending with exit
// code 1.
int g_containers = 100000;
// What the grid reads before its first paint.
int g_firstRows = ov::GridModel::kFirstBatch;
// Set by the cases and, through the reference QuietPrompter keeps, by a message box that appears
// during the run.
bool g_failed = false;
ovbench::BestTimes g_best;
QString g_path;
// Bound as ?1 in the raw location queries; -1 until makeDatabase has saved the location.
int g_locID = -1;

// Leaves the new file open as the current database and g_locID set. False means a step failed, and
// main then prints the text of dao::Err().
bool makeDatabase(const QString& path)
{
    dao::Database* db = ovbench::makeCurrentDatabase(path);
    if (!db)
        return false;
    g_locID = ov::SaveLocation(0, QStringLiteral("Archive"), QString(), g_containers, true, QString());
    if (g_locID < 0 || !ov::SetLocationCapacity(g_locID, g_containers))
        return false;
    // The raw queries skip rows with Status 0, so without this update they would find nothing. The
    // item names carry the word the fast find looks for.
    return db->Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='Paper ' & TextItemID, Keywords='tax, "
                                      "receipts', ActionDate=#1/15/2027# WHERE LocID=%1")
                           .arg(g_locID));
}

// Opened by openRawReader, which closes the connection it replaces, so BM_RawAfterOpen can put a
// new one here and later cases go on with that one. main closes the last.
sqlite3* g_raw = nullptr;

// The browser's select and from parts, in SQLite's words.
#define OV_RAW_SELECT_FROM                                                                                             \
    "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName, "           \
    "Items.Keywords, Items.ActionDate, Items.CatID, Locations.LocName, "                                               \
    "Locations.LocName || substr('          ' || Items.TextItemID, -10) AS Loc "                                       \
    "FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "       \
    "Locations.LocID "
// The queries built on this need the location bound to ?1; kRawFind has no parameter at all.
#define OV_RAW_LOCATION OV_RAW_SELECT_FROM "WHERE Items.LocID = ?1 AND Items.Status <> 0 "
// Within one location the grid orders by container number, which the
// LocID+NumItemID index gives without a sort, once it has made sure that
// every number of the location is whole (kRawWholeNumbers finds no row).
const char* kRawLocation = OV_RAW_LOCATION "ORDER BY Items.NumItemID, Items.NumItemID";
// The Loc text is the last ten characters of the padded number: 7 becomes nine spaces and a 7,
// which sorts before eight spaces and 10. Text order therefore equals number order only for whole
// numbers from 0 to 9999999999, ten digits at most. A negative, longer or fractional number would
// break this, and such a number is what the query looks for.
const char* kRawWholeNumbers =
    "SELECT NumItemID FROM Items WHERE LocID = ?1 AND (NumItemID < 0 OR NumItemID >= 10000000000 OR "
    "NumItemID <> CAST(NumItemID AS INTEGER)) LIMIT 1";
// For comparison: the same rows sorted by the Location column's text, which
// reads and sorts the whole location first.
const char* kRawLocationByText =
    OV_RAW_LOCATION "ORDER BY Locations.LocName || substr('          ' || Items.NumItemID, -10), Items.NumItemID";
// LIKE ignores ASCII case, so "paper 9" matches an item named Paper 912 but not Paper 192. The
// leading % keeps an index from narrowing the search, so the rows have to be tested one by one.
const char* kRawFind =
    OV_RAW_SELECT_FROM "WHERE Items.LocID <> -50 AND ((LocName LIKE '%paper 9%') OR (Items.Keywords LIKE '%paper 9%') "
                       "OR (Items.ItemName LIKE '%paper 9%') OR (CatName LIKE '%paper 9%')) AND Items.Status <> 0 "
                       "ORDER BY Locations.LocName, Items.NumItemID";
#undef OV_RAW_LOCATION
#undef OV_RAW_SELECT_FROM

// Seconds from preparing the statement to the last of the first g_firstRows rows. A bindLoc of 0
// means the statement has no parameter. The number check, when asked for, counts in the time, as
// it is part of what allows the cheap order.
double rawQuery(const char* sql, int bindLoc, bool wholeNumbersFirst = false)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = g_raw;
    if (wholeNumbersFirst) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, kRawWholeNumbers, -1, &check, nullptr);
        sqlite3_bind_int(check, 1, bindLoc);
        // SQLITE_DONE on the first step means no odd number was found. A row, or an error such as
        // a failed prepare, fails the run, because the order by NumItemID would then not be shown
        // to equal the text order.
        if (sqlite3_step(check) != SQLITE_DONE)
            g_failed = true;
        sqlite3_finalize(check);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query: %s\n", sqlite3_errmsg(db));
        g_failed = true;
    }
    if (bindLoc != 0)
        sqlite3_bind_int(st, 1, bindLoc);
    // No rows counts as a failure, since an empty result would give a fine time for no work. After
    // a failed prepare st is null, stepping it gives no row, and this test catches that too.
    // readFirstRows also finalizes the statement.
    if (ovbench::readFirstRows(st, g_firstRows) == 0)
        g_failed = true;
    return t.nsecsElapsed() / 1e9;
}

// Opens the view and paints the browser once.
double browserShown(bool fastFind)
{
    // The old window goes before the clock starts, so each pass pays for building a new one and
    // not for taking down the last.
    if (ov::frmBrowser* b = ov::browserWindow()) {
        b->closeFromCode();
        delete b;
    }
    QElapsedTimer t;
    t.start();
    if (fastFind) {
        // The search itself is inside the timed part, as the raw find also runs its whole query.
        if (!ov::RunFastFind(QStringLiteral("paper 9")))
            g_failed = true;
        ov::ShowBrowserForm(QString::fromLatin1(ov::kViewSearchResults));
    } else {
        ov::ShowBrowserForm(QString::fromLatin1(ov::kViewLocations), QStringLiteral("Archive"));
    }
    ov::frmBrowser* b = ov::browserWindow();
    if (!b || b->Grid1->rowCount() == 0) {
        g_failed = true;
        return 0;
    }
    // grab() renders the widget into a pixmap at once, without waiting for the event loop, so the
    // paint falls inside the measured time.
    benchmark::DoNotOptimize(b->grab());
    return t.nsecsElapsed() / 1e9;
}

// The first view after the file is opened: no page of it is held yet.
void BM_BrowserAfterOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The window on the old database is closed and deleted before that database is closed and
        // opened again.
        if (ov::frmBrowser* b = ov::browserWindow()) {
            b->closeFromCode();
            delete b;
        }
        if (!ovbench::reopenCurrentDatabase(g_path))
            g_failed = true;
        state.ResumeTiming();
        const double s = browserShown(false);
        // The library reports this value, as the cases are registered with UseManualTime, so
        // browserShown's own clock decides what counts.
        state.SetIterationTime(s);
        g_best.record("location after open", s);
    }
}

// The counterpart of BM_BrowserAfterOpen: a new connection for each pass, opened outside the time
// that is reported.
void BM_RawAfterOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!ovbench::openRawReader(g_path, &g_raw))
            g_failed = true;
        state.ResumeTiming();
        const double s = rawQuery(kRawLocation, g_locID, true);
        state.SetIterationTime(s);
        g_best.record("raw location after open", s);
    }
}

void BM_Browser(benchmark::State& state, bool fastFind)
{
    for (auto _ : state) {
        const double s = browserShown(fastFind);
        state.SetIterationTime(s);
        g_best.record(fastFind ? "fast find" : "location", s);
    }
}

void BM_RawByText(benchmark::State& state)
{
    for (auto _ : state) {
        const double s = rawQuery(kRawLocationByText, g_locID);
        state.SetIterationTime(s);
        g_best.record("raw location sorted by its text", s);
    }
}

void BM_Raw(benchmark::State& state, bool fastFind)
{
    for (auto _ : state) {
        // The find takes no location and no number check; the location query needs both.
        const double s = rawQuery(fastFind ? kRawFind : kRawLocation, fastFind ? 0 : g_locID, !fastFind);
        state.SetIterationTime(s);
        g_best.record(fastFind ? "raw fast find" : "raw location", s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = ovbench::takeFlag(argc, argv, "--smoke");
    if (smoke)
        g_containers = 300;
    // "--containers=N" sizes the location (for profiling runs).
    for (int i = 1; i < argc; ++i) {
        // Only the first such option is taken, and the rest move down one place so that the
        // library does not see it. It is read after "--smoke", so with both given the size named
        // here wins over 300.
        if (std::strncmp(argv[i], "--containers=", 13) == 0) {
            g_containers = std::atoi(argv[i] + 13);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    // Qt picks its platform when QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The settings file is put in the temporary folder before anything is written or loaded, so
    // LoadOptions reads the value written here.
    ov::setIniFilePath(QDir(dir.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowOpenItems"), QStringLiteral("0"));
    ov::LoadOptions();
    ovbench::QuietPrompter prompter(g_failed);
    ov::installPrompter(&prompter);
    g_path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
    std::fprintf(stderr, "making a location of %d containers...\n", g_containers);
    if (!makeDatabase(g_path)) {
        std::fprintf(stderr, "set-up failed: %s\n", dao::Err().Description.toLocal8Bit().constData());
        return 1;
    }
    if (!ovbench::openRawReader(g_path, &g_raw)) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    // A fixed count, so the library does not choose its own number of passes from the time they
    // take.
    const int iterations = smoke ? 1 : 5;
    benchmark::RegisterBenchmark("browser/location_first_rows", BM_Browser, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_first_rows", BM_Raw, false)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_sorted_by_text", BM_RawByText)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("browser/location_after_open", BM_BrowserAfterOpen)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/location_after_open", BM_RawAfterOpen)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("browser/fast_find_first_rows", BM_Browser, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/fast_find_first_rows", BM_Raw, true)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ov::frmBrowser* b = ov::browserWindow()) {
        b->closeFromCode();
        delete b;
    }
    // These names must match those given to g_best.record, and "raw " before each must give the
    // raw one. A measure left out by a benchmark filter is skipped.
    for (const char* what : {"location", "location after open", "fast find"}) {
        if (!g_best.has(what))
            continue;
        const double mine = g_best[what];
        const double raw = g_best[std::string("raw ") + what];
        // Times are kept in seconds and printed in milliseconds: 0.030 against 0.020 prints 30.0
        // ms, 20.0 ms and ratio 1.50. If the raw case did not run, its time reads as 0 and the
        // ratio is printed as 0.00.
        std::printf("%-19s first rows painted: %7.1f ms, bare SQLCipher %7.1f ms, ratio %.2f\n", what, mine * 1e3,
                    raw * 1e3, raw > 0 ? mine / raw : 0.0);
    }
    if (g_best.has("raw location sorted by its text"))
        std::printf("(bare SQLCipher sorting the location by the Location text instead: %.1f ms)\n",
                    g_best["raw location sorted by its text"] * 1e3);
    sqlite3_close(g_raw);
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    dao::Workspaces(0)->Close();
    return g_failed ? 1 : 0;
}
