// Fuzz target of the Jet SQL translator: any bytes, read as a statement text
// and as a FindFirst criteria text, must end as a translation or an engine
// error, never as a crash, a sanitizer report or an uncaught exception. A
// translated statement also runs (inside a savepoint that is rolled back, a
// bounded number of steps) on the corpus database, so the SQL functions it
// calls meet the same hostile values.
//
// Built as a libFuzzer target with clang, or under g++ with the small
// mutation driver in MutateMain.cpp; see CMakeLists.txt.

#include "FuzzSeeds.h"
#include "../Fixture.h"
#include "../statement_corpus.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

jettest::FixtureDb& database()
{
    static jettest::FixtureDb* db = [] {
        auto* d = new jettest::FixtureDb;
        if (!d->build(true)) {
            std::fprintf(stderr, "fuzz: the corpus database could not be built: %s\n", qPrintable(d->lastError()));
            std::abort();
        }
        return d;
    }();
    return *db;
}

// Stops a statement after this many virtual-machine steps (a join of every
// table with itself, say): time is not what this fuzzer looks for.
int stopLongRun(void* budget)
{
    return --*static_cast<int*>(budget) <= 0;
}

void runTranslated(jettest::FixtureDb& fdb, const jetsql::Translation& t)
{
    // Another file is not this target's business; a make-table query writes a table.
    if (!t.externalFile.isEmpty() || t.kind == jetsql::StatementKind::SelectInto)
        return;
    sqlite3* db = fdb.db();
    int budget = 2000;
    sqlite3_progress_handler(db, 100, stopLongRun, &budget);
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    const QByteArray sql = t.sql.toUtf8();
    const char* tail = sql.constData();
    const char* end = tail + sql.size();
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db, tail, int(end - tail), &st, &next) != SQLITE_OK || !st)
            break;
        tail = next;
        // Literal slots get their literal; parameters a number, a text
        // and a date in turn.
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            const int b = i - 1 < t.binding.size() ? t.binding[i - 1] : 0;
            if (b < 0) {
                const QVariant v = t.literals.value(-1 - b);
                if (v.typeId() == QMetaType::QString) {
                    const QByteArray u = v.toString().toUtf8();
                    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_int64(st, i, v.toLongLong());
                }
                continue;
            }
            switch (i % 3) {
            case 0: sqlite3_bind_int64(st, i, i); break;
            case 1: sqlite3_bind_text(st, i, "Tax*", -1, SQLITE_STATIC); break;
            default: sqlite3_bind_text(st, i, "2026-03-04 00:00:00", -1, SQLITE_STATIC); break;
            }
        }
        for (int rows = 0; rows < 50 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
        }
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

} // namespace

std::vector<QByteArray> fuzzSeeds()
{
    std::vector<QByteArray> seeds;
    for (const corpus::Case& c : corpus::kStatementCorpus)
        seeds.emplace_back(c.jet);
    for (const corpus::StoredQuery& q : corpus::kStoredQueries)
        seeds.emplace_back(q.jet);
    for (const char* row : corpus::kCorpusRows)
        seeds.emplace_back(row);
    for (const char* criteria : {"ItemName Like 'Tax*' AND Status <> 2", "ID = 12", "NOT (ID IN (1, 2, 3))"})
        seeds.emplace_back(criteria);
    return seeds;
}

// libFuzzer: the first folder named on the command line starts with the
// corpus statements when it is empty or missing.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] == '-')
            continue;
        QDir dir(QString::fromLocal8Bit(arg));
        if (dir.exists() && !dir.isEmpty())
            break;
        if (!dir.exists() && !QDir().mkpath(dir.path()))
            break;
        int n = 0;
        for (const QByteArray& seed : fuzzSeeds()) {
            QFile f(dir.filePath(QStringLiteral("seed-%1").arg(++n, 4, 10, QLatin1Char('0'))));
            if (f.open(QIODevice::WriteOnly))
                f.write(seed);
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return -1;
    jettest::FixtureDb& fdb = database();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    jetsql::Translation t;
    jetsql::TranslateError err;
    const bool plain = jetsql::translate(text, fdb.catalog(), {}, t, err);
    if (!plain && err.number == 0)
        std::abort(); // a failure must carry its Jet number
    // The cached translation (literals made parameters) agrees with the plain one.
    jetsql::Translation c;
    jetsql::TranslateError cerr;
    const bool cached = jetsql::translateCached(text, fdb.catalog(), {}, c, cerr);
    if (cached != plain || (!cached && cerr.number != err.number)
        || (cached && (c.columns.size() != t.columns.size() || c.kind != t.kind)))
        std::abort();
    if (cached)
        runTranslated(fdb, c);
    jetsql::TranslateOptions withRowIds;
    withRowIds.withRowIds = true;
    jetsql::translate(text, fdb.catalog(), withRowIds, t, err);

    QString expr;
    QStringList params;
    jetsql::translateExpression(
        text, {QStringLiteral("ID"), QStringLiteral("ItemName"), QStringLiteral("Items.Status")}, expr, params, err);
    return 0;
}
