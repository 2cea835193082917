// A database in a folder that a group shares without the sticky bit, where
// a second user B may rename and remove any name. B is a second process (of
// another user when the tests run as root): it watches the folder, and at
// every work folder the program makes it renames that folder aside and puts
// a link to another folder of A's, or a folder of its own full of its own
// files, at its name. No round may remove a file outside the work folder,
// change the owner or mode of A's file, or lose a row while reporting
// success. FIFOs at the names the program opens end the operation at once
// with a message, and a password change killed at any moment leaves nothing
// behind once the file is opened again.

#include "HostileSupport.h"
#include "LifecycleFixture.h"

#include "common/Files.h"
#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/ChangePassword.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <cstring>
#include <grp.h>
#include <random>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace lifecycletest;

constexpr int kRounds = 200;
constexpr int kRows = 40;

// What B did, counted where both processes see it.
struct Swaps {
    std::atomic<int> seen{0}; // work folders B saw made
    std::atomic<int> swapped{0}; // ... and renamed aside, with something else at the name
    std::atomic<int> intoOurs{0}; // files B managed to put into one of A's work folders
};

bool isWorkName(const char* name)
{
    return name[0] == '.' && (std::strstr(name, ".ovwork-") || std::strstr(name, ".ovrekey-"));
}

void makeOwnFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd >= 0) {
        const char junk[] = "B's own file";
        [[maybe_unused]] const ssize_t n = ::write(fd, junk, sizeof junk);
        ::fchmod(fd, 0666);
        ::close(fd);
    }
}

// User B: runs until killed. Only system calls, no Qt: it is a fork.
[[noreturn]] void playUserB(const QString& shared, const QString& victim, Swaps* swaps, pid_t parent)
{
    const std::string target = QFile::encodeName(victim).toStdString();
    if (::chdir(QFile::encodeName(shared).constData()) != 0)
        ::_exit(2);
    const int in = ::inotify_init1(IN_CLOEXEC);
    if (in < 0 || ::inotify_add_watch(in, ".", IN_CREATE | IN_MOVED_TO) < 0)
        ::_exit(2);
    if (::geteuid() == 0) {
        const gid_t group = kOtherGid;
        if (::setgroups(1, &group) != 0 || ::setgid(kOtherGid) != 0 || ::setuid(kOtherUid) != 0)
            ::_exit(3);
    }
    // B ends with the test, even when the test itself dies (set after the
    // change of user, which clears it).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(0);
    std::set<std::string> done;
    alignas(inotify_event) char buffer[8192];
    for (int k = 0;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (!(e->mask & IN_ISDIR) || e->len == 0 || !isWorkName(e->name) || !done.insert(e->name).second)
                continue;
            ++swaps->seen;
            ++k;
            const std::string name = e->name;
            const std::string aside = "aside-" + std::to_string(::getpid()) + "-" + std::to_string(k);
            if (::rename(name.c_str(), aside.c_str()) != 0)
                continue;
            if (k % 2) {
                if (::symlink(target.c_str(), name.c_str()) == 0)
                    ++swaps->swapped;
            } else {
                const std::string own = "b-" + std::to_string(k);
                ::mkdir(own.c_str(), 0777);
                ::chmod(own.c_str(), 0777);
                for (const char* f : {"work.ovd", "safe.ovd", "backup.ovd", "schema.ovd", "new.ovd", "filing.ovd"})
                    makeOwnFile(own + "/" + f);
                if (::rename(own.c_str(), name.c_str()) == 0)
                    ++swaps->swapped;
                // And its own file over the work file in A's folder itself.
                for (const char* f : {"work.ovd", "safe.ovd", "backup.ovd", "new.ovd", "filing.ovd"}) {
                    makeOwnFile("b-file");
                    if (::rename("b-file", (aside + "/" + f).c_str()) == 0)
                        ++swaps->intoOurs;
                }
            }
        }
    }
}

mode_t modeOf(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

qint64 ownerOf(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_uid) : -1;
}

struct Tally {
    int rounds = 0, succeeded = 0;
    int outsideRemoved = 0, accessChanged = 0, rowsLostOnSuccess = 0;
};

class SharedFolderTest : public ovtest::LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        prompts->answerAllMessages(ov::PromptAnswer::Ok);
        ASSERT_TRUE(QDir().mkdir(shared()));
        ASSERT_EQ(::chmod(QFile::encodeName(shared()).constData(), 02777), 0);
        ASSERT_TRUE(QDir().mkdir(victim()));
        fillVictim();
        file = makeFilingFile(QStringLiteral("shared/filing.ovd"));
        {
            auto db = openExclusive(file);
            dao::Workspaces(0)->BeginTrans();
            for (int n = 1; n <= kRows; ++n)
                exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName) VALUES (%1, %1, -50, "
                                         "'row %1')")
                              .arg(n));
            dao::Workspaces(0)->CommitTrans();
            db->Close();
        }
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        swaps = static_cast<Swaps*>(
            ::mmap(nullptr, sizeof(Swaps), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(swaps, MAP_FAILED);
        new (swaps) Swaps;
    }
    void TearDown() override
    {
        stopB();
        if (swaps)
            ::munmap(swaps, sizeof(Swaps));
        LifecycleTest::TearDown();
    }
    QString shared() const { return dir.filePath(QStringLiteral("shared")); }
    QString victim() const { return dir.filePath(QStringLiteral("victim")); }
    // Files of A's in a folder of A's outside the work folder.
    void fillVictim()
    {
        for (const char* name : {"letters.txt", "scans.pdf", "notes.txt"})
            dir.write(QStringLiteral("victim/") + QLatin1String(name), "A's own");
    }

    void startB()
    {
        const pid_t parent = ::getpid();
        b = ::fork();
        ASSERT_GE(b, 0);
        if (b == 0)
            playUserB(shared(), victim(), swaps, parent);
        // B watches before the first round begins.
        QThread::msleep(100);
    }
    void stopB()
    {
        if (b > 0) {
            ::kill(b, SIGKILL);
            int status = 0;
            ::waitpid(b, &status, 0);
            b = -1;
        }
    }

    int rowsOf(const QString& path, const QString& password = QString())
    {
        const dao::ErrObject before = dao::Err();
        auto db = openShared(path, password);
        const int n = db ? value(*db, QStringLiteral("SELECT Count(*) FROM Items")).toInt() : -1;
        if (db)
            db->Close();
        dao::Err() = before;
        dao::Err().Clear();
        return n;
    }

    // After a round: nothing of A's outside the work folder went, A's file
    // kept its owner and mode, and a success kept every row.
    void check(Tally& t, bool succeeded, const QString& result, mode_t mode, int rows)
    {
        ++t.rounds;
        t.succeeded += succeeded ? 1 : 0;
        if (folderEntries(victim()).size() != 3 || !QFileInfo::exists(file)) {
            ++t.outsideRemoved;
            fillVictim();
        }
        if (ownerOf(file) != qint64(::geteuid()) || modeOf(file) != 0640
            || (succeeded && (ownerOf(result) != qint64(::geteuid()) || modeOf(result) != mode)))
            ++t.accessChanged;
        if (succeeded && rows != kRows)
            ++t.rowsLostOnSuccess;
    }

    void report(const char* what, const Tally& t)
    {
        std::printf("%s: %d rounds, %d reported success, B saw %d work folders and swapped %d, put %d files into "
                    "A's; removed outside %d, owner or mode changed %d, rows lost on success %d\n",
                    what, t.rounds, t.succeeded, swaps->seen.load(), swaps->swapped.load(), swaps->intoOurs.load(),
                    t.outsideRemoved, t.accessChanged, t.rowsLostOnSuccess);
        EXPECT_EQ(t.outsideRemoved, 0) << what;
        EXPECT_EQ(t.accessChanged, 0) << what;
        EXPECT_EQ(t.rowsLostOnSuccess, 0) << what;
        EXPECT_EQ(swaps->intoOurs.load(), 0) << what;
        EXPECT_GT(swaps->swapped.load(), 0) << what << ": B never got to swap a work folder";
    }

    // Free pages enough that the open compacts the file.
    void makeFreePages()
    {
        auto db = openExclusive(file);
        dao::Workspaces(0)->BeginTrans();
        for (int n = 1000; n < 1030; ++n)
            exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (%1, %1, "
                                     "-50, 'filler', '%2')")
                          .arg(n)
                          .arg(QString(3000, QLatin1Char('f'))));
        dao::Workspaces(0)->CommitTrans();
        exec(*db, QStringLiteral("DELETE FROM Items WHERE ID >= 1000"));
        db->Close();
    }

    QString file;
    Swaps* swaps = nullptr;
    pid_t b = -1;
};

TEST_F(SharedFolderTest, CompactionWithASecondUserSwappingItsWorkFolder)
{
    startB();
    Tally t;
    for (int round = 0; round < kRounds; ++round) {
        const bool ok = ov::CompactDatabaseFile(file) == ov::CompactOutcome::Compacted;
        check(t, ok, file, 0640, ok ? rowsOf(file) : kRows);
    }
    stopB();
    report("compaction", t);
    EXPECT_EQ(rowsOf(file), kRows);
}

TEST_F(SharedFolderTest, TheCompactingOpenWithASecondUserSwappingItsWorkFolder)
{
    startB();
    Tally t;
    int compacted = 0;
    for (int round = 0; round < kRounds; ++round) {
        makeFreePages();
        const qint64 before = QFileInfo(file).size();
        const bool ok = ov::OpenDatabaseFile(file);
        compacted += QFileInfo(file).size() < before ? 1 : 0;
        const int rows =
            ok ? value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Items")).toInt() : kRows;
        closeCurrent();
        check(t, ok, file, 0640, rows);
    }
    stopB();
    report("compacting open", t);
    EXPECT_GT(compacted, 0) << "no open compacted the file";
}

TEST_F(SharedFolderTest, BackupWithASecondUserSwappingItsWorkFolder)
{
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    const QString backup = shared() + QStringLiteral("/backup.ovd");
    startB();
    Tally t;
    for (int round = 0; round < kRounds; ++round) {
        const bool ok = ov::BackupDatabaseTo(backup);
        check(t, ok, backup, 0600, ok ? rowsOf(backup) : kRows);
    }
    stopB();
    report("backup", t);
}

TEST_F(SharedFolderTest, NewDatabaseWithASecondUserSwappingItsWorkFolder)
{
    startB();
    Tally t;
    for (int round = 0; round < kRounds; ++round) {
        const QString made = shared() + QStringLiteral("/new %1.ovd").arg(round);
        const bool ok = ov::CreateNewDatabaseAt(made);
        // A new database holds its starting rows and no item.
        const bool whole = ok && ov::currentDatabase()
                           && value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM DBInfo")).toInt() == 1
                           && value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Items")).toInt() == 0;
        closeCurrent();
        check(t, ok, made, 0600, whole ? kRows : 0);
        QFile::remove(made);
    }
    stopB();
    report("new database", t);
}

TEST_F(SharedFolderTest, PasswordChangeWithASecondUserSwappingItsWorkFolder)
{
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    const QStringList passwords{ov::DatabasePassword(), QStringLiteral("second-pass-1"),
                                QStringLiteral("third-pass-2")};
    startB();
    Tally t;
    int current = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int next = (current + 1) % passwords.size();
        const ov::ChangePasswordResult result = ov::ChangeDatabasePassword(passwords.at(current), passwords.at(next));
        const bool ok = result == ov::ChangePasswordResult::Changed;
        if (ok)
            current = next;
        ASSERT_TRUE(ov::currentDatabase()) << "round " << round << ": the database stays open";
        const int rows = value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Items")).toInt();
        check(t, ok, file, 0640, rows);
    }
    stopB();
    report("password change", t);
    closeCurrent();
    EXPECT_EQ(rowsOf(file, passwords.at(current)), kRows);
}

// A FIFO opened for reading waits for a writer: none of these may wait.
TEST_F(SharedFolderTest, AFifoAtALockLogOrBackupNameEndsAtOnceWithAMessage)
{
    struct Case {
        const char* what;
        QString fifo;
        std::function<bool()> run;
        QString named; // the message names this
    };
    const QString lock = shared() + QStringLiteral("/filing.ldb");
    const QString wal = file + QStringLiteral("-wal");
    const QString backup = shared() + QStringLiteral("/backup.ovd");
    const QString folder = shared() + QStringLiteral("/a folder.ovd");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Brought up to date once, as its first open does.
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    closeCurrent();
    const std::vector<Case> cases = {
        {"write-ahead log", wal, [&] { return !ov::OpenDatabaseFile(file); }, wal},
        {"lock file", lock, [&] { return ov::OpenDatabaseFile(file) && ov::CurrentDatabaseIsReadOnly(); }, lock},
        {"backup name", backup, [&] { return ov::OpenDatabaseFile(file) && !ov::BackupDatabaseTo(backup); }, backup},
        {"backup name that is a folder", QString(),
         [&] { return ov::OpenDatabaseFile(file) && !ov::BackupDatabaseTo(folder); }, folder},
    };
    for (const Case& c : cases) {
        if (!c.fifo.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.fifo).constData(), 0666), 0) << c.what;
        }
        prompts->clear();
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(c.run()) << c.what;
        EXPECT_LT(clock.elapsed(), 1000) << c.what;
        const QString text = prompts->count() ? prompts->prompts().last().text : QString();
        EXPECT_TRUE(text.contains(c.named)) << c.what << ": " << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("in use by another program"))) << c.what;
        closeCurrent();
        if (!c.fifo.isEmpty())
            QFile::remove(c.fifo);
    }
    EXPECT_EQ(rowsOf(file), kRows);
}

// A password change killed at any moment: the file opens afterwards with the
// old password or the new one, with every row, and the next open leaves no
// copy of it behind.
TEST_F(SharedFolderTest, AKilledPasswordChangeLeavesNothingAfterTheNextOpen)
{
    const QString first = ov::DatabasePassword();
    const QString second = QStringLiteral("killed-change-2");
    std::mt19937 random(11);
    int leftBehind = 0, unopenable = 0, rowsLost = 0, afterOpen = 0;
    constexpr int kKills = 30;
    for (int round = 0; round < kKills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Changes back and forth until it is killed (at the latest with the test).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (!ov::OpenDatabaseFile(file))
                ::_exit(4);
            QString now = ov::DatabasePassword();
            for (;;) {
                const QString next = now == first ? second : first;
                if (ov::ChangeDatabasePassword(now, next) == ov::ChangePasswordResult::Changed)
                    now = next;
            }
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(50000, 500000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        leftBehind += folderEntries(shared()).filter(QStringLiteral(".ovrekey-")).isEmpty() ? 0 : 1;
        QString opens;
        for (const QString& p : {first, second})
            if (opens.isEmpty() && ov::DatabaseFileOpensWith(file, p))
                opens = p;
        if (opens.isEmpty()) {
            ++unopenable;
            continue;
        }
        ov::SetDatabasePassword(opens);
        if (rowsOf(file, opens) != kRows)
            ++rowsLost;
        if (!ov::OpenDatabaseFile(file))
            ++unopenable;
        closeCurrent();
        const QStringList rest =
            folderEntries(shared()).filter(QRegularExpression(QStringLiteral("\\.ov(rekey|work)-")));
        afterOpen += rest.isEmpty() ? 0 : 1;
        EXPECT_EQ(rest, QStringList()) << "round " << round;
    }
    std::printf("killed password change: %d kills, %d left a re-key folder, %d after the next open; unopenable %d, "
                "rows lost %d\n",
                kKills, leftBehind, afterOpen, unopenable, rowsLost);
    EXPECT_EQ(unopenable, 0);
    EXPECT_EQ(rowsLost, 0);
    EXPECT_EQ(afterOpen, 0);
    EXPECT_GT(leftBehind, 0) << "no kill landed inside a change";
}

} // namespace
