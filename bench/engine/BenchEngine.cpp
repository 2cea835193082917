// Writing and reading Items rows through the object model, each next to raw
// SQLCipher doing the same rows in the same run, and opening and compacting
// a closed protected file of those rows next to raw SQLCipher opening it and
// running VACUUM; the closing lines give the ratios. The engine's opens and
// compactions start with no derived key kept (the first of a run). "--smoke"
// runs a few hundred rows once (a check that it still works); "--rows=N"
// changes the row count (10,000 by default).

#include "RawItems.h"

#include "common/RawSqlCipher.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/SecretStore.h"
#include "engine/Dao.h"
#include "engine/detail/KeyCache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Eight benchmark cases form four pairs, one side going through dao and the other through raw
// SQLCipher. Files makes the databases first, and the cases reach them through g_files. Besides
// the library's own timing, each pass is timed with a QElapsedTimer, and record keeps the shortest
// under names such as "insert.dao" and "insert.raw", which printRatio divides at the end. Order
// matters: the read cases count the rows that the insert cases left behind. A failed pass stops
// its case and sets g_failed, which becomes the exit code.
int g_rows = 10000;
int g_iterations = 5;
bool g_failed = false;

// Per benchmark: the fastest pass, in seconds.
std::map<std::string, double> g_best;

// Keeps the smaller of the old and the new time: passes of 0.120, 0.095 and 0.110 seconds leave
// 0.095.
void record(const std::string& name, double seconds)
{
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second)
        g_best[name] = seconds;
}

// Declared ahead because Files::makeClosed fills its file with it.
bool daoInsert(dao::Database& db, int rows);

// Owns the temporary folder and what is open in it. Members are destroyed in reverse order, so raw
// and db go before dir removes the folder; keep dir first.
struct Files {
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
    std::unique_ptr<bench::RawItems> raw;
    QString closed; // a protected filing file of g_rows rows, closed
    QString rawClosed; // the raw file, closed, after the inserts
    QString error;

    QString connect() const { return QStringLiteral(";pwd=") + ov::DatabasePassword(); }

    // Makes the two files for the open and compact cases, both with g_rows rows, so that those
    // cases do not depend on what the insert cases do to the other pair.
    bool makeClosed()
    {
        closed = QDir(dir.path()).filePath(QStringLiteral("closed.ovd"));
        if (!ov::CreateDatabaseSchema(closed) || !ov::InitializeNewDatabase(closed))
            return fail(QStringLiteral("could not make the closed database: ") + dao::Err().Description);
        auto c = dao::Workspaces(0)->OpenDatabase(closed, false, false, connect());
        if (!c || !daoInsert(*c, g_rows))
            return fail(QStringLiteral("could not fill the closed database: ") + dao::Err().Description);
        // Closed here so that the open case starts from a file this connection no longer holds.
        c->Close();
        rawClosed = QDir(dir.path()).filePath(QStringLiteral("raw-closed.db"));
        bench::RawItems copy(rawClosed, ov::DatabasePassword());
        // The && binds tighter than the ?:, so the insert is tried only on a good connection, and
        // a failure of either one reports the raw error.
        return copy.ok() && copy.insert(g_rows) ? true : fail(QStringLiteral("raw closed file: ") + copy.lastError());
    }

    // Stops at the first step that fails, with the reason left in error. The closed pair comes
    // last, after the open pair is ready.
    bool open()
    {
        if (!dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
        if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
            return fail(QStringLiteral("could not make the database: ") + dao::Err().Description);
        db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
        if (!db)
            return fail(QStringLiteral("could not open the database: ") + dao::Err().Description);
        raw = std::make_unique<bench::RawItems>(QDir(dir.path()).filePath(QStringLiteral("raw.db")),
                                                ov::DatabasePassword());
        if (!raw->ok())
            return fail(QStringLiteral("raw file: ") + raw->lastError());
        return makeClosed();
    }
    // Returns false so that a caller can store the reason and leave in one statement.
    bool fail(const QString& why)
    {
        error = why;
        return false;
    }
};

// Benchmark functions receive only their State, so the files come to them through this pointer. It
// does not own them: main sets it before the run and clears it after.
Files* g_files = nullptr;

// Adds rows 0 to rows - 1 in one transaction, so there is one commit for the whole set and not one
// per row. True only when the commit has succeeded too.
bool daoInsert(dao::Database& db, int rows)
{
    dao::Workspace* ws = dao::Workspaces(0);
    if (!ws->BeginTrans())
        return false;
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(QStringLiteral("Items"), dao::dbOpenDynaset);
    bool ok = rs != nullptr;
    for (int i = 0; i < rows && ok; ++i) {
        const bench::ItemRow r = bench::makeRow(i);
        // The chain stops at the first call that fails, and ok then ends the loop, so a
        // half-filled row is never passed to Update.
        ok = rs->AddNew() && rs->setValue(QStringLiteral("ID"), r.id)
             && rs->setValue(QStringLiteral("NumItemID"), r.numItemId)
             && rs->setValue(QStringLiteral("TextItemID"), r.textItemId)
             && rs->setValue(QStringLiteral("LocID"), r.locId) && rs->setValue(QStringLiteral("ItemName"), r.itemName)
             && rs->setValue(QStringLiteral("Keywords"), r.keywords) && rs->setValue(QStringLiteral("CatID"), r.catId)
             && rs->setValue(QStringLiteral("ActionDate"), r.actionDateTime)
             && rs->setValue(QStringLiteral("Status"), r.status) && rs->Update();
    }
    // The recordset is closed before the transaction ends, whichever way it ends.
    if (rs)
        rs->Close();
    if (!ok) {
        ws->Rollback();
        return false;
    }
    return ws->CommitTrans();
}

// Returns the number of rows read, or -1 when the recordset cannot be opened. As g_rows is at
// least 1, the caller's comparison fails on -1 as well.
int daoReadAll(dao::Database& db)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenSnapshot);
    if (!rs)
        return -1;
    int rows = 0;
    const int columns = rs->Fields().Count();
    while (!rs->EOF_()) {
        for (int c = 0; c < columns; ++c) {
            // Fetching each value makes the engine hand over every column, and DoNotOptimize keeps
            // the compiler from dropping the unused result.
            QVariant v = rs->Fields(c).Value();
            benchmark::DoNotOptimize(v);
        }
        ++rows;
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

void reportRows(benchmark::State& state)
{
    state.counters["rows"] = g_rows;
    // This flag multiplies the value by the number of iterations before dividing by the time:
    // 10,000 rows in 5 passes that take 2 seconds together give 25,000 rows a second.
    state.counters["rows_per_s"] = benchmark::Counter(double(g_rows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_InsertDynaset(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside both clocks. Without it the rows of earlier passes would still be there,
        // and the read cases would not find exactly g_rows.
        g_files->db->Execute(QStringLiteral("DELETE * FROM Items"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!daoInsert(*g_files->db, g_rows)) {
            g_failed = true;
            state.SkipWithError(qPrintable(dao::Err().Description));
            // SkipWithError does not leave the loop by itself, so the break is needed here and in
            // the other cases.
            break;
        }
        // The commit is inside daoInsert, so its disk work is part of this time.
        record("insert.dao", t.nsecsElapsed() / 1e9);
    }
    reportRows(state);
}

void BM_InsertRaw(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_files->raw->clear();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!g_files->raw->insert(g_rows)) {
            g_failed = true;
            state.SkipWithError(qPrintable(g_files->raw->lastError()));
            break;
        }
        record("insert.raw", t.nsecsElapsed() / 1e9);
    }
    reportRows(state);
}

void BM_ReadSnapshot(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The count proves that the whole table was read; the rows are those of the last insert
        // pass in this process.
        if (daoReadAll(*g_files->db) != g_rows) {
            g_failed = true;
            state.SkipWithError("wrong row count");
            break;
        }
        record("read.dao", t.nsecsElapsed() / 1e9);
    }
    reportRows(state);
}

void BM_ReadRaw(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (g_files->raw->readAll() != g_rows) {
            g_failed = true;
            state.SkipWithError(qPrintable(g_files->raw->lastError()));
            break;
        }
        record("read.raw", t.nsecsElapsed() / 1e9);
    }
    reportRows(state);
}

// Opening the closed file and reading one value, then closing it.
void BM_OpenClosed(benchmark::State& state)
{
    for (auto _ : state) {
        // Done in every pass, as a key derived in one pass could otherwise serve the next. It
        // comes before t starts, so it stays out of the recorded time.
        dao::detail::forgetDerivedKeys();
        QElapsedTimer t;
        t.start();
        auto db = dao::Workspaces(0)->OpenDatabase(g_files->closed, false, false, g_files->connect());
        std::unique_ptr<dao::Recordset> rs =
            db ? db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Items"), dao::dbOpenSnapshot) : nullptr;
        // A null recordset, from a failed open or a failed query, makes ok false before any field
        // is touched.
        const bool ok = rs && rs->Fields(0).Value().toInt() == g_rows;
        // The recordset is released before its database is closed. Both fall inside the recorded
        // time, as does the close on the raw side.
        rs.reset();
        if (db)
            db->Close();
        if (!ok) {
            g_failed = true;
            state.SkipWithError(qPrintable(dao::Err().Description));
            break;
        }
        record("open.dao", t.nsecsElapsed() / 1e9);
    }
}

void BM_OpenRaw(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString error;
        sqlite3* db = ovbench::openRawSqlCipher(g_files->rawClosed, ov::DatabasePassword(), error);
        sqlite3_stmt* s = nullptr;
        // Each step runs only if the one before it succeeded. Reading the count forces SQLCipher
        // to derive the key and decrypt pages, which opening alone need not do.
        const bool ok = db && sqlite3_prepare_v2(db, "SELECT count(*) FROM Items", -1, &s, nullptr) == SQLITE_OK
                        && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == g_rows;
        // The statement has to be finalized first, since sqlite3_close refuses a connection that
        // still has one. Both calls accept null, so a failed open can pass through here too.
        sqlite3_finalize(s);
        sqlite3_close(db);
        if (!ok) {
            g_failed = true;
            state.SkipWithError("raw open failed");
            break;
        }
        record("open.raw", t.nsecsElapsed() / 1e9);
    }
}

// The engine's compaction of the closed file into a copy.
void BM_CompactClosed(benchmark::State& state)
{
    const QString copy = QDir(g_files->dir.path()).filePath(QStringLiteral("compacted.ovd"));
    for (auto _ : state) {
        state.PauseTiming();
        // The copy of the pass before is removed, so each pass writes a new file.
        QFile::remove(copy);
        dao::detail::forgetDerivedKeys();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        if (!dao::CompactDatabase(g_files->closed, copy, QString(), 0, g_files->connect())) {
            g_failed = true;
            state.SkipWithError(qPrintable(dao::Err().Description));
            break;
        }
        record("compact.dao", t.nsecsElapsed() / 1e9);
    }
}

// Raw SQLCipher compacting the same rows: open, key, VACUUM.
void BM_VacuumRaw(benchmark::State& state)
{
    // VACUUM rebuilds the whole file every time, even one that is already compact, so later passes
    // do the same kind of work as the first.
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString error;
        sqlite3* db = ovbench::openRawSqlCipher(g_files->rawClosed, ov::DatabasePassword(), error);
        const bool ok = db && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Closed before the time is taken: in WAL mode the last connection to close moves the log
        // into the database file, and that writing belongs to the compaction.
        sqlite3_close(db);
        if (!ok) {
            g_failed = true;
            state.SkipWithError("raw VACUUM failed");
            break;
        }
        record("compact.raw", t.nsecsElapsed() / 1e9);
    }
}

void printRatio(const char* what, const char* dao, const char* raw)
{
    auto a = g_best.find(dao);
    auto b = g_best.find(raw);
    if (a == g_best.end() || b == g_best.end() || b->second <= 0) {
        std::printf("%-34s not measured\n", what);
        return;
    }
    std::printf("%-34s %7.2fx  (%.1f ms vs %.1f ms for %d rows, best pass)\n", what, a->second / b->second,
                a->second * 1e3, b->second * 1e3, g_rows);
}

// Takes our own options out of argv before the library sees it.
void takeOwnOptions(int& argc, char** argv)
{
    // Kept arguments move down over the taken ones, and slot 0, the program name, stays. With
    // bench --smoke --benchmark_filter=Read the filter goes to slot 1 and argc becomes 2.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            // Options apply from left to right: "--smoke --rows=50" runs 50 rows once, while
            // "--rows=50 --smoke" runs 300.
            g_rows = 300;
            g_iterations = 1;
        } else if (std::strncmp(argv[i], "--rows=", 7) == 0) {
            // At least one row: atoi gives 0 for text that is no number, and that becomes 1.
            g_rows = std::max(1, std::atoi(argv[i] + 7));
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    // Keeps argv ending in a null pointer at its new length; argc can only have shrunk, so the
    // slot exists.
    argv[argc] = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    takeOwnOptions(argc, argv);
    QCoreApplication app(argc, argv);
    // The shipped password, and never the user's keyring.
    ov::MemorySecretStore secrets;
    // Installed before files.open(), which already asks for the database password. The store is a
    // local of main, so it is uninstalled before main returns.
    ov::installSecretStore(&secrets);

    Files files;
    if (!files.open()) {
        std::fprintf(stderr, "bench_engine: %s\n", qPrintable(files.error));
        return 1;
    }
    g_files = &files;

    benchmark::Initialize(&argc, argv);
    // Insert first: the reads read the rows the last insert left.
    for (auto [name, fn] :
         std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{{"Items/InsertDynaset", BM_InsertDynaset},
                                                                          {"Items/InsertRawSQLCipher", BM_InsertRaw},
                                                                          {"Items/ReadSnapshot", BM_ReadSnapshot},
                                                                          {"Items/ReadRawSQLCipher", BM_ReadRaw},
                                                                          {"File/OpenProtected", BM_OpenClosed},
                                                                          {"File/OpenRawSQLCipher", BM_OpenRaw},
                                                                          {"File/CompactProtected", BM_CompactClosed},
                                                                          {"File/VacuumRawSQLCipher", BM_VacuumRaw}}) {
        // The fixed count keeps the library from choosing its own, so "--smoke" really means one
        // pass.
        benchmark::RegisterBenchmark(name, fn)->Iterations(g_iterations)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nRatios against raw SQLCipher (lower is better):\n");
    // The names must match those passed to record, the dao side first, as it is the one divided by
    // the other.
    printRatio("insert via dynaset / raw:", "insert.dao", "insert.raw");
    printRatio("read via snapshot / raw:", "read.dao", "read.raw");
    printRatio("open protected file / raw:", "open.dao", "open.raw");
    printRatio("compact closed file / raw VACUUM:", "compact.dao", "compact.raw");

    // Closed here, while the temporary folder still exists; the folder goes when files is
    // destroyed at the end of main.
    files.db->Close();
    g_files = nullptr;
    ov::installSecretStore(nullptr);
    return g_failed ? 1 : 0;
}
