/*
 * Builds the files and processes that the verifier's tests examine. Files are copied or written
 * into a temporary tree and then given a chosen modification time, as date, size and version note
 * are what a reference entry records. The date comes last in each writer, because writing content
 * moves the modification time. referenceOf turns a finished file into the entry it would have in a
 * reference list, and isolatedEnvironment limits a search to the scratch tree. RunningProgram
 * covers the cases that need a live process with mapped libraries.
 */
#include "VerifyFixture.h"

#include "verify/FileStamp.h"
#include "base/VersionNoteLayout.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimeZone>

#include <cstring>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace ovtest {

QString currentNoteProgram()
{
    return QStringLiteral(OV_FIXTURE_CURRENT);
}
QString oldNoteProgram()
{
    return QStringLiteral(OV_FIXTURE_OLD);
}
QString newNoteProgram()
{
    return QStringLiteral(OV_FIXTURE_NEW);
}
QString specialNoteProgram()
{
    return QStringLiteral(OV_FIXTURE_SPECIAL);
}

QDateTime shippedDate()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc());
}

RunningProgram::~RunningProgram()
{
    // Waiting after the kill reaps the child, so it no longer holds files of the scratch tree when
    // that tree is removed. A program that has already ended is left alone.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool RunningProgram::start(const QString& program, const QString& mappedName, const QString& workDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(workDir);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The modifier runs in the child between fork and exec, and the death signal survives the
    // exec. The kernel then kills the program if the test process dies without reaching the
    // destructor.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    m_process.start(program, {});
    if (!m_process.waitForStarted(30000))
        return false;
    // The loader maps the libraries before the program's own code runs.
    const QByteArray wanted = QByteArray("/") + mappedName.toUtf8();
    const QDeadlineTimer deadline(60000);
    // The loop gives up early when the program exits, and otherwise polls for at most 60 seconds.
    // The leading slash ties the match to the start of a file name, so "libQt6Core.so.6" also
    // matches "/usr/lib/libQt6Core.so.6.5.0".
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (maps().contains(wanted))
            return true;
        QThread::msleep(20);
    }
    return false;
}

QByteArray RunningProgram::maps() const
{
    QFile f(QStringLiteral("/proc/%1/maps").arg(m_process.processId()));
    // A process that has gone yields an empty array, which start() simply reads as "not mapped
    // yet".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString RunningProgram::procView(const QString& dir) const
{
    const QString pid = QString::number(m_process.processId());
    EXPECT_TRUE(QDir().mkpath(dir));
    // The link is named after the process id, so code that looks for numeric folders under /proc
    // finds exactly one here.
    EXPECT_TRUE(QFile::link(QStringLiteral("/proc/") + pid, QDir(dir).filePath(pid)));
    return dir;
}

void VerifyFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir().mkpath(programDir()));
}

QString VerifyFixture::libDir(const QString& name) const
{
    const QString dir = m_dir.filePath(name);
    QDir().mkpath(dir);
    return dir;
}

void VerifyFixture::copyFile(const QString& src, const QString& dst, const QDateTime& date)
{
    QFile::remove(dst);
    ASSERT_TRUE(QFile::copy(src, dst)) << qPrintable(src) << " -> " << qPrintable(dst);
    // Owner write permission is needed even when the source is read-only, since setDate and
    // appendBytes open the copy for writing.
    QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setDate(dst, date);
}

void VerifyFixture::setDate(const QString& path, const QDateTime& date)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

void VerifyFixture::appendBytes(const QString& path, qint64 count)
{
    // The date is read before the append and restored afterwards, so only the size changes. The
    // inner block closes the file first, which flushes the bytes before the date is set.
    const QDateTime date = QFileInfo(path).lastModified();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(count, '\0'));
    }
    setDate(path, date);
}

void VerifyFixture::writeNoteFile(const QString& path, quint32 major, quint32 minor, quint32 revision,
                                  quint32 buildFlags, qint64 size, const QDateTime& date)
{
    // Zero initialisation ends the product and version strings, as the copy of the version text
    // below brings no terminator.
    ov::VersionNoteRecord r{};
    r.namesz = sizeof(ov::kVersionNoteOwner);
    r.descsz = sizeof(ov::VersionNoteDesc);
    r.type = ov::kVersionNoteType;
    std::memcpy(r.name, ov::kVersionNoteOwner, sizeof(ov::kVersionNoteOwner));
    std::memcpy(r.desc.magic, ov::kVersionNoteMagic, sizeof(ov::kVersionNoteMagic));
    r.desc.major = major;
    r.desc.minor = minor;
    r.desc.revision = revision;
    r.desc.flags = buildFlags;
    std::strcpy(r.desc.product, "Orvane");
    const QByteArray text = QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision).toLatin1();
    std::memcpy(r.desc.versionText, text.constData(), size_t(text.size()));

    QByteArray bytes(64, 'x'); // something ahead of the note, as in a real file
    bytes.append(reinterpret_cast<const char*>(&r), sizeof(r));
    // The 64 leading bytes and the record must fit in the requested size; the rest is filled up to
    // exactly that size.
    ASSERT_LE(bytes.size(), size);
    bytes.append(QByteArray(size - bytes.size(), 'y'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    setDate(path, date);
}

void VerifyFixture::writePlainFile(const QString& path, qint64 size, const QDateTime& date)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(size, 'p'));
    f.close();
    setDate(path, date);
}

ov::verify::ReferenceEntry VerifyFixture::referenceOf(const QString& path, const QString& name)
{
    const ov::verify::FileStamp s = ov::verify::stampFile(path);
    ov::verify::ReferenceEntry e;
    e.name = name;
    e.version = s.version;
    e.date = s.date;
    e.size = s.size;
    e.buildFlags = s.buildFlags;
    return e;
}

ov::verify::SearchEnvironment VerifyFixture::isolatedEnvironment(const QStringList& libraryPath) const
{
    ov::verify::SearchEnvironment env;
    env.programDir = programDir();
    env.libraryPath = libraryPath;
    return env;
}

} // namespace ovtest
