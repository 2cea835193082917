// Backups of the program's database next to raw SQLCipher exporting the same
// open file with sqlcipher_export into a new file keyed with the password
// (ATTACH ... KEY, export, DETACH), in the same run: the sample database
// and a file of 100,000 containers. The passes of the two sides alternate,
// so that a slow spell of a busy machine falls on both alike; the closing
// lines give the medians and their ratio.
//
// "--smoke" backs up the sample and a file of 2,000 containers once (a check
// that it still works, measures nothing); "--containers=N" and "--passes=N"
// change the large file and the number of passes.

#include "common/BenchSupport.h"
#include "common/RawSqlCipher.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/BackupDatabase.h"
#include "engine/Dao.h"
#include "engine/jetsql/JetSql.h"
#include "filing/Locations.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "tools/sample/SampleDatabase.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int g_containers = 100000;
int g_passes = 7;
bool g_failed = false;

bool fail(const char* why)
{
    std::fprintf(stderr, "bench_backup: %s: %s\n", why, dao::Err().Description.toLocal8Bit().constData());
    g_failed = true;
    return false;
}

// Opens the file as the program's database.
bool openAsCurrent(const QString& path)
{
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db)
        return fail("could not open the database");
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = path;
    return true;
}

void closeCurrent()
{
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    dao::Workspaces(0)->Close();
}

// A filing file with one location of n containers, all of them filed.
bool makeLarge(const QString& path, int n)
{
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
        return fail("could not make the database");
    if (!openAsCurrent(path))
        return false;
    ov::LocationFields f;
    f.name = QStringLiteral("Archive");
    f.capacity = QString::number(n);
    f.reviewFreq = QStringLiteral("1 year");
    if (!ov::LocationWizardAddNewRecord(f))
        return fail("could not make the location");
    if (!ov::currentDatabase()->Execute(
            QStringLiteral("UPDATE Items SET Status=1, ItemName='Paper ' & TextItemID, Keywords='tax, receipts', "
                           "CatID=3, ActionDate=#1/15/2027# WHERE LocID=%1")
                .arg(f.locID)))
        return fail("could not fill the location");
    closeCurrent();
    return true;
}

// The raw side: the same file open on a connection of its own (with the
// engine's collation, which the indexes need), exported whole.
class RawExport {
public:
    explicit RawExport(const QString& path)
    {
        QString error;
        m_db = ovbench::openRawSqlCipher(path, ov::DatabasePassword(), error);
        if (m_db)
            jetsql::registerFunctions(m_db);
        else
            std::fprintf(stderr, "raw open: %s\n", qPrintable(error));
    }
    ~RawExport() { sqlite3_close(m_db); }
    bool exportTo(const QString& target)
    {
        QString quoted = ov::DatabasePassword();
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        QString file = target;
        file.replace(QLatin1Char('\''), QLatin1String("''"));
        const QByteArray sql = "ATTACH DATABASE '" + file.toUtf8() + "' AS backup KEY '" + quoted.toUtf8()
                               + "'; SELECT sqlcipher_export('backup'); DETACH DATABASE backup;";
        char* message = nullptr;
        const bool ok = m_db && sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok)
            std::fprintf(stderr, "raw export: %s\n", message ? message : "no connection");
        sqlite3_free(message);
        return ok;
    }

private:
    sqlite3* m_db = nullptr;
};

struct Result {
    std::vector<double> ours, raw; // milliseconds, one per pass
};

// Alternating passes of BackupDatabaseTo and of the raw export of file.
Result measure(const QString& file, const QString& folder, int passes)
{
    Result r;
    if (!openAsCurrent(file))
        return r;
    RawExport raw(file);
    const QString ours = QDir(folder).filePath(QStringLiteral("ours.ovd"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("raw.ovd"));
    for (int pass = 0; pass < passes && !g_failed; ++pass) {
        for (int side = 0; side < 2; ++side) {
            const bool mine = (pass + side) % 2 == 0;
            const QString target = mine ? ours : theirs;
            QFile::remove(target);
            QElapsedTimer t;
            t.start();
            const bool ok = mine ? ov::BackupDatabaseTo(target) : raw.exportTo(target);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (!ok) {
                fail(mine ? "the backup failed" : "the raw export failed");
                break;
            }
            (mine ? r.ours : r.raw).push_back(ms);
        }
    }
    closeCurrent();
    return r;
}

void print(const char* what, const Result& r)
{
    const double a = ovbench::median(r.ours), b = ovbench::median(r.raw);
    std::printf("  %-26s %10.1f %10.1f %7.2f\n", what, a, b, b > 0 ? a / b : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            g_containers = 2000;
            g_passes = 1;
        } else if (std::strncmp(argv[i], "--containers=", 13) == 0) {
            g_containers = std::max(1, std::atoi(argv[i] + 13));
        } else if (std::strncmp(argv[i], "--passes=", 9) == 0) {
            g_passes = std::max(1, std::atoi(argv[i] + 9));
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    ov::setIniFilePath(QDir(scratch.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::directories().LogFile = QDir(scratch.path()).filePath(QStringLiteral("audit.txt"));
    // The shipped password, and never the user's keyring.
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    ovbench::QuietPrompter prompter(g_failed);
    ov::installPrompter(&prompter);

    const QString sample = QDir(scratch.path()).filePath(QStringLiteral("Sample.ovd"));
    const QString large = QDir(scratch.path()).filePath(QStringLiteral("large.ovd"));
    QString error;
    if (!ovsample::BuildSampleDatabase(sample, nullptr, &error)) {
        std::fprintf(stderr, "bench_backup: sample: %s\n", qPrintable(error));
        return 1;
    }
    if (!makeLarge(large, g_containers))
        return 1;
    const Result ofSample = measure(sample, scratch.path(), g_passes);
    const Result ofLarge = measure(large, scratch.path(), g_passes);

    std::printf("\nBackups, medians of %d passes against raw sqlcipher_export (same file, same run):\n", g_passes);
    std::printf("  %-26s %10s %10s %7s\n", "", "backup ms", "raw ms", "ratio");
    print("sample database", ofSample);
    print(qPrintable(QStringLiteral("%1 containers").arg(g_containers)), ofLarge);

    ov::installPrompter(nullptr);
    ov::installSecretStore(nullptr);
    return g_failed ? 1 : 0;
}
