#include "engine/detail/FileProbe.h"

#include "engine/detail/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace dao::detail {

namespace {

quint32 be(const QByteArray& b, int at, int n)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

} // namespace

FileKind probeFile(const QString& path)
{
    QFileInfo fi(path);
    if (!fi.exists())
        return FileKind::Missing;
    if (!fi.isFile())
        return FileKind::NotADatabase;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::NotADatabase;
    const qint64 size = f.size();
    const QByteArray head = f.read(1024);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        if (head.size() < 100)
            return FileKind::NotADatabase;
        quint32 pageSize = be(head, 16, 2);
        if (pageSize == 1)
            pageSize = 65536;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0)
            return FileKind::NotADatabase;
        // The page count is valid when its stamp matches the change counter;
        // a shorter file was cut off (unless a WAL file holds the rest).
        const quint32 pages = be(head, 28, 4);
        const bool countValid = be(head, 92, 4) == be(head, 24, 4);
        if (countValid && pages > 0 && qint64(pages) * pageSize > size && !QFile::exists(path + "-wal"))
            return FileKind::NotADatabase;
        return FileKind::Plain;
    }
    // An encrypted file is whole 1024-byte pages of noise; a text file is
    // mostly printable.
    if (size < 1024 || size % 1024 != 0)
        return FileKind::NotADatabase;
    int printable = 0;
    for (char c : head) {
        const auto u = quint8(c);
        if ((u >= 32 && u < 127) || u == '\n' || u == '\r' || u == '\t')
            ++printable;
    }
    if (printable > head.size() * 9 / 10)
        return FileKind::NotADatabase;
    return FileKind::MaybeEncrypted;
}

bool plainFileHasTable(const QString& path, const QString& table)
{
    // "immutable": no lock, no log, no index file; the bytes are only read.
    const QByteArray uri =
        QByteArrayLiteral("file:")
        + QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)
        + QByteArrayLiteral("?immutable=1");
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        == SQLITE_OK) {
        Stmt s(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
        if (s.ok()) {
            s.bind(1, table);
            found = s.step() == SQLITE_ROW;
        }
    }
    sqlite3_close(db);
    return found;
}

} // namespace dao::detail
