// The database files under attack from another local user, and the files of
// other programs: work files nobody else can read or redirect, backups that
// are never in the clear, permissions kept, nothing of another program
// changed or removed, lock files that name their owner, read-only files and
// folders, damaged files kept, leftovers of killed runs removed.

#include "HostileSupport.h"
#include "LifecycleFixture.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"
#include "engine/detail/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

using namespace lifecycletest;

// Sets an environment variable for the life of the object and puts the earlier state back at the
// end, also when a failed ASSERT leaves the test early. The environment belongs to the whole
// process, so the object must live as long as the code that reads the variable runs.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        // The old value has to be read before the new one is written over it.
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty result both for an unset variable and for one set to nothing. The
        // flag tells the two apart, so an unset variable is removed again and not left behind
        // empty.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Changes the umask of the whole process for one scope. umask returns the mask it replaces, which
// is how the constructor gets the value that the destructor puts back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) { }
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// Uses lstat, so a link is judged by itself and not by its target. Only the nine permission bits
// are returned, without the sticky bit, and a failure gives a value that no real mode can equal.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(-1);
}

// Returns the inode number, which stays the same when a file is rewritten in place and changes
// when another file is renamed over it. Links are followed, and a file that cannot be read gives
// an empty string.
QString fileIdentityOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_ino) : QString();
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A plain SQLite file of another program, made with SQLite itself.
bool makeForeignFile(const QString& path, const char* journalMode)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return false;
    // The table and its columns carry the names of the filing database's own, and the row with ID
    // -1 is what the read-only test uses to make a file pass for an earlier release. The file thus
    // looks much like one this program would update.
    const QByteArray sql =
        QByteArray("PRAGMA journal_mode = ") + journalMode
        + "; CREATE TABLE Locations (LocID INTEGER, LocName TEXT); INSERT INTO Locations VALUES (-1, 'Drawer');";
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Reads through SQLite directly, with a new connection for each call, so it sees what the path
// leads to now and not what an older handle still holds. Any failure returns -1, which cannot be
// taken for an empty table.
int countRows(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        // Reached also when prepare failed; the statement is then null, which SQLite accepts here.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

class FileSafetyTest : public ovtest::LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        ASSERT_TRUE(QDir().mkdir(attacker()));
        // mkdir is subject to the umask, so the folder is opened to everyone in a separate step.
        ASSERT_TRUE(setMode(attacker(), 0777));
    }
    void TearDown() override
    {
        // Folders a test made read-only must go with the rest.
        for (const QString& name : folderEntries(dir.path()))
            setMode(dir.filePath(name), 0755);
        // The modes are put back before the fixture cleans up. Only direct entries of the test
        // folder are covered, so a test must not leave a read-only folder deeper down.
        LifecycleTest::TearDown();
    }
    QString attacker() const { return dir.filePath(QStringLiteral("attacker")); }
    // Rows the test puts in so that copies of the file can be recognised.
    void addMarkedRows(dao::Database& db, int count)
    {
        // One transaction around all inserts avoids a commit per row, which matters with up to
        // 3000 of them.
        dao::Workspaces(0)->BeginTrans();
        for (int n = 1; n <= count; ++n)
            exec(db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (%1, %1, -50, "
                                    "'%2', '%3')")
                         .arg(n)
                         .arg(QString::fromLatin1(kMarker))
                         .arg(QString(300, QLatin1Char('n'))));
        dao::Workspaces(0)->CommitTrans();
    }
    // Holds rows with IDs from 1 to the given count. The exclusive connection is closed before
    // returning, so the caller gets a file nobody has open.
    QString filingFileWithRows(const QString& name = QStringLiteral("filing.ovd"), int rows = 300)
    {
        const QString file = makeFilingFile(name);
        auto db = openExclusive(file);
        addMarkedRows(*db, rows);
        db->Close();
        return file;
    }
    // Gives an empty string when nothing was shown, so a missing message fails a check on the text
    // and does not read past an empty list.
    QString lastText() { return prompts->count() ? prompts->last().text : QString(); }

    // Stored in every marked row as plain text, so a byte search finds it in any copy that is not
    // encrypted.
    static constexpr const char* kMarker = "Tax return 2026 marker";
};

// Someone watching the temporary folder and the database's folder puts a
// link to a folder of their own at every name the program gives up. The old
// compaction reopened such a name and wrote its full copy through the link.
TEST_F(FileSafetyTest, CompactionWorkFilesCannotBeRedirected)
{
    const QString file = filingFileWithRows();
    const QString sharedTemp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(sharedTemp));
    // The mode usual for /tmp: everyone may create names in it, but only the owner of an entry may
    // remove it.
    ASSERT_TRUE(setMode(sharedTemp, 01777));
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(sharedTemp));
    // These names come and go in the normal use of the database or its log, so no link is put
    // there. They are left out only in the database's own folder; in the temporary folder any name
    // counts.
    const QSet<QString> databaseOwn{QStringLiteral("filing.ovd"),     QStringLiteral("filing.ovd-wal"),
                                    QStringLiteral("filing.ovd-shm"), QStringLiteral("filing.ovd-journal"),
                                    QStringLiteral("filing.ldb"),     QStringLiteral("audit.txt")};
    std::atomic<int> planted{0};
    {
        FolderWatcher watcher({sharedTemp, dir.path()}, [&](const QString& folder, const QString& name, unsigned mask) {
            // Acts only on file names that have just disappeared, since those are the ones a later
            // step might use again. If the name is taken once more before the link is made, link
            // fails and nothing is counted.
            if (!(mask & maskGone()) || (mask & maskFolder()) || (folder == dir.path() && databaseOwn.contains(name)))
                return;
            if (QFile::link(attacker() + QLatin1Char('/') + name, folder + QLatin1Char('/') + name))
                ++planted;
        });
        // The second run starts with the links from the first already in place. The watcher's
        // block ends before the checks, so no link is added while the folders are being listed.
        for (int run = 0; run < 2; ++run)
            ov::CompactDatabaseFile(file);
    }
    EXPECT_EQ(folderEntries(attacker()), QStringList()) << "nothing may reach the other user's folder";
    EXPECT_EQ(folderEntries(sharedTemp).filter(QStringLiteral("~ov")), QStringList()) << "no work file in /tmp";
    auto db = openShared(file);
    ASSERT_TRUE(db);
    // All 300 rows must be there whatever the outcome of the two runs, which is not checked here.
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Count(*) FROM Items")).toInt(), 300);
}

// A link planted at the next free backup name in a shared folder received a
// copy in the clear; and every backup was in the clear until its password
// step.
TEST_F(FileSafetyTest, BackupIsNeverInTheClearAndNeverWrittenThroughALink)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    addMarkedRows(*ov::currentDatabase(), 50);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ov::directories().BackupDir = shared;
    const QString link = shared + QStringLiteral("/OV Backup 1.ovd");
    // The target does not exist, so a plain test for existence follows the link and calls the name
    // free. Only a look at the link itself shows that the name is taken.
    ASSERT_TRUE(QFile::link(attacker() + QStringLiteral("/stolen.ovd"), link));

    // The dialog is cancelled because only the proposed name is of interest; no backup is written
    // in this step.
    prompts->expectFile(QString());
    ov::BackupDatabase();
    EXPECT_EQ(prompts->last().file.defaultName, shared + QStringLiteral("/OV Backup 2.ovd"))
        << "a planted link takes its name";

    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(link));
    EXPECT_TRUE(lastText().contains(QStringLiteral("symbolic link"))) << qPrintable(lastText());
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    std::atomic<int> inTheClear{0};
    const QString backup = shared + QStringLiteral("/OV Backup 2.ovd");
    {
        FolderWatcher watcher(
            {shared},
            [&](const QString& folder, const QString& name, unsigned mask) {
                // Looks at files as they are made and as they are written, since a copy that is
                // encrypted only at the end would show its rows in between.
                if (!(mask & (maskWritten() | maskMade())) || (mask & maskFolder()))
                    return;
                if (fileBytes(folder + QLatin1Char('/') + name).contains(kMarker))
                    ++inTheClear;
            },
            true);
        ASSERT_TRUE(ov::BackupDatabaseTo(backup));
    }
    EXPECT_EQ(inTheClear.load(), 0) << "no file of the backup ever held a row in the clear";
    EXPECT_EQ(folderEntries(attacker()), QStringList());
    // The planted link and the finished backup are all that remains; a work folder would show up
    // here.
    EXPECT_EQ(folderEntries(shared),
              (QStringList{QStringLiteral("OV Backup 1.ovd"), QStringLiteral("OV Backup 2.ovd")}));
    EXPECT_EQ(modeOf(backup), mode_t(0600));
    auto copy = openShared(backup);
    ASSERT_TRUE(copy);
    // Opening with the password and finding all 50 rows shows that the marker was missing above
    // because of encryption, not because the rows were never copied.
    EXPECT_EQ(value(*copy, QStringLiteral("SELECT Count(*) FROM Items")).toInt(), 50);
}

TEST_F(FileSafetyTest, FailedBackupLeavesTheEarlierBackupAndTheOpenDatabasesLock)
{
    const QString file = makeFilingFile(QStringLiteral("s8.ovd"));
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    // Both names have the base s8 and so lead to the same lock file, s8.ldb. Cleaning up after the
    // failed backup must not take away the lock of the open database.
    const QString earlier = path(QStringLiteral("s8.bak"));
    ASSERT_TRUE(ov::BackupDatabaseTo(earlier));
    const QByteArray earlierBytes = fileBytes(earlier);
    // A table the fresh copy lacks fails the copy step.
    makeTable(*ov::currentDatabase(), QStringLiteral("Keywords"), {QStringLiteral("KeywordID")});

    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(earlier));
    EXPECT_EQ(fileBytes(earlier), earlierBytes) << "the earlier backup is replaced only by a whole one";
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("s8.ldb")))) << "s8.bak shares the open file's lock name";
    EXPECT_FALSE(dao::Workspaces(0)->OpenDatabase(file, true, false, QStringLiteral(";pwd=vomqa51k")))
        << "nobody may take the open file exclusively";
    EXPECT_EQ(dao::Err().Number, dao::errFileInUse);
    // The error stays set until it is cleared, and later checks should not meet it.
    dao::Err().Clear();
    EXPECT_EQ(folderEntries(dir.path()).filter(QStringLiteral(".ovwork-")), QStringList());
}

// Renaming a new file over one that another program has open would leave
// that program writing to a file nobody sees again.
TEST_F(FileSafetyTest, BackupOrNewFileNeverReplacesAFileInUse)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    const QString other = makeFilingFile(QStringLiteral("other.ovd"));
    Child user(childProgram(), {QStringLiteral("holder"), other, QStringLiteral("1")});
    // The child must have committed once before the backup is tried; until then the file might not
    // be in use yet.
    ASSERT_TRUE(user.waitFor("committed 1")) << user.output().constData();
    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(other));
    EXPECT_TRUE(lastText().contains(QStringLiteral("in use by another program"))) << qPrintable(lastText());
    prompts->expectMessage();
    EXPECT_FALSE(ov::CreateNewDatabaseAt(other));
    ASSERT_TRUE(user.waitFor("committed 3")) << user.output().constData();
    user.closeInput();
    ASSERT_EQ(user.finish(), 0);
    auto db = openShared(other);
    ASSERT_TRUE(db);
    // The child may commit more than three times before it ends, so the count is a lower limit.
    EXPECT_GE(value(*db, QStringLiteral("SELECT Count(*) FROM Categories")).toInt(), 3) << "its writes are all there";
}

TEST_F(FileSafetyTest, NewFilesAndBackupsAreReadableByTheirOwnerOnlyAndReplacementsKeepAccess)
{
    // With this mask an ordinary new file gets 0644, so the 0600 expected below can only come from
    // the code that makes the file.
    ScopedUmask usual(022);
    const QString created = path(QStringLiteral("new.ovd"));
    ASSERT_TRUE(ov::CreateNewDatabaseAt(created));
    EXPECT_EQ(modeOf(created), mode_t(0600));
    const QString backup = path(QStringLiteral("backup.ovd"));
    ASSERT_TRUE(ov::BackupDatabaseTo(backup));
    EXPECT_EQ(modeOf(backup), mode_t(0600));
    EXPECT_EQ(modeOf(makeFilingFile(QStringLiteral("made.ovd"))), mode_t(0600));

    // Compaction and repair keep what the owner chose.
    const QString shared = filingFileWithRows(QStringLiteral("shared.ovd"), 100);
    // 0640 differs both from the 0600 of a new file and from the 0644 the umask would give, so
    // either mistake would show.
    ASSERT_TRUE(setMode(shared, 0640));
    gid_t group = ::getegid();
    // Only root may hand a file to a group it does not belong to. The -1 leaves the owner as it
    // is. Without root the expected group is simply the process's own.
    if (runningAsRoot()) {
        group = kOtherGid;
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), uid_t(-1), group), 0);
    }
    const QString before = fileIdentityOf(shared);
    EXPECT_EQ(ov::CompactDatabaseFile(shared), ov::CompactOutcome::Compacted);
    // A changed inode proves that the file was replaced. Its mode and group must then have been
    // carried over, not just left untouched.
    EXPECT_NE(fileIdentityOf(shared), before) << "a new file took the place";
    EXPECT_EQ(modeOf(shared), mode_t(0640)) << "not widened to 0644, not narrowed";
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_gid, group);
}

// Another program's database is read, never written, until it is known not
// to be a filing database.
TEST_F(FileSafetyTest, ForeignDatabaseIsLeftByteForByte)
{
    // Both journal modes are tried because they leave different traces: merely opening a WAL file
    // can make -wal and -shm files beside it, and a write in DELETE mode makes a journal.
    for (const char* journal : {"DELETE", "WAL"}) {
        const QString foreign = path(QStringLiteral("notes-%1.db").arg(QLatin1String(journal)));
        ASSERT_TRUE(makeForeignFile(foreign, journal));
        const QString copy = foreign + QStringLiteral(".copy");
        ASSERT_TRUE(QFile::copy(foreign, copy));
        // Taken after the copy is made, so the copy is in both listings. The log is removed from
        // each list because the open itself may create it.
        const QStringList entries = folderEntries(dir.path());
        // The file must be refused in the same way whichever value the option has.
        for (const int skip : {0, -1}) {
            ov::options().SkipOpenRepair = qint16(skip);
            prompts->expectMessage();
            EXPECT_FALSE(ov::OpenDatabaseFile(foreign));
            EXPECT_EQ(lastText(), ov::SubstituteArgs(ov::LoadText(10016), {foreign}));
            EXPECT_TRUE(sameBytes(foreign, copy)) << journal << " " << skip;
            QStringList after = folderEntries(dir.path());
            after.removeAll(QStringLiteral("audit.txt"));
            QStringList expected = entries;
            expected.removeAll(QStringLiteral("audit.txt"));
            EXPECT_EQ(after, expected) << "no journal, lock or work file is left: " << journal;
        }
    }
}

// Another program keeps its database open in WAL mode, its last commits
// still in the log: the log and its index are not this program's to remove,
// and no copy may take the file's place.
TEST_F(FileSafetyTest, ForeignDatabaseInUseKeepsItsLogAndEveryRow)
{
    const QString foreign = path(QStringLiteral("notes.db"));
    Child other(childProgram(), {QStringLiteral("foreign"), foreign, QStringLiteral("100")});
    // Going on before this line is printed could mean testing a file that is not yet complete or
    // not yet open.
    ASSERT_TRUE(other.waitFor("ready")) << other.output().constData();
    for (const int skip : {0, -1}) {
        ov::options().SkipOpenRepair = qint16(skip);
        prompts->expectMessage();
        EXPECT_FALSE(ov::OpenDatabaseFile(foreign));
        // SQLite removes both files when the last connection closes normally. While the other
        // program runs they must exist, since the log may hold commits that are not yet in the
        // main file.
        EXPECT_TRUE(QFileInfo::exists(foreign + QStringLiteral("-wal")));
        EXPECT_TRUE(QFileInfo::exists(foreign + QStringLiteral("-shm")));
        EXPECT_EQ(countRows(foreign, "notes"), 100) << "a fresh reader sees every committed row";
    }
    prompts->expectMessage();
    EXPECT_FALSE(ov::RepairDatabaseFile(foreign));
    EXPECT_EQ(countRows(foreign, "notes"), 100);
    other.closeInput();
    // Once its input is closed the other program reports its own count, so its view is checked as
    // well as that of a fresh reader.
    ASSERT_TRUE(other.waitFor("rows 100")) << other.output().constData();
}

// A second process opens the file again and again while compactions run, or
// keeps it open and writes: no commit it was told of may be lost.
TEST_F(FileSafetyTest, CompactionHoldsTheFileFromTheCheckToTheRename)
{
    // 1500 rows make each compaction take longer, which gives the child more chance to come in
    // between its steps.
    const QString file = filingFileWithRows(QStringLiteral("filing.ovd"), 1500);
    // The writer opens and closes the file, so there are moments when it is free and a compaction
    // can succeed. The holder keeps it open, and every attempt must be turned away.
    struct Case {
        const char* mode;
        bool mayCompact;
    };
    int first = 1000;
    for (const Case c : {Case{"writer", true}, Case{"holder", false}}) {
        Child writer(childProgram(), {QString::fromLatin1(c.mode), file, QString::number(first)});
        ASSERT_TRUE(writer.waitFor("committed " + QByteArray::number(first))) << writer.output().constData();
        int compacted = 0;
        // Stops after two successful compactions or fifteen attempts. The comparison adds 1 for
        // each success and 0 otherwise, so a file found in use just uses up an attempt.
        for (int attempt = 0; attempt < 15 && compacted < 2; ++attempt)
            compacted += ov::CompactDatabaseFile(file) == ov::CompactOutcome::Compacted;
        // The child has to be done before its output and the table are read; otherwise a commit
        // could fall between the two readings and be counted wrongly.
        ASSERT_EQ(writer.finish(), 0) << writer.output().constData();
        QList<int> committed;
        static const QRegularExpression line(QStringLiteral("committed (\\d+)"));
        for (auto it = line.globalMatch(QString::fromUtf8(writer.output())); it.hasNext();)
            committed << it.next().captured(1).toInt();
        ASSERT_FALSE(committed.isEmpty());
        auto db = openShared(file);
        ASSERT_TRUE(db);
        QSet<int> stored;
        for (const QVariantList& row :
             rows(*db, QStringLiteral("SELECT CatID FROM Categories WHERE CatName = 'child'")))
            stored.insert(row.value(0).toInt());
        db->Close();
        // Counts the IDs reported as committed that are not in the table. A stored row that was
        // not reported is no loss, as the child may have committed it without getting to print it.
        int lost = 0;
        for (int id : committed)
            lost += !stored.contains(id);
        EXPECT_EQ(lost, 0) << c.mode << ": " << committed.size() << " commits, " << compacted << " compactions";
        if (c.mayCompact) {
            EXPECT_GT(compacted, 0) << "the file was never free: the test showed nothing";
        } else
            EXPECT_EQ(compacted, 0) << "a file held open is never replaced";
        // The rows of the first case stay in the file, so the second needs its own range: the
        // first starts at 1000, the second at 101000.
        first += 100000;
    }
    // Being turned away because the file is in use is silent, as is a compaction that works.
    EXPECT_EQ(prompts->count(), 0);
}

// The other user holds a lock file of their own making where this user's
// lock file belongs.
TEST_F(FileSafetyTest, LockFileOfAnotherUserIsNamedWithItsOwnerAndTheWayOut)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "needs root to act as a second user (setpriv --reuid)";
    const QString file = makeFilingFile();
    // The other user must be able to pass through the folder to reach the lock file in it.
    ASSERT_TRUE(setMode(dir.path(), 0755));
    const QString lock = path(QStringLiteral("filing.ldb"));
    ASSERT_TRUE(dir.write(QStringLiteral("filing.ldb"), QByteArray()));
    ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), kOtherUid, kOtherGid), 0);
    // The flock command holds the exclusive lock for as long as its sleep runs, so the 60 seconds
    // must outlast the rest of the test.
    std::unique_ptr<Child> holder(runAsOtherUser(
        {QStringLiteral("flock"), QStringLiteral("-x"), lock, QStringLiteral("sleep"), QStringLiteral("60")}));
    bool held = false;
    // Waits up to 250 times 20 ms, about 5 seconds, for the lock to be taken. A shared lock that
    // cannot be had at once means that the other process holds it.
    for (int wait = 0; wait < 250 && !held; ++wait) {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY);
        held = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        // Closing the descriptor also gives back a shared lock this probe may have obtained, which
        // would otherwise keep the other process from getting its own.
        if (fd >= 0)
            ::close(fd);
        if (!held)
            QThread::msleep(20);
    }
    ASSERT_TRUE(held) << holder->output().constData();
    // Asked of the program itself, so the expected name is right on any machine, whatever the
    // second user is called there.
    const QString owner = ov::FileOwnerName(lock);

    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenDatabaseFile(file));
    EXPECT_TRUE(lastText().contains(lock)) << qPrintable(lastText());
    EXPECT_TRUE(lastText().contains(QStringLiteral("user '%1'").arg(owner))) << qPrintable(lastText());
    EXPECT_TRUE(lastText().contains(QStringLiteral("delete the lock file"))) << qPrintable(lastText());
    EXPECT_FALSE(lastText().contains(QStringLiteral("'Admin'")));
    EXPECT_FALSE(ov::currentDatabase());
    EXPECT_TRUE(QFileInfo::exists(lock)) << "another user's file is not this program's to remove";
}

// Where no lock file can be had the file is opened read-only, and the user
// is told why.
TEST_F(FileSafetyTest, NoLockFileMeansReadOnlyAndSaysSo)
{
    struct Case {
        const char* what;
        bool needsRoot;
    };
    const QString file = makeFilingFile();
    // Opened and closed once with a normal lock file first, so the cases below start from a file
    // that has been in use before.
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    ov::CloseDatabase();
    for (const Case c : {Case{"a link at the lock file's name", false}, Case{"another user's unreadable file", true}}) {
        if (c.needsRoot && !runningAsRoot())
            continue;
        const QString lock = path(QStringLiteral("filing.ldb"));
        // Clears what the open above or the previous case left at this name, as making the link
        // fails if the name is taken.
        QFile::remove(lock);
        if (!c.needsRoot) {
            ASSERT_TRUE(QFile::link(attacker() + QStringLiteral("/lock"), lock));
        } else {
            ASSERT_TRUE(dir.write(QStringLiteral("filing.ldb"), "theirs"));
            ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), kOtherUid, kOtherGid), 0);
            ASSERT_TRUE(setMode(lock, 0600));
        }
        const QString owner = ov::FileOwnerName(lock);
        calls.clear();
        // Root passes over mode bits, so without this the 0600 file of the other user could be
        // opened and the case would show nothing. It stays in force until the end of this round.
        PermissionChecksOn asUser;
        prompts->expectMessage();
        ASSERT_TRUE(ov::OpenDatabaseFile(file)) << c.what << ": " << qPrintable(lastText());
        EXPECT_TRUE(lastText().contains(QStringLiteral("No lock file can be made"))) << qPrintable(lastText());
        EXPECT_TRUE(lastText().contains(lock)) << c.what;
        EXPECT_TRUE(lastText().contains(QStringLiteral("user '%1'").arg(owner))) << qPrintable(lastText());
        EXPECT_TRUE(ov::CurrentDatabaseIsReadOnly()) << c.what;
        EXPECT_EQ(calls, QStringList{QStringLiteral("opened: filing.ovd (read-only)")});
        // The flag alone is not enough: a write must really fail, and the error it sets is cleared
        // for the next round.
        EXPECT_FALSE(
            ov::currentDatabase()->Execute(QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (1, 'x')")));
        dao::Err().Clear();
        // The link points here. A file at this place would mean that the lock file was created
        // through the link.
        EXPECT_FALSE(QFileInfo::exists(attacker() + QStringLiteral("/lock"))) << c.what;
        ov::currentDatabase()->Close();
        // The shared pointer is emptied so that the next round starts with no database open.
        ov::currentDatabase().reset();
        QFile::remove(lock);
    }
}

TEST_F(FileSafetyTest, ReadOnlyFilesAndFoldersOpenReadOnlyOrAreRefusedPlainly)
{
    // One row per situation: what is read-only, whether the file looks outdated, whether the open
    // should succeed, and a part of the message it must show. The first field only labels
    // failures.
    struct Case {
        const char* what;
        const char* folder;
        bool fileReadOnly;
        bool folderReadOnly;
        bool outdated;
        bool opens;
        const char* text;
    };
    const Case cases[] = {
        {"read-only file", "a", true, false, false, true, "is a read-only file, so it is opened read-only"},
        {"read-only folder", "b", false, true, false, true, "The folder of the database"},
        {"read-only file of an earlier release", "c", true, false, true, false, "was made by an earlier release"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QDir().mkdir(dir.filePath(QString::fromLatin1(c.folder))));
        const QString file = makeFilingFile(QString::fromLatin1(c.folder) + QStringLiteral("/filing.ovd"));
        // Opened once where it could be written, as every file in use has been.
        ASSERT_TRUE(ov::OpenDatabaseFile(file));
        ov::CloseDatabase();
        if (c.outdated) {
            auto db = openExclusive(file);
            // A location with ID -1 in place of -50 is what makes the file pass for one of an
            // earlier release.
            exec(*db, QStringLiteral("UPDATE Locations SET LocID = -1 WHERE LocID = -50"));
            db->Close();
        }
        const QString copy = dir.filePath(QStringLiteral("copy-") + QString::fromLatin1(c.folder));
        // Copied before the modes change, as QFile::copy carries permissions along, and kept
        // outside the case's own folder because that folder may become read-only.
        ASSERT_TRUE(QFile::copy(file, copy));
        if (c.fileReadOnly) {
            ASSERT_TRUE(setMode(file, 0444));
        }
        if (c.folderReadOnly) {
            ASSERT_TRUE(setMode(QFileInfo(file).absolutePath(), 0555));
        }
        calls.clear();
        {
            // Covers only this block, so the comparisons after it are made without the
            // restriction.
            PermissionChecksOn asUser;
            prompts->expectMessage();
            EXPECT_EQ(ov::OpenDatabaseFile(file), c.opens) << c.what;
            EXPECT_TRUE(lastText().contains(QString::fromLatin1(c.text))) << c.what << ": " << qPrintable(lastText());
            if (c.opens) {
                ASSERT_TRUE(ov::currentDatabase()) << c.what;
                EXPECT_TRUE(ov::CurrentDatabaseIsReadOnly()) << c.what;
                EXPECT_EQ(calls, QStringList{QStringLiteral("opened: filing.ovd (read-only)")}) << c.what;
                EXPECT_EQ(value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Locations")).toInt(), 1);
                // There is a row to delete, as the count just showed, so the refusal comes from
                // the file being read-only and not from an empty table.
                EXPECT_FALSE(ov::currentDatabase()->Execute(QStringLiteral("DELETE FROM Locations")));
                EXPECT_EQ(dao::Err().Number, 3027) << c.what;
                dao::Err().Clear();
                // No backup question: the file could not record the backup.
                ov::options().PromptForBackup = -1;
                // The count is taken just before closing, so a question asked by CloseDatabase
                // itself would change it.
                const int shown = prompts->count();
                ov::CloseDatabase();
                EXPECT_EQ(prompts->count(), shown) << c.what;
                ov::options().PromptForBackup = 0;
                EXPECT_FALSE(ov::CurrentDatabaseIsReadOnly());
            } else {
                EXPECT_FALSE(ov::currentDatabase());
            }
        }
        // Compared after the close, so a write made on the way out would be found too.
        EXPECT_TRUE(sameBytes(file, copy)) << c.what << ": a file that can only be read is not changed";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << c.what << ": nothing is left beside it";
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-shm"))) << c.what;
    }
}

// A program killed with the file open leaves its last commits in the log:
// where the folder cannot be written they are still read.
TEST_F(FileSafetyTest, FileLeftOpenByAKilledProgramIsReadInAReadOnlyFolder)
{
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("ro"))));
    const QString file = makeFilingFile(QStringLiteral("ro/filing.ovd"));
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    ov::CloseDatabase();
    {
        Child killed(childProgram(), {QStringLiteral("holder"), file, QStringLiteral("7")});
        // Counting starts at 7, so this is the second commit; both must be found again at the end.
        ASSERT_TRUE(killed.waitFor("committed 8")) << killed.output().constData();
        // A killed process does not close its connection, so SQLite gets no chance to move the log
        // into the main file and remove it.
        killed.kill();
    }
    // Without a log left behind, the rows would be in the main file already and the test would
    // prove nothing.
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    // A reader of a WAL file normally writes its -shm index beside it, which this mode rules out,
    // so the commits must be read from the log in some other way.
    ASSERT_TRUE(setMode(QFileInfo(file).absolutePath(), 0555));
    PermissionChecksOn asUser;
    prompts->expectMessage();
    ASSERT_TRUE(ov::OpenDatabaseFile(file)) << qPrintable(lastText());
    EXPECT_TRUE(lastText().contains(QStringLiteral("The folder of the database"))) << qPrintable(lastText());
    EXPECT_TRUE(ov::CurrentDatabaseIsReadOnly());
    EXPECT_EQ(
        value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Categories WHERE CatID IN (7, 8)")).toInt(),
        2);
}

TEST_F(FileSafetyTest, TemporaryFolderThatCannotBeWrittenChangesNothing)
{
    const QString file = filingFileWithRows();
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temp));
    ASSERT_TRUE(setMode(temp, 0555));
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp));
    // Root could still write to the 0555 folder, so the permission checks have to be on before the
    // open.
    PermissionChecksOn asUser;
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    // An unusable temporary folder must cause no message, no shutdown and no exit code, not merely
    // let the open succeed.
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(shutDowns, 0);
    EXPECT_TRUE(exitCodes.isEmpty());
}

// A file damaged on purpose is caught at the open (and by Check and Repair):
// it is rebuilt from what can be read, and the damaged original is kept.
TEST_F(FileSafetyTest, DamagedFileIsRepairedAndItsOriginalKept)
{
    // Damage is met in two ways, by opening the file and by the repair command, and both must give
    // the same message, the same kept original and the same modes.
    for (const bool atOpen : {true, false}) {
        const QString name = atOpen ? QStringLiteral("open.ovd") : QStringLiteral("command.ovd");
        // With 3000 rows the file has many pages, so there is something left to read apart from
        // the damaged part. How much is saved is not fixed; the count below only has to be above
        // 0.
        const QString file = filingFileWithRows(name, 3000);
        ASSERT_TRUE(setMode(file, 0640));
        damageTail(file);
        const QString damaged = file + QStringLiteral(".damaged");
        // A reference taken before the repair, since the repair replaces the file and moves or
        // copies the original itself.
        ASSERT_TRUE(QFile::copy(file, damaged));
        prompts->expectMessage();
        if (atOpen) {
            ASSERT_TRUE(ov::OpenDatabaseFile(file));
        } else
            ASSERT_TRUE(ov::RepairDatabaseFile(file));
        // The name contains the time, so it can be predicted only because the fixture holds the
        // clock at fixedNow.
        const QString kept = ov::DamagedOriginalName(file, fixedNow);
        EXPECT_TRUE(lastText().contains(QStringLiteral("damaged"))) << qPrintable(lastText());
        EXPECT_TRUE(lastText().contains(kept)) << qPrintable(lastText());
        EXPECT_TRUE(sameBytes(kept, damaged)) << "the original is kept as it was";
        // The kept original is narrowed to its owner although it had 0640, while the rebuilt file
        // keeps the mode its owner chose.
        EXPECT_EQ(modeOf(kept), mode_t(0600));
        EXPECT_EQ(modeOf(file), mode_t(0640));
        // The command leaves the file closed, so it has to be opened here before its rows can be
        // counted.
        if (!atOpen) {
            ASSERT_TRUE(ov::OpenDatabaseFile(file));
        }
        EXPECT_GT(value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Items")).toInt(), 0);
        ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
    }
}

// With every dated name for the damaged original taken, the repair is not
// applied: the file stays as it was, and neither the command nor the open
// says it was repaired.
TEST_F(FileSafetyTest, ARepairThatCannotKeepTheDamagedOriginalChangesNothingAndSaysSo)
{
    const QString file = filingFileWithRows(QStringLiteral("taken.ovd"), 3000);
    damageTail(file);
    const QByteArray damaged = fileBytes(file);
    // Takes the names numbered 1 to 99. A change to how many names the program tries would have to
    // be followed here, or it would find a free one.
    for (int n = 1; n < 100; ++n)
        ASSERT_TRUE(dir.write(QFileInfo(ov::DamagedOriginalName(file, fixedNow, n)).fileName(), "taken"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::RepairDatabaseFile(file));
    EXPECT_FALSE(lastText().contains(QStringLiteral("successfully"))) << qPrintable(lastText());
    EXPECT_TRUE(lastText().contains(QStringLiteral("not repaired"))) << qPrintable(lastText());
    EXPECT_EQ(fileBytes(file), damaged);

    // The open may show several messages, so all are answered and the texts are searched
    // afterwards.
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // The open still succeeds on the damaged file; what matters is that the user is told it was
    // not repaired.
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    EXPECT_TRUE(prompts->texts().filter(QStringLiteral("repaired with everything")).isEmpty());
    EXPECT_FALSE(prompts->texts().filter(QStringLiteral("It was not repaired")).isEmpty())
        << qPrintable(prompts->texts().join('|'));
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
}

TEST_F(FileSafetyTest, LeftoversOfKilledRunsGoAtTheNextOpen)
{
    const QString file = makeFilingFile();
    const QString sharedTemp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(sharedTemp));
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(sharedTemp));
    // A run killed before it finished, and the copies earlier releases left.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral(".filing.ovd.ovwork-K1ll3d"))));
    // The leftover folder has a file in it, so removing it takes more than deleting an empty
    // folder.
    ASSERT_TRUE(QFile::copy(file, path(QStringLiteral(".filing.ovd.ovwork-K1ll3d/work.ovd"))));
    ASSERT_TRUE(QFile::copy(file, path(QStringLiteral("filing.ovd.ovcompact"))));
    ASSERT_TRUE(QFile::copy(file, sharedTemp + QStringLiteral("/~ovAb12Cd")));
    ASSERT_TRUE(dir.write(QStringLiteral("tmp/~ovAb12Cd.ldb"), QByteArray()));
    const QByteArray old = QFile::encodeName(sharedTemp + QStringLiteral("/~ovAb12Cd"));
    // Two hours back, 7200 seconds, for both the copy and its lock file. Age is what sets them
    // apart from the fresh name below, which must stay.
    const utimbuf hoursAgo{::time(nullptr) - 7200, ::time(nullptr) - 7200};
    ASSERT_EQ(::utime(old.constData(), &hoursAgo), 0);
    ASSERT_EQ(::utime((old + ".ldb").constData(), &hoursAgo), 0);
    // A name just handed out in the temporary folder may be in use.
    ASSERT_TRUE(dir.write(QStringLiteral("tmp/~ovFr35h1"), "fresh"));

    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    EXPECT_EQ(folderEntries(dir.path()).filter(QStringLiteral("ovwork")), QStringList());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("filing.ovd.ovcompact"))));
    EXPECT_EQ(folderEntries(sharedTemp), QStringList{QStringLiteral("~ovFr35h1")});

    // A backup killed before it finished leaves its folder beside the
    // backup: the next backup into that folder takes it away.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("backups"))));
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("backups/.OV Backup 1.ovd.ovwork-B4ckup"))));
    // The leftover carries the name of backup 1 while this one is number 2, so the clean-up must
    // look at the whole folder and not just at its own target.
    ASSERT_TRUE(ov::BackupDatabaseTo(dir.filePath(QStringLiteral("backups/OV Backup 2.ovd"))));
    EXPECT_EQ(folderEntries(dir.filePath(QStringLiteral("backups"))), QStringList{QStringLiteral("OV Backup 2.ovd")});
}

TEST_F(FileSafetyTest, LastDatabaseIsRememberedByItsFullPath)
{
    const QString file = makeFilingFile();
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed only for the one call that
    // takes a relative name.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The result is kept and checked after the folder is put back, since a failing ASSERT would
    // return at once and leave later tests in the wrong folder.
    const bool opened = ov::OpenDatabaseFile(QStringLiteral("filing.ovd"));
    QDir::setCurrent(before);
    ASSERT_TRUE(opened);
    // The relative name must be stored as a full path; otherwise it would lead to another place
    // when the program is next started from a different folder.
    EXPECT_EQ(iniValue(QStringLiteral("Files"), QStringLiteral("LastDB")), file);
    EXPECT_EQ(ov::CurrentDatabasePath(), file);
}

} // namespace
