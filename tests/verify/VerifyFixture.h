#pragma once
// A scratch installation for the verifier's tests: a Program folder and
// library folders in a temporary directory, where shipped files can be
// swapped for other copies so that each conflict can be produced on purpose.

#include "verify/ReferenceEntry.h"
#include "verify/SearchEnvironment.h"

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ovtest {

// Stand-in programs built beside the tests (see CMakeLists.txt).
QString currentNoteProgram(); // carries this build's version note
QString oldNoteProgram(); // version 0.9.0
QString newNoteProgram(); // version 99.0.0
QString specialNoteProgram(); // this version, prerelease and special build

// A fixed, whole-second file date.
QDateTime shippedDate();

// One of our programs, started for a test and ended with it (and with the
// test program, should that die first).
class RunningProgram {
public:
    RunningProgram() = default;
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    // Starts `program` on the offscreen platform and waits until it has
    // mapped a file whose name begins with `mappedName`.
    bool start(const QString& program, const QString& mappedName, const QString& workDir);
    // Its maps as /proc shows them.
    QByteArray maps() const;
    // A folder listing this process alone, to read as /proc: what the rest
    // of the machine runs stays out of the test.
    QString procView(const QString& dir) const;

private:
    QProcess m_process;
};

class VerifyFixture : public ::testing::Test {
public:
    void SetUp() override;

    QString root() const { return m_dir.path(); }
    QString programDir() const { return m_dir.filePath(QStringLiteral("Program")); }
    // A library folder of the scratch tree, made on first use.
    QString libDir(const QString& name) const;

    // Copies src to dst (replacing it), dated `date`.
    static void copyFile(const QString& src, const QString& dst, const QDateTime& date = shippedDate());
    static void setDate(const QString& path, const QDateTime& date);
    static void appendBytes(const QString& path, qint64 count);
    // A data file carrying a version note and nothing else of use, `size`
    // bytes long.
    static void writeNoteFile(const QString& path, quint32 major, quint32 minor, quint32 revision, quint32 buildFlags,
                              qint64 size, const QDateTime& date = shippedDate());
    static void writePlainFile(const QString& path, qint64 size, const QDateTime& date = shippedDate());

    // The reference entry of a file as it stands now, under `name`.
    static ov::verify::ReferenceEntry referenceOf(const QString& path, const QString& name);

    // Searches only the scratch tree: the Program folder, then `libraryPath`.
    ov::verify::SearchEnvironment isolatedEnvironment(const QStringList& libraryPath = {}) const;

    QTemporaryDir m_dir;
};

} // namespace ovtest
