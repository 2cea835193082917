// The filing rules at scale, each next to raw SQLCipher writing the same rows
// with the same transactions in the same run; the closing lines give the
// ratios (rules / raw). Measured: a location of 10,000 containers, 1,000
// transfers confirmed at once, 1,000 tosses, and emptying a Trash of 1,000
// items.
//
// Each pass makes its files afresh. The passes of both sides are run in a
// random interleaving, so that a slow spell of the disk or of a busy machine
// falls on both alike; the ratios are of the medians, by the clock (what the
// user waits) and by the CPU time of the thread (the same work without the
// waits for the disk).
//
// "--smoke" runs a few dozen rows once (a check that it still works,
// measures nothing); "--moves=N" and "--passes=N" set the number of items
// and of passes of each side (a short run under a profiler).

#include "RawFiling.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Items.h"
#include "filing/Locations.h"
#include "filing/Transfers.h"
#include "common/BenchSupport.h"
#include "common/Prompter.h"
#include "common/Settings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes the CreateLocation work alone; the other three kinds of work use g_moves.
int g_containers = 10000;
int g_moves = 1000;
int g_passes = 7;
bool g_failed = false;

struct Samples {
    // run() appends to both lists in the same pass, so equal positions belong to the same pass.
    std::vector<double> wall, cpu; // seconds, one per pass
};
// The key is the side and the work, such as "Rules/Tosses" or "Raw/Tosses". printRatios() pairs
// the two sides by building the same strings again.
std::map<std::string, Samples> g_samples;

double threadSeconds()
{
    // Counts the CPU time of the calling thread only, so work handed to other threads would not
    // show. Only the difference between two readings is used: 2.0 s before and 2.5 s after means
    // half a second of work.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A fresh filing database as the program's database, and a raw file beside it.
struct Files {
    QTemporaryDir dir;
    std::unique_ptr<bench::RawFiling> raw;

    // Makes the schema, fills in the initial data, opens the file and only then publishes it as
    // the program's current database, since the filing functions called later are given no
    // database. Any failure returns false through fail(), and run() then gives up the pass.
    bool open()
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
        if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
            return fail("could not make the database");
        auto db =
            dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
        if (!db)
            return fail("could not open the database");
        ov::currentDatabase() = db;
        ov::CurrentDatabasePath() = path;
        raw = std::make_unique<bench::RawFiling>(QDir(dir.path()).filePath(QStringLiteral("raw.db")),
                                                 ov::DatabasePassword());
        // The constructor of the raw file has no result to return, so its success is asked for
        // here.
        return raw->ok() ? true : fail(raw->lastError().toLocal8Bit().constData());
    }
    ~Files()
    {
        // Both databases are let go before the dir member is destroyed and takes the files with
        // it. The test below covers an open() that returned before a database was set.
        raw.reset();
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        dao::Workspaces(0)->Close();
    }
    bool fail(const char* why)
    {
        std::fprintf(stderr, "%s: %s\n", why, dao::Err().Description.toLocal8Bit().constData());
        g_failed = true;
        return false;
    }
    // Dereferences the current database, so it may be called only after open() has returned true.
    dao::Database& db() { return *ov::currentDatabase(); }
};

// Goes through the wizard's own function, so the rules side pays for all that a new location costs
// in the program. The wizard leaves the new ID in f.locID; -1 stands for failure, which callers
// detect with a test against zero.
int makeLocation(const QString& name, int capacity)
{
    ov::LocationFields f;
    f.name = name;
    f.capacity = QString::number(capacity);
    f.reviewFreq = QStringLiteral("1 year");
    return ov::LocationWizardAddNewRecord(f) ? f.locID : -1;
}

// Only changes rows that are already there, so it relies on the location having been created with
// its containers. Status=1 is what filled() selects afterwards. The SQL is in the Access dialect:
// & joins text, and #1/15/2027# is 15 January 2027, month first.
bool fill(dao::Database& db, int loc)
{
    return db.Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='Paper ' & TextItemID, Keywords='tax, "
                                     "receipts', CatID=3, ActionDate=#1/15/2027# WHERE LocID=%1")
                          .arg(loc));
}

// Returns the IDs of the filled containers of one location in the order of their numbers. The loop
// also ends at once when no recordset could be opened, which gives an empty list; the counts
// checked in run() then fail.
QList<int> filled(dao::Database& db, int loc)
{
    QList<int> ids;
    for (auto rs = db.OpenRecordset(
             QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND Status=1 ORDER BY NumItemID").arg(loc),
             dao::dbOpenSnapshot);
         rs && !rs->EOF_(); rs->MoveNext())
        ids << rs->Fields(0).Value().toInt();
    return ids;
}

enum class Work { CreateLocation, Transfers, Tosses, EmptyTrash };

// Does one pass of one kind of work on one side. Preparation happens on both sides whichever is
// being timed, so each pass starts from the same state.
void run(benchmark::State& state, Work work, bool rules, const std::string& name)
{
    for (auto _ : state) {
        state.PauseTiming();
        Files f;
        if (!f.open()) {
            state.SkipWithError("set-up failed");
            return;
        }
        int a = -1, b = -1, rawA = -1, rawB = -1;
        // Creating a location starts from files without any. The other kinds need a filled source,
        // and transfers also need an empty target.
        if (work != Work::CreateLocation) {
            // Source and target have the same capacity, so 1,000 filled containers meet exactly
            // 1,000 free ones and every transfer can succeed.
            a = makeLocation(QStringLiteral("From"), g_moves);
            b = makeLocation(QStringLiteral("To"), g_moves);
            rawA = f.raw->createLocation(g_moves);
            rawB = f.raw->createLocation(g_moves);
            // The || chain stops at the first failure, so neither side is filled unless all four
            // locations exist.
            if (a < 0 || b < 0 || rawA < 0 || rawB < 0 || !fill(f.db(), a) || !f.raw->fillLocation(rawA)) {
                state.SkipWithError("set-up failed");
                return;
            }
            // The Trash has to hold items before it can be emptied, so both sides toss everything
            // first, off the clock, and each count must equal g_moves.
            if (work == Work::EmptyTrash
                && (ov::TossSelectedRecords(filled(f.db(), a)) != g_moves
                    || f.raw->tossAll(f.raw->filledIDs(rawA)) != g_moves)) {
                state.SkipWithError("set-up failed");
                return;
            }
        }
        // Both sides are handed the filed containers before the clock starts.
        const QList<int> ids = a < 0 ? QList<int>() : rules ? filled(f.db(), a) : f.raw->filledIDs(rawA);
        QElapsedTimer timer;
        // The library's clock is resumed first, so the cost of that call stays out of the two
        // readings that feed the ratios.
        state.ResumeTiming();
        const double cpuStart = threadSeconds();
        timer.start();
        bool ok = false;
        // Every case compares its result with the expected amount, so work that was cut short
        // counts as a failure and not as a good time.
        switch (work) {
        case Work::CreateLocation:
            ok = rules ? makeLocation(QStringLiteral("Big cabinet"), g_containers) > 0
                       : f.raw->createLocation(g_containers) > 0;
            break;
        case Work::Transfers:
            if (rules) {
                // The rules move one item per call, and a call counts when it returns a positive
                // value. The raw side takes the whole list in a single call.
                int done = 0;
                for (int id : ids)
                    done += ov::TransferItem(id, b, true, true) > 0 ? 1 : 0;
                ok = done == g_moves;
            } else {
                ok = f.raw->transferAll(ids, rawB) == g_moves;
            }
            break;
        case Work::Tosses: ok = rules ? ov::TossSelectedRecords(ids) == g_moves : f.raw->tossAll(ids) == g_moves; break;
        case Work::EmptyTrash: ok = rules ? ov::EmptyTrash() == g_moves : f.raw->emptyTrash() == g_moves; break;
        }
        // Both readings are taken before PauseTiming() and the bookkeeping, so those add nothing
        // to the samples.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double cpu = threadSeconds() - cpuStart;
        state.PauseTiming();
        // Sets the flag as well as telling the library, because the exit code of main() depends on
        // g_failed alone.
        if (!ok) {
            g_failed = true;
            state.SkipWithError("the work did not complete");
        }
        g_samples[name].wall.push_back(seconds);
        g_samples[name].cpu.push_back(cpu);
        state.ResumeTiming();
    }
}

void registerAll()
{
    struct Entry {
        const char* name;
        Work work;
    } entries[] = {
        {"CreateLocation", Work::CreateLocation},
        {"TransfersConfirmed", Work::Transfers},
        {"Tosses", Work::Tosses},
        {"EmptyTrash", Work::EmptyTrash},
    };
    for (const Entry& e : entries) {
        // Four kinds of work on two sides make 8 benchmarks; with 7 passes each that is 56 runs,
        // which the library then interleaves.
        for (bool rules : {true, false}) {
            // Captured by value in the lambda, which runs after this function has returned. The
            // part after the slash must match the list in printRatios(), or the row is silently
            // left out.
            const std::string name = std::string(rules ? "Rules/" : "Raw/") + e.name;
            benchmark::RegisterBenchmark(
                name.c_str(), [work = e.work, rules, name](benchmark::State& s) { run(s, work, rules, name); })
                ->Iterations(1)
                ->Repetitions(g_passes)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void printRatios()
{
    std::printf("\nMedians of %d passes, rules against raw SQLCipher (same rows, same run):\n", g_passes);
    std::printf("  %-20s %10s %10s %6s   %10s %10s %6s\n", "", "rules ms", "raw ms", "ratio", "rules cpu", "raw cpu",
                "ratio");
    for (const char* what : {"CreateLocation", "TransfersConfirmed", "Tosses", "EmptyTrash"}) {
        const auto r = g_samples.find(std::string("Rules/") + what);
        const auto w = g_samples.find(std::string("Raw/") + what);
        // A side that never ran has no entry, for example when a filter excluded it, and a ratio
        // needs both. find() is used so that the lookup does not add empty entries.
        if (r == g_samples.end() || w == g_samples.end())
            continue;
        // The first letter is the side, r for rules and w for raw; the second is w for wall time
        // or c for CPU time. Medians of 30 ms and 20 ms print the ratio 1.50, and a raw median of
        // zero prints 0.00 instead of dividing.
        const double rw = ovbench::median(r->second.wall), ww = ovbench::median(w->second.wall);
        const double rc = ovbench::median(r->second.cpu), wc = ovbench::median(w->second.cpu);
        std::printf("  %-20s %10.1f %10.1f %6.2f   %10.1f %10.1f %6.2f\n", what, rw * 1e3, ww * 1e3,
                    ww > 0 ? rw / ww : 0.0, rc * 1e3, wc * 1e3, wc > 0 ? rc / wc : 0.0);
    }
    std::printf("(%d containers; %d transfers, tosses and Trash items)\n", g_containers, g_moves);
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps the arguments that are not recognised below for the benchmark library. Later options
    // override earlier ones: "--smoke --moves=50" moves 50 items, while "--moves=50 --smoke" moves
    // 20.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            g_containers = 200;
            g_moves = 20;
            g_passes = 1;
        } else if (std::strncmp(argv[i], "--moves=", 8) == 0) {
            // Skips the 8 characters of "--moves=". The size of the CreateLocation work stays as
            // it was.
            g_moves = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--passes=", 9) == 0) {
            g_passes = std::atoi(argv[i] + 9);
        } else {
            args.push_back(argv[i]);
        }
    }
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Goes in after the program name and ahead of the arguments passed on from the command line.
    // The arrays have to outlive the use of args.
    args.insert(args.begin() + 1, {interleave, aggregates});
    int benchArgc = int(args.size());
    QCoreApplication app(argc, argv);
    // Keeps the settings and the log of the run in a temporary directory, which must exist until
    // the benchmarks are done.
    QTemporaryDir scratch;
    ov::setIniFilePath(QDir(scratch.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::directories().LogFile = QDir(scratch.path()).filePath(QStringLiteral("audit.txt"));
    // Handed the same flag that decides the exit code, and installed by pointer, so it must stay
    // alive while the benchmarks run.
    ovbench::QuietPrompter prompter(g_failed);
    ov::installPrompter(&prompter);

    // Follows the option parsing, since g_passes is read at registration, and precedes the run,
    // which only knows what has been registered.
    registerAll();
    benchmark::Initialize(&benchArgc, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    // Reflects failures only; slow ratios do not change it.
    return g_failed ? 1 : 0;
}
