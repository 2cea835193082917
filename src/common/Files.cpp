// Small file routines.

#include "common/Files.h"

#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ov {

// The file stays on disk, closed and empty, to hold its name; removing it is up to the caller.
QString TempFileName()
{
    // QTemporaryFile creates the file exclusively, so two calls (or two
    // programs) never get the same name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~ovXXXXXX"));
    // Otherwise the destructor would delete the file on return and the name would be free again.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    return name;
}

// Tests by opening, so a file that exists but may not be read counts as missing, and
// DeleteFileIfExists leaves it alone.
bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

QString FileNamePart(const QString& path)
{
    // Each search gives -1 when its separator is absent, so the larger result is the last
    // separator of either kind, or -1 when there is none.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension)
{
    QString prefix = directory;
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString candidate = prefix + base + QString::number(n) + extension;
        // exists() follows links and reports false for a dangling one, so links need their own
        // test. The file is not created here: the name is free only at the moment of the check.
        if (!QFileInfo::exists(candidate) && !IsSymbolicLink(candidate))
            return candidate;
    }
}

void DeleteFileIfExists(const QString& path)
{
    if (FileExists(path))
        QFile::remove(path);
}

namespace {

// Reads four bytes one by one, so neither alignment nor the machine's own byte order matters. The
// bytes 00 00 10 00 give 4096 in big-endian order and 1048576 in little-endian order.
quint32 word(const uchar* p, bool bigEndian)
{
    return bigEndian ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3])
                     : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}

quint32 bigEndianWord(const uchar* p)
{
    return word(p, true);
}

// The running checksum of the write-ahead log over n bytes (n a multiple of 8).
void checksum(const uchar* p, qsizetype n, bool bigEndian, quint32& s1, quint32& s2)
{
    // s1 and s2 carry over from call to call and wrap at 32 bits, as the checksum requires. From
    // 0, 0 the words 1, 2 give s1 = 1 and s2 = 3; the words 3, 4 then give 7 and 14.
    for (qsizetype i = 0; i + 8 <= n; i += 8) {
        s1 += word(p + i, bigEndian) + s2;
        s2 += word(p + i + 4, bigEndian) + s1;
    }
}

// The size of the database once its write-ahead log is written back: the
// page count that the log's last valid commit records, times the page size.
// -1 when there is no log or no valid commit in it.
qint64 committedSizeInLog(const QString& walPath)
{
    // A FIFO at the name would wait for a writer.
    QFile wal(walPath);
    if (KindOfName(walPath) != NameKind::PlainFile || !wal.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = wal.read(32);
    if (header.size() < 32)
        return -1;
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const quint32 magic = bigEndianWord(h);
    if ((magic & 0xfffffffe) != 0x377f0682)
        return -1;
    const bool bigEndian = (magic & 1) != 0;
    const quint32 pageSize = bigEndianWord(h + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return -1;
    quint32 s1 = 0, s2 = 0;
    checksum(h, 24, bigEndian, s1, s2);
    if (s1 != bigEndianWord(h + 24) || s2 != bigEndianWord(h + 28))
        return -1;
    const quint32 salt1 = bigEndianWord(h + 16), salt2 = bigEndianWord(h + 20);
    qint64 pages = -1;
    for (;;) {
        const QByteArray frame = wal.read(24 + qint64(pageSize));
        if (frame.size() < 24 + qsizetype(pageSize))
            break;
        const auto* f = reinterpret_cast<const uchar*>(frame.constData());
        if (bigEndianWord(f + 8) != salt1 || bigEndianWord(f + 12) != salt2)
            break;
        checksum(f, 8, bigEndian, s1, s2);
        checksum(f + 24, pageSize, bigEndian, s1, s2);
        if (s1 != bigEndianWord(f + 16) || s2 != bigEndianWord(f + 20))
            break;
        if (const quint32 commitPages = bigEndianWord(f + 4))
            pages = commitPages;
    }
    return pages < 0 ? -1 : pages * pageSize;
}

} // namespace

QString PrivateReportDatabasePath()
{
    const QString path = QDir(directories().ReportDir).filePath(QStringLiteral("RTable.mdb"));
    NarrowToPrivate(path);
    return path;
}

qint64 DatabaseFileSize(const QString& path)
{
    // SQLite names the log after the database with "-wal" appended to the whole file name,
    // extension included.
    const qint64 inLog = committedSizeInLog(path + QStringLiteral("-wal"));
    return inLog >= 0 ? inLog : QFileInfo(path).size();
}

} // namespace ov
