// The work-file routines the lifecycle builds on: private work folders and
// their leftovers, new files that are never a link, the one rename into
// place, the access a replacement keeps, and the size a file has with its
// write-ahead log.

#include "HostileSupport.h"
#include "LifecycleFixture.h"

#include "common/Files.h"
#include "engine/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace lifecycletest;

class WorkFilesTest : public ovtest::LifecycleTest {
protected:
    static mode_t modeOf(const QString& path)
    {
        struct stat st { };
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }
    static gid_t groupOf(const QString& path)
    {
        struct stat st { };
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_gid : gid_t(-1);
    }
    QStringList workFolders() const { return folderEntries(dir.path()).filter(QStringLiteral(".ovwork-")); }
};

TEST_F(WorkFilesTest, WorkFolderIsPrivateHeldWhileInUseAndGoneAfterwards)
{
    const QString file = path(QStringLiteral("filing.ovd"));
    // Declared outside the block, so that the path can still be checked once the WorkFolder's
    // destructor has run.
    QString made;
    {
        ov::WorkFolder work(file);
        ASSERT_TRUE(work.isValid()) << qPrintable(work.errorString());
        made = work.path();
        EXPECT_EQ(QFileInfo(made).absolutePath(), dir.path()) << "beside the file, so that a rename puts it in place";
        EXPECT_TRUE(QFileInfo(made).fileName().startsWith(QStringLiteral(".filing.ovd.ovwork-")));
        EXPECT_EQ(modeOf(made), mode_t(0700));
        // With a file inside, a plain rmdir would fail; the removal at the end of the block has to
        // take the contents too.
        QFile inside(work.filePath(QStringLiteral("safe.ovd")));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("x");
        inside.close();
        // The folder's name fits the leftover pattern exactly, so only the hold that work keeps on
        // it can save it here.
        EXPECT_EQ(ov::RemoveLeftoverWorkFolders(file), 0) << "a folder in use is not a leftover";
        EXPECT_TRUE(QFileInfo::exists(made));
    }
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(WorkFilesTest, OnlyThisUsersFoldersOfEndedRunsAreRemovedAsLeftovers)
{
    const QString file = path(QStringLiteral("filing.ovd"));
    // Left by a killed run: nobody holds it.
    const QString dead = dir.filePath(QStringLiteral(".filing.ovd.ovwork-AbC123"));
    ASSERT_TRUE(QDir().mkdir(dead));
    ASSERT_TRUE(dir.write(QStringLiteral(".filing.ovd.ovwork-AbC123/safe.ovd"), QByteArray(4096, 'x')));
    // Named after a different file in the same folder. It is removed as well, although the call
    // below passes filing.ovd.
    const QString deadOther = dir.filePath(QStringLiteral(".other.ovd.ovwork-Zz9999"));
    ASSERT_TRUE(QDir().mkdir(deadOther));
    // A link of that name is no folder of ours, and what it points at stays.
    const QString target = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkdir(target));
    ASSERT_TRUE(dir.write(QStringLiteral("kept/data"), "data"));
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral(".filing.ovd.ovwork-Link00"))));
    // Held until the test ends, so it is in use during the clean-up, unlike the two folders made
    // with mkdir.
    ov::WorkFolder live(file);
    ASSERT_TRUE(live.isValid());

    QString foreign;
    if (runningAsRoot()) {
        foreign = dir.filePath(QStringLiteral(".filing.ovd.ovwork-Theirs"));
        ASSERT_TRUE(QDir().mkdir(foreign));
        // Giving a folder to another user takes root, hence the condition around this part.
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), kOtherUid, kOtherGid), 0);
    }

    // Two in either case: dead and deadOther go, while the link, the live folder and, as root, the
    // foreign folder are neither removed nor counted.
    EXPECT_EQ(ov::RemoveLeftoverWorkFolders(file), 2);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(deadOther));
    EXPECT_TRUE(QFileInfo::exists(live.path()));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".filing.ovd.ovwork-Link00"))).isSymLink());
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("kept/data"))), QByteArray("data"));
    if (!foreign.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(foreign)) << "another user's folder is left alone";
    }
}

TEST_F(WorkFilesTest, NewFilesAreNeverAnExistingFileOrALink)
{
    const QString source = path(QStringLiteral("source"));
    ASSERT_TRUE(dir.write(QStringLiteral("source"), "contents"));
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("attacker"))));
    const QString stolen = dir.filePath(QStringLiteral("attacker/stolen"));
    const QString planted = path(QStringLiteral("planted"));
    // The link dangles, since nothing has made stolen yet. An ordinary create would follow it and
    // make the file in the other folder, which the check for stolen below would show.
    ASSERT_TRUE(QFile::link(stolen, planted));
    ASSERT_TRUE(dir.write(QStringLiteral("existing"), "old"));

    EXPECT_FALSE(ov::CopyToNewFile(source, planted));
    EXPECT_FALSE(QFileInfo::exists(stolen));
    EXPECT_FALSE(ov::CopyToNewFile(source, path(QStringLiteral("existing"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("existing"))), QByteArray("old"));

    ASSERT_TRUE(ov::CopyToNewFile(source, path(QStringLiteral("copy"))));
    EXPECT_EQ(fileBytes(path(QStringLiteral("copy"))), QByteArray("contents"));
    EXPECT_EQ(modeOf(path(QStringLiteral("copy"))), mode_t(0600));

    // A dangling link takes its name as surely as a file.
    ASSERT_TRUE(QFile::link(stolen, path(QStringLiteral("OV Backup 1.ovd"))));
    // QFileInfo::exists follows links and reports false for a dangling one, so a search relying on
    // it would offer number 1 again. The expected answer is 2.
    EXPECT_EQ(ov::NextFreeFileName(dir.path(), QStringLiteral("OV Backup "), QStringLiteral(".ovd")),
              path(QStringLiteral("OV Backup 2.ovd")));
}

TEST_F(WorkFilesTest, PutInPlaceReplacesInOneRenameAndRefusesALink)
{
    struct Case {
        const char* what;
        int kind; // 0 nothing there, 1 a file, 2 a link, 3 a folder
        ov::PlaceResult result;
    };
    const Case cases[] = {
        {"nothing there", 0, ov::PlaceResult::Placed},
        {"an earlier file", 1, ov::PlaceResult::Placed},
        {"a link", 2, ov::PlaceResult::TargetIsLink},
        {"a folder", 3, ov::PlaceResult::TargetNotAFile},
    };
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(dir.write(QStringLiteral("elsewhere"), "not to be touched"));
    for (const Case& c : cases) {
        const QString work = path(QStringLiteral("work"));
        const QString target = path(QStringLiteral("target"));
        QFile::remove(target);
        QDir(target).removeRecursively();
        ASSERT_TRUE(dir.write(QStringLiteral("work"), "new"));
        if (c.kind == 1) {
            ASSERT_TRUE(dir.write(QStringLiteral("target"), "old"));
        }
        if (c.kind == 2) {
            ASSERT_TRUE(QFile::link(elsewhere, target));
        }
        if (c.kind == 3) {
            ASSERT_TRUE(QDir().mkdir(target));
        }
        EXPECT_EQ(ov::PutFileInPlace(work, target), c.result) << c.what;
        if (c.result == ov::PlaceResult::Placed) {
            EXPECT_EQ(fileBytes(target), QByteArray("new")) << c.what;
            EXPECT_FALSE(QFileInfo::exists(work)) << c.what;
        } else {
            EXPECT_EQ(fileBytes(work), QByteArray("new")) << c.what << ": the work file stays";
        }
        EXPECT_EQ(fileBytes(elsewhere), QByteArray("not to be touched")) << c.what;
        QFile::remove(work);
    }
}

TEST_F(WorkFilesTest, AReplacementKeepsPermissionsGroupAndAccessList)
{
    const QString original = path(QStringLiteral("original"));
    const QString replacement = path(QStringLiteral("replacement"));
    ASSERT_TRUE(dir.write(QStringLiteral("original"), "o"));
    ASSERT_TRUE(dir.write(QStringLiteral("replacement"), "r"));
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0640), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(replacement).constData(), 0666), 0);
    gid_t group = ::getegid();
    if (runningAsRoot()) {
        group = kOtherGid;
        ASSERT_EQ(::chown(QFile::encodeName(original).constData(), uid_t(-1), group), 0);
    }
    // user::rw- user:<other>:r-- group::r-- mask::r-- other::---
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    const Entry entries[] = {{0x01, 6, 0xffffffffu},
                             {0x02, 4, quint32(kOtherUid)},
                             {0x04, 4, 0xffffffffu},
                             {0x10, 4, 0xffffffffu},
                             {0x20, 0, 0xffffffffu}};
    QByteArray acl;
    const quint32 version = 2;
    acl.append(reinterpret_cast<const char*>(&version), 4);
    for (const Entry& e : entries) {
        acl.append(reinterpret_cast<const char*>(&e.tag), 2);
        acl.append(reinterpret_cast<const char*>(&e.perm), 2);
        acl.append(reinterpret_cast<const char*>(&e.id), 4);
    }
    const bool haveAcl = ::setxattr(QFile::encodeName(original).constData(), "system.posix_acl_access", acl.constData(),
                                    size_t(acl.size()), 0)
                         == 0;

    EXPECT_TRUE(ov::CopyFileAccess(original, replacement));
    EXPECT_EQ(modeOf(replacement), mode_t(0640));
    EXPECT_EQ(groupOf(replacement), group);
    if (haveAcl) {
        char read[256];
        const ssize_t n =
            ::getxattr(QFile::encodeName(replacement).constData(), "system.posix_acl_access", read, sizeof read);
        ASSERT_EQ(n, acl.size());
        EXPECT_EQ(QByteArray(read, int(n)), acl);
    }

    EXPECT_TRUE(ov::MakePrivate(replacement));
    EXPECT_EQ(modeOf(replacement) & 0777, mode_t(0600));
}

TEST_F(WorkFilesTest, SizeCountsWhatTheWriteAheadLogHolds)
{
    const QString file = makeFilingFile();
    auto db = openShared(file);
    ASSERT_TRUE(db);
    // Around 80,000 characters of notes, enough to make the log's share of the size plain while
    // the connection stays open.
    for (int n = 1; n <= 200; ++n)
        exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (%1, %1, -50, "
                                 "'Paper', '%2')")
                      .arg(n)
                      .arg(QString(400, QLatin1Char('n'))));
    // Must be taken before the close: SQLite writes the log back and deletes it when the last
    // connection goes, and the same number is then compared with the file alone.
    const qint64 withLog = ov::DatabaseFileSize(file);
    EXPECT_GT(withLog, QFileInfo(file).size()) << "the rows are still in the log";
    db->Close();
    db.reset();
    ASSERT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal")));
    EXPECT_EQ(withLog, QFileInfo(file).size()) << "the size once the log is written back";

    // A log that is not one gives the file's own size.
    ASSERT_TRUE(dir.write(QStringLiteral("filing.ovd-wal"), QByteArray(5000, 'w')));
    EXPECT_EQ(ov::DatabaseFileSize(file), QFileInfo(file).size());
}

} // namespace
