// The text import and the export at scale. The import of 100,000 records
// (the file read, decoded and parsed, every row saved through the engine in
// one transaction, the counter and the capacity) runs next to raw SQLCipher
// inserting the same rows, already parsed, in one transaction into a file
// with the same cipher settings, tables and indexes; the closing lines give
// the ratio of the medians. The export of the imported location is timed on
// its own.
//
// Each pass makes its files afresh; the passes of both sides run in a random
// interleaving, so that a slow spell of the machine falls on both alike.
//
// "--smoke" runs 500 records once (a check that it still works, measures
// nothing); "--records=N" and "--passes=N" set the size and the passes.

#include "filing/RawFiling.h"

#include "common/BenchSupport.h"
#include "common/RawSqlCipher.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "exchange/core/ExportData.h"
#include "exchange/core/ImportData.h"
#include "exchange/core/TextFormat.h"
#include "filing/Locations.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// main() sets the size and the passes from the command line before registerAll() and run() read
// them. They must not change after that, since the record list is built once.
int g_records = 100000;
int g_passes = 5;
// Set by fail() and by run() when the work or the comparison goes wrong; main() turns it into exit
// code 1.
bool g_failed = false;
// Keyed by the benchmark's name. run() appends one value per pass and printResults() looks up the
// same three names, so the strings in both places must agree.
std::map<std::string, std::vector<double>> g_samples; // seconds per pass

// The finished messages are what a run shows; any other box fails it.
class BenchPrompter : public ovbench::QuietPrompter {
public:
    BenchPrompter() : QuietPrompter(g_failed) { }
    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        // The trailing space is part of the match. Text that does not begin this way goes on to
        // the base class.
        if (p.text.startsWith(QLatin1String("Finished ")))
            return ov::PromptAnswer::Ok;
        return QuietPrompter::message(p);
    }
};

// Held as UTF-8 bytes so that rawInsert() can bind them as they are, with no text conversion
// inside its timed part.
struct Record {
    QByteArray number, name, keywords;
};

// Names and keywords of the length a real list has; every fifth container empty.
std::vector<Record> makeRecords(int n)
{
    // Record 1 is named: Paper 1, "scanned" copy, with the keywords: tax, receipts, 1. The comma
    // and the quotes have to survive the trip through the text format. With n = 500, 100 records
    // are empty and 400 are filled.
    std::vector<Record> out;
    out.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        if (i % 5 == 0)
            out.push_back({QByteArray::number(i), QByteArray(), QByteArray()});
        else
            out.push_back({QByteArray::number(i), "Paper " + QByteArray::number(i) + ", \"scanned\" copy",
                           "tax, receipts, " + QByteArray::number(i % 97)});
    }
    return out;
}

// Built with the program's own formatter and encoder, so run() can compare an exported file with
// these bytes directly.
QByteArray fileText(const std::vector<Record>& records)
{
    QString text;
    for (const Record& r : records)
        text +=
            ov::FormatTextRecord(QString::fromUtf8(r.number), QString::fromUtf8(r.name), QString::fromUtf8(r.keywords));
    return ov::EncodeExchangeText(text);
}

bool fail(const char* why)
{
    // Adds the engine's latest error description to the reason. The constant false result lets
    // callers write "return fail(...)".
    std::fprintf(stderr, "%s: %s\n", why, dao::Err().Description.toLocal8Bit().constData());
    g_failed = true;
    return false;
}

// A fresh filing database as the program's, with an empty target location.
struct ProgramFile {
    // Members are destroyed after the destructor's body has run, so the database is closed before
    // the directory and its files are removed.
    QTemporaryDir dir;
    int target = -1;
    bool open()
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
        if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
            return fail("could not make the database");
        auto db =
            dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
        if (!db)
            return fail("could not open the database");
        // The open database has to be published here first, because SaveLocation() is given no
        // database and is called straight after.
        ov::currentDatabase() = db;
        ov::CurrentDatabasePath() = path;
        target = ov::SaveLocation(0, QStringLiteral("Imported"), QString(), 0, true, QStringLiteral("1 year"));
        // A positive ID gives true without calling fail(); otherwise fail() reports and supplies
        // the false.
        return target > 0 || fail("could not make the location");
    }
    ~ProgramFile()
    {
        // open() may have returned before a database was set, and the destructor still runs then,
        // hence the test.
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        dao::Workspaces(0)->Close();
    }
};

// Needs a ProgramFile whose open() succeeded, since it uses the target location made there.
// Success means the import both finished and counted exactly g_records, so a short import does not
// pass as a fast one. It serves as the timed work of one side and as the untimed preparation of
// the export.
bool importFile(const ProgramFile& f, const QString& file)
{
    ov::ImportRequest r;
    r.kind = QString::fromLatin1(ov::kImportText);
    r.hasTarget = true;
    r.targetLocID = f.target;
    r.targetName = QStringLiteral("Imported");
    r.file = file;
    const ov::ImportOutcome out = ov::ImportData(r);
    return out.finished && out.count == g_records;
}

// The raw file opened (its key derived) before the clock starts, as the
// program's file is.
sqlite3* openRaw(const QString& path)
{
    QString error;
    sqlite3* db = ovbench::openRawSqlCipher(path, ov::DatabasePassword(), error);
    // SQLCipher puts off deriving the key until a page is first needed, and the count forces that
    // now. A negative cache_size is in KiB, so -65536 allows 64 MiB.
    if (db)
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536; SELECT count(*) FROM Items;", nullptr,
                     nullptr, nullptr);
    return db;
}

// The same rows through the C API: one prepared insert, one transaction,
// the counter and the capacity.
bool rawInsert(sqlite3* db, const std::vector<Record>& records)
{
    // openRaw() may hand over null; returning false lets run() report it like any other failed
    // pass.
    if (!db)
        return false;
    const QByteArray created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    // From here ok guards each step, so after a failure the remaining rows and the COMMIT are
    // skipped. The open transaction is then rolled back when run() closes the connection.
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok
         && sqlite3_prepare_v2(db,
                               "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, Status, "
                               "DateCreated) VALUES (?, ?, ?, 7, ?, ?, ?, ?)",
                               -1, &insert, nullptr)
                == SQLITE_OK;
    // Incremented as each row is bound, so after the loop it holds the next free ID: 500 records
    // use 1 to 500 and leave 501 for NextID.
    int id = 1;
    for (size_t i = 0; ok && i < records.size(); ++i) {
        const Record& r = records[i];
        const bool empty = r.name.isEmpty();
        sqlite3_bind_int(insert, 1, id++);
        sqlite3_bind_double(insert, 2, r.number.toDouble());
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying. That holds here because
        // the records and the created text outlive every step of the statement.
        sqlite3_bind_text(insert, 3, r.number.constData(), int(r.number.size()), SQLITE_STATIC);
        if (empty)
            sqlite3_bind_text(insert, 4, "(open)", -1, SQLITE_STATIC);
        else
            sqlite3_bind_text(insert, 4, r.name.constData(), int(r.name.size()), SQLITE_STATIC);
        // Bindings survive sqlite3_reset, so null must be bound explicitly; otherwise an empty
        // record would be stored with the keywords of the row before it.
        if (r.keywords.isEmpty())
            sqlite3_bind_null(insert, 5);
        else
            sqlite3_bind_text(insert, 5, r.keywords.constData(), int(r.keywords.size()), SQLITE_STATIC);
        // Filled rows get status 1, and empty ones 0 together with the "(open)" name.
        sqlite3_bind_int(insert, 6, empty ? 0 : 1);
        sqlite3_bind_text(insert, 7, created.constData(), int(created.size()), SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // sqlite3_exec stops at the first statement that fails, so COMMIT is reached only if the
    // counter and the location were both written. The location's ID, 7, is the one fixed in the
    // insert above.
    const QByteArray tail =
        "UPDATE IDTable SET NextID=" + QByteArray::number(id)
        + " WHERE TableName='Items'; INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (7, 'Imported', "
        + QByteArray::number(int(records.size())) + "); COMMIT;";
    return ok && sqlite3_exec(db, tail.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

enum class Side { Import, Raw, Export };

// Does one pass of one side: makes new files, prepares what that side needs with the clock
// stopped, times the work, then checks it. All three sides get the program database and the input
// file, though only Import and Export use them.
void run(benchmark::State& state, Side side, const std::string& name)
{
    // Both statics are built on the first call, after main() has read the options, and are shared
    // by all sides and passes. They come before the loop, so no pass includes their cost.
    static const std::vector<Record> records = makeRecords(g_records);
    static const QByteArray text = fileText(records);
    for (auto _ : state) {
        state.PauseTiming();
        ProgramFile f;
        if (!f.open()) {
            state.SkipWithError("set-up failed");
            return;
        }
        const QString file = QDir(f.dir.path()).filePath(QStringLiteral("in.txt"));
        const QString rawPath = QDir(f.dir.path()).filePath(QStringLiteral("raw.db"));
        {
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
                state.SkipWithError("could not write the file");
                return;
            }
        }
        // Stays null for the other two sides; sqlite3_close accepts null and does nothing.
        sqlite3* raw = nullptr;
        if (side == Side::Raw) {
            {
                // The inner scope ends this object's life before openRaw() opens the same file.
                bench::RawFiling schema(rawPath, ov::DatabasePassword()); // the tables and indexes
                if (!schema.ok()) {
                    state.SkipWithError("raw set-up failed");
                    return;
                }
            }
            raw = openRaw(rawPath);
        }
        // The export needs a filled location, which is made here while the clock is stopped.
        if (side == Side::Export && !importFile(f, file)) {
            state.SkipWithError("import for the export failed");
            return;
        }
        const QString exported = QDir(f.dir.path()).filePath(QStringLiteral("out.txt"));
        state.ResumeTiming();
        // This stopwatch, and not the library's timing, supplies the medians that printResults()
        // shows.
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        // Each side reports whether it finished the job: the import and the export must return
        // exactly g_records, and rawInsert() must have committed.
        switch (side) {
        case Side::Import: ok = importFile(f, file); break;
        case Side::Raw: ok = rawInsert(raw, records); break;
        case Side::Export: ok = ov::ExportData(f.target, exported) == g_records; break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        sqlite3_close(raw);
        if (!ok) {
            g_failed = true;
            state.SkipWithError("the work did not complete");
        }
        // A round trip check, made after the time was taken: the exported bytes must equal the
        // imported ones, including the quoted names and the empty containers.
        if (side == Side::Export && ok) {
            QFile back(exported);
            if (!back.open(QIODevice::ReadOnly) || back.readAll() != text) {
                g_failed = true;
                state.SkipWithError("the export differs from the imported file");
            }
        }
        g_samples[name].push_back(seconds);
        state.ResumeTiming();
    }
}

void registerAll()
{
    const std::pair<const char*, Side> entries[] = {
        {"TextImport", Side::Import}, {"RawInsert", Side::Raw}, {"Export", Side::Export}};
    for (const auto& [label, side] : entries) {
        // The lambda runs long after registerAll() has returned, so it holds its own copies of the
        // name and the side. The form "side = side" is used because C++17 does not allow a
        // structured binding to be captured by its name alone.
        const std::string name = label;
        benchmark::RegisterBenchmark(name.c_str(), [side = side, name](benchmark::State& s) { run(s, side, name); })
            ->Iterations(1)
            ->Repetitions(g_passes)
            ->Unit(benchmark::kMillisecond);
    }
}

void printResults()
{
    // operator[] creates an empty list for a name that did not run, for instance when a filter
    // left it out.
    const double import = ovbench::median(g_samples["TextImport"]);
    const double raw = ovbench::median(g_samples["RawInsert"]);
    const double exported = ovbench::median(g_samples["Export"]);
    std::printf("\nMedians of %d passes, %d records:\n", g_passes, g_records);
    std::printf("  text import %9.1f ms   (budget 5000 ms)\n", import * 1e3);
    // The ratio is import time over raw time: 3000 ms against 1500 ms prints 2.00. A raw median of
    // zero prints 0.00 instead of dividing. The budgets are only printed and do not affect the
    // exit code.
    std::printf("  raw inserts %9.1f ms   ratio %.2f (budget 3)\n", raw * 1e3, raw > 0 ? import / raw : 0.0);
    std::printf("  export      %9.1f ms   (budget 1000 ms)\n", exported * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    // Collects the program name and the arguments not recognised here, which go on to the
    // benchmark library. Options apply from left to right, so "--smoke --records=50" runs 50
    // records once, while the reverse order runs 500.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            g_records = 500;
            g_passes = 1;
        } else if (std::strncmp(argv[i], "--records=", 10) == 0) {
            // The offset 10 is the length of "--records=". atoi yields 0 for text that does not
            // start with a number.
            g_records = std::atoi(argv[i] + 10);
        } else if (std::strncmp(argv[i], "--passes=", 9) == 0) {
            g_passes = std::atoi(argv[i] + 9);
        } else {
            args.push_back(argv[i]);
        }
    }
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Placed straight after the program name, which the library expects first. The two arrays are
    // writable because args holds char*, and they must live as long as args is used.
    args.insert(args.begin() + 1, {interleave, aggregates});
    int benchArgc = int(args.size());
    QCoreApplication app(argc, argv);
    // The settings and log paths are pointed into this directory before any work starts, so the
    // run does not use the user's own. It is declared ahead of the runs, so it outlasts them.
    QTemporaryDir scratch;
    ov::setIniFilePath(QDir(scratch.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::directories().LogFile = QDir(scratch.path()).filePath(QStringLiteral("audit.txt"));
    // Installed by pointer, so it has to stay alive until the last benchmark has finished.
    BenchPrompter prompter;
    ov::installPrompter(&prompter);

    // Must come after the options are read, because the number of repetitions is fixed at
    // registration.
    registerAll();
    benchmark::Initialize(&benchArgc, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printResults();
    return g_failed ? 1 : 0;
}
