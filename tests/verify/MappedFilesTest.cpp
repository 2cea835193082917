// The maps of running processes: which processes count, and what a copy in
// memory means for the check of a library.

#include "VerifyFixture.h"

#include "verify/ConflictFlags.h"
#include "verify/MappedFiles.h"
#include "verify/VersionStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

// Checks which files of running processes are taken as held in memory, and how that changes the
// check of a library. Plain maps text goes through parseMaps first. FakeProcTest then builds small
// /proc trees, readMappedFiles turns each into a MappedFiles, and checkEntry weighs that against a
// library on disk. The last test reads the system's real /proc while an ovverify runs.
TEST(MappedFiles, MapsLinesWithFilesOnly)
{
    MappedFiles m;
    parseMaps("5577a6411000-5577a6413000 r--p 00000000 fe:00 247498      /usr/bin/head\n"
              "7f00-7f01 r-xp 00000000 fe:00 11 /usr/lib/libz.so.1.2.13\n"
              "7f01-7f02 r--p 00000000 fe:00 11 /usr/lib/libz.so.1.2.13\n"
              "7f02-7f03 rw-p 00000000 00:00 0 \n"
              "7ffc-7ffd rw-p 00000000 00:00 0                          [stack]\n"
              "7f03-7f04 r-xp 00000000 fe:00 12 /opt/old/libz.so.1.2.11 (deleted)\n"
              "7f04-7f05 r-xp 00000000 fe:00 13 /tmp/with space/libq.so.1\n"
              "garbage /not/five/fields\n",
              &m);
    // Two of the lines map this file, yet its path is listed once.
    EXPECT_EQ(m.byName.value(QStringLiteral("libz.so.1.2.13")), (QStringList{"/usr/lib/libz.so.1.2.13"}));
    // The key loses the kernel's " (deleted)" mark so that the name can still be matched, while
    // the path keeps it and so differs from a file now at that place.
    EXPECT_EQ(m.byName.value(QStringLiteral("libz.so.1.2.11")), (QStringList{"/opt/old/libz.so.1.2.11 (deleted)"}));
    EXPECT_EQ(m.byName.value(QStringLiteral("libq.so.1")), (QStringList{"/tmp/with space/libq.so.1"}));
    EXPECT_FALSE(m.byName.contains(QStringLiteral("five")));
    // Eight lines leave four keys: head, the two libz files and libq. The unnamed mapping, [stack]
    // and the malformed line add none.
    EXPECT_EQ(m.byName.size(), 4);
}

// A /proc tree of our own making: each process has the link to its program
// file, the name it gives itself and its maps.
class FakeProcTest : public VerifyFixture {
protected:
    struct Process {
        const char* exe; // nullptr: the link cannot be read
        const char* comm;
        QStringList mapped;
    };

    void SetUp() override
    {
        VerifyFixture::SetUp();
        m_lib = libDir(QStringLiteral("lib"));
        m_path = m_lib + QStringLiteral("/libovmem.so.6");
        writeNoteFile(m_path, 1, 2, 3, 0, 256);
        // The reference is taken from the very file the search will find, so the disk side raises
        // no flag and a flag in the result comes from the maps.
        m_ref = referenceOf(m_path, QStringLiteral("libovmem.so.6"));
    }

    // Each call writes a new numbered tree, so one case cannot see the processes of another.
    // Checks here use EXPECT because gtest's ASSERT macros need a function that returns void.
    QString makeProc(const QList<Process>& processes)
    {
        const QString proc = m_dir.filePath(QStringLiteral("proc%1").arg(++m_trees));
        EXPECT_TRUE(QDir().mkpath(proc + QStringLiteral("/self")));
        int pid = 100;
        for (const Process& p : processes) {
            const QString dir = proc + QLatin1Char('/') + QString::number(++pid);
            EXPECT_TRUE(QDir().mkpath(dir));
            // A symbolic link stores just text, so the target need not exist and may even end in "
            // (deleted)". With nullptr there is no link to read.
            if (p.exe) {
                EXPECT_TRUE(QFile::link(QString::fromUtf8(p.exe), dir + QStringLiteral("/exe")));
            }
            QByteArray maps = "55d0-55d1 r-xp 00000000 fe:00 7 /usr/bin/whatever\n";
            for (const QString& m : p.mapped)
                maps += "7f00-7f01 r-xp 00000000 fe:00 11 " + m.toUtf8() + "\n";
            writeText(dir + QStringLiteral("/maps"), maps);
            writeText(dir + QStringLiteral("/comm"), QByteArray(p.comm) + "\n");
        }
        return proc;
    }

    static void writeText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QString m_lib;
    QString m_path;
    ReferenceEntry m_ref;
    int m_trees = 0;
};

TEST_F(FakeProcTest, OnlyOurRunningProgramsHoldACopyInMemory)
{
    const QString replaced = m_path + QStringLiteral(" (deleted)");
    const QString other = QStringLiteral("/opt/other/libovmem.so.6");
    // Maps show the resolved file, not the link it was loaded through, so this longer name must
    // still count as libovmem.so.6.
    const QString versioned = m_lib + QStringLiteral("/libovmem.so.6.1.0 (deleted)");
    // The exe link decides, not comm: python3 calling itself orvdesk gives 0, while orvdesk
    // calling itself orv gives FoundInMemory. The whole program name must match, so ovfinder is
    // foreign. For our own programs the flag depends on the path: m_path itself gives 0, another
    // folder or a " (deleted)" ending raises it.
    const struct {
        const char* what;
        QList<Process> processes;
        quint32 flags;
    } cases[] = {
        {"nothing runs", {}, 0},
        {"a foreign process keeps the replaced copy", {{"/usr/bin/bash", "bash", {replaced}}}, 0},
        {"a foreign process maps another copy", {{"/usr/sbin/cupsd", "cupsd", {other}}}, 0},
        {"a foreign process calls itself orvdesk", {{"/usr/bin/python3", "orvdesk", {replaced}}}, 0},
        {"a program whose file cannot be read", {{nullptr, "ovfind", {replaced}}}, 0},
        {"a name that only begins like ours", {{"/usr/local/bin/ovfinder", "ovfinder", {other}}}, 0},
        {"orvdesk keeps the replaced copy", {{"/opt/orvane/Program/orvdesk", "orvdesk", {replaced}}}, FoundInMemory},
        {"ovfind maps another copy", {{"/usr/bin/ovfind", "ovfind", {other}}}, FoundInMemory},
        {"ovverify, itself replaced while it runs",
         {{"/opt/orvane/Program/ovverify (deleted)", "ovverify", {replaced}}},
         FoundInMemory},
        {"orvdesk under a name cut short", {{"/opt/orvane/Program/orvdesk", "orv", {versioned}}}, FoundInMemory},
        {"orvdesk maps the copy the search hands out", {{"/opt/orvane/Program/orvdesk", "orvdesk", {m_path}}}, 0},
        {"a foreign process keeps the old copy, ours uses the new one",
         {{"/usr/bin/bash", "bash", {replaced}}, {"/opt/orvane/Program/orvdesk", "orvdesk", {m_path}}},
         0},
        {"a foreign process is fine, ours keeps the old copy",
         {{"/usr/bin/bash", "bash", {m_path}}, {"/opt/orvane/Program/ovfind", "ovfind", {replaced}}},
         FoundInMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SearchEnvironment env = isolatedEnvironment({m_lib});
        env.mapped = readMappedFiles(makeProc(c.processes));
        const EntryCheck check = checkEntry(m_ref, env);
        EXPECT_EQ(check.flags, c.flags);
        // A copy in memory raises the flag but is not added to the copies, which still hold just
        // the file found on disk.
        ASSERT_EQ(check.copies.size(), 1);
        EXPECT_EQ(check.copies.first().path, m_path);
    }
}

TEST(MappedFiles, OurRunningProgramsAreReadAndNothingElse)
{
    // A real ovverify is read; this test program, which maps Qt as well, is
    // not one of ours.
    ovtest::RunningProgram ovverify;
    ASSERT_TRUE(ovverify.start(QStringLiteral(OV_VERIFY_EXE), QStringLiteral("libQt6Core.so.6"), QDir::tempPath()));
    const MappedFiles m = readMappedFiles();
    bool qtCore = false;
    // Compares by prefix because the key may be the real file's name, such as libQt6Core.so.6.4.2.
    for (auto it = m.byName.cbegin(); it != m.byName.cend(); ++it)
        qtCore = qtCore || it.key().startsWith(QLatin1String("libQt6Core.so.6"));
    EXPECT_TRUE(qtCore);
    EXPECT_TRUE(m.byName.contains(QStringLiteral("ovverify")));
    // This process is in /proc too and maps its own file, so the absent name shows it was skipped.
    // The Qt key could not show that, as both programs map Qt.
    EXPECT_FALSE(m.byName.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

} // namespace
