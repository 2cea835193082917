// The durable-file routines: a replacement is whole or absent however the
// process ends, a link or a FIFO at a name is never written through or waited
// on, access is kept or narrowed, and a work folder is worked in through its
// descriptor when its name is swapped.

#include "TestSupport.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An unopenable file gives the text "<missing>" and not an empty array, so a lost file cannot pass
// for an empty one in a comparison.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Uses lstat, so a link reports on itself and not on the file it points to. The mask drops the
// file type and keeps the permission bits; a failed lstat gives mode_t(-1), which has bits outside
// the mask and so equals no mode the tests expect.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Generation g of the file: large enough that a kill lands inside the write.
QByteArray generation(int g)
{
    // Each generation is 2 × 1,048,576 = 2,097,152 bytes of a single letter: g = 0 gives 'a', g =
    // 27 gives 'b'. As all have the same length, a cut-off write shows in the size and a mixed one
    // in the letters.
    return QByteArray(2 << 20, char('a' + g % 26));
}

TEST(DurableFilesTest, AReplacementKilledAtAnyMomentLeavesTheOldFileOrTheNewOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(ov::ReplaceFileContents(target, generation(0)));
    // The fixed seed repeats the same series of delays in each run; where a kill lands still
    // depends on how the system schedules the child.
    std::mt19937 random(7);
    int killedMidway = 0;
    for (int round = 0; round < 40; ++round) {
        const QByteArray before = bytesOf(target);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework and
            // run the rest of the tests a second time. Only the SIGKILL ends it.
            for (int g = 1;; ++g)
                ov::ReplaceFileContents(target, generation(round * 7 + g));
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(200, 30000)(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child to be gone makes sure that it no longer writes when the file is
        // read below, and leaves no zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray after = bytesOf(target);
        // This has to stop the test, since at(0) on the next line needs at least one byte. A
        // missing file ends here too, with the 9 bytes of "<missing>".
        ASSERT_EQ(after.size(), generation(0).size()) << "round " << round;
        EXPECT_EQ(after.count(after.at(0)), after.size()) << "a mix of two generations in round " << round;
        // Letters repeat every 26 generations, so a round that ends on the letter it began with is
        // not counted. The total is a lower bound, which is enough for the check after the loop.
        killedMidway += after != before ? 1 : 0;
        EXPECT_EQ(modeOf(target), mode_t(0600));
    }
    EXPECT_GT(killedMidway, 0) << "no round replaced the file before the kill";
    // The next replacement takes away what the killed ones left.
    ASSERT_TRUE(ov::ReplaceFileContents(target, generation(1)));
    // Hidden entries are listed as well, so a leftover temporary file would show even under a name
    // that starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("settings.ini")});
}

// Sets up a link to a real file, a link to nothing and a FIFO, passes them to the routines, and
// then checks that neither the file behind the link nor the work file has changed.
TEST(DurableFilesTest, LinksAndFifosAtANameAreRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(write(victim, "theirs"));
    // The mode is set explicitly because the one a new file gets depends on the umask. Being wider
    // than 0600, it would visibly change if MakePrivate or NarrowToPrivate followed the link.
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0644), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(victim, link));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    const QString nowhere = dir.filePath(QStringLiteral("made-through-link"));
    ASSERT_TRUE(QFile::link(nowhere, dangling));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nobody opens the other end, so a plain blocking open of this FIFO would wait for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(write(work, "ours"));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ov::CreateNewPrivateFile(link));
    EXPECT_FALSE(ov::CreateNewPrivateFile(dangling));
    EXPECT_FALSE(QFileInfo::exists(nowhere)) << "a new file is never made through a link";
    EXPECT_FALSE(ov::ReplaceFileContents(link, "new"));
    EXPECT_FALSE(ov::ReplaceFileContents(fifo, "new"));
    // Unlike the yes-or-no routines, this one says why it refused: a link has its own result,
    // while a FIFO and a folder share TargetNotAFile.
    EXPECT_EQ(ov::PutFileInPlace(work, link), ov::PlaceResult::TargetIsLink);
    EXPECT_EQ(ov::PutFileInPlace(work, fifo), ov::PlaceResult::TargetNotAFile);
    EXPECT_EQ(ov::PutFileInPlace(work, dir.path()), ov::PlaceResult::TargetNotAFile);
    EXPECT_FALSE(ov::MakePrivate(link));
    EXPECT_FALSE(ov::NarrowToPrivate(link));
    EXPECT_FALSE(ov::SyncFile(link));
    EXPECT_FALSE(ov::CopyToNewFile(fifo, dir.filePath(QStringLiteral("copy"))));
    EXPECT_FALSE(ov::CopyFileAccess(victim, link));
    EXPECT_FALSE(ov::FileOpenElsewhere(fifo));
    EXPECT_EQ(ov::KindOfName(fifo), ov::NameKind::Other);
    EXPECT_EQ(ov::KindOfName(link), ov::NameKind::Link);
    EXPECT_LT(clock.elapsed(), 1000) << "something waited on the FIFO";

    EXPECT_EQ(bytesOf(victim), QByteArray("theirs"));
    EXPECT_EQ(modeOf(victim), mode_t(0644));
    // A refused placement must not use up its source: the work file is still there under its own
    // name with its content.
    EXPECT_EQ(bytesOf(work), QByteArray("ours"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("copy"))));
}

TEST(DurableFilesTest, AReplacementKeepsTheModeAndAWideFileIsNarrowed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared.ovd"));
    ASSERT_TRUE(write(shared, "old"));
    // 0640 differs from the 0600 seen on a newly made file in the kill test, so the check below
    // can tell a mode that was kept from a default one.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    ASSERT_TRUE(ov::ReplaceFileContents(shared, "new"));
    EXPECT_EQ(bytesOf(shared), QByteArray("new"));
    EXPECT_EQ(modeOf(shared), mode_t(0640));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("shared.ovd")})
        << "no temporary file is left";

    const QString wide = dir.filePath(QStringLiteral("wide.ini"));
    ASSERT_TRUE(write(wide, "x"));
    ASSERT_EQ(::chmod(QFile::encodeName(wide).constData(), 0644), 0);
    EXPECT_TRUE(ov::NarrowToPrivate(wide));
    EXPECT_EQ(modeOf(wide), mode_t(0600));
    // A missing file counts as success, as there is nothing to narrow.
    EXPECT_TRUE(ov::NarrowToPrivate(dir.filePath(QStringLiteral("missing"))));
}

TEST(DurableFilesTest, AWorkFolderWhoseNameIsSwappedIsStillTheOneWorkedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkdir(victim));
    ASSERT_TRUE(write(victim + QStringLiteral("/precious"), "keep"));
    const QString file = dir.filePath(QStringLiteral("filing.ovd"));
    QString aside;
    {
        // The inner block ends the life of the WorkFolder before the last two checks, so they see
        // what its clean-up did.
        ov::WorkFolder work(file);
        ASSERT_TRUE(work.isValid()) << qPrintable(work.errorString());
        EXPECT_EQ(modeOf(work.path()), mode_t(0700));
        // Someone renames the folder aside and puts a link to another folder
        // at its name.
        aside = dir.filePath(QStringLiteral("aside"));
        ASSERT_EQ(::rename(QFile::encodeName(work.path()).constData(), QFile::encodeName(aside).constData()), 0);
        ASSERT_TRUE(QFile::link(victim, work.path()));
        // From here work.path() names the link, and a path built from it would lead into victim.
        // The path from filePath() must still reach the renamed folder, which the next two lines
        // confirm from both sides.
        ASSERT_TRUE(write(work.filePath(QStringLiteral("work.ovd")), "made"));
        EXPECT_EQ(bytesOf(aside + QStringLiteral("/work.ovd")), QByteArray("made"));
        EXPECT_FALSE(QFileInfo::exists(victim + QStringLiteral("/work.ovd")));
    }
    // A clean-up that went by name would follow the link and delete this file.
    EXPECT_EQ(bytesOf(victim + QStringLiteral("/precious")), QByteArray("keep"));
    EXPECT_TRUE(QDir(aside).isEmpty()) << "the folder itself is emptied";
}

} // namespace
