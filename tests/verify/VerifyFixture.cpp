#include "VerifyFixture.h"

#include "verify/FileStamp.h"
#include "base/VersionNoteLayout.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <cstring>

namespace ovtest {

QString currentNoteProgram() { return QStringLiteral(OV_FIXTURE_CURRENT); }
QString oldNoteProgram() { return QStringLiteral(OV_FIXTURE_OLD); }
QString newNoteProgram() { return QStringLiteral(OV_FIXTURE_NEW); }
QString specialNoteProgram() { return QStringLiteral(OV_FIXTURE_SPECIAL); }

QDateTime shippedDate()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc());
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

    QByteArray bytes(64, 'x');   // something ahead of the note, as in a real file
    bytes.append(reinterpret_cast<const char*>(&r), sizeof(r));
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
