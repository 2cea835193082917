/*
 * Collects version, date and size of a file and converts and compares the text forms of dates and
 * versions. stampFile prefers the version note, and falls back to the file name only when there is
 * none.
 */
#include "verify/FileStamp.h"

#include "verify/NoteReader.h"

#include <QFileInfo>
#include <QTimeZone>

namespace ov::verify {

namespace {
constexpr char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";
}

QString sonameVersion(const QString& fileName)
{
    const qsizetype at = fileName.lastIndexOf(QLatin1String(".so."));
    if (at < 0)
        return {};
    const QString v = fileName.mid(at + 4);
    // Only a dotted number is a version; "libfoo.so.bak" is not.
    for (QChar c : v)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return {};
    return v.isEmpty() || !v.front().isDigit() ? QString() : v;
}

QString dateText(const QDateTime& t)
{
    return t.toUTC().toString(QLatin1String(kDateFormat));
}

QDateTime parseDateText(const QString& text)
{
    // The text is parsed without a zone; setTimeZone then keeps the clock reading and labels it
    // UTC, which reverses dateText.
    QDateTime t = QDateTime::fromString(text, QLatin1String(kDateFormat));
    t.setTimeZone(QTimeZone::utc());
    return t;
}

int compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    // Compared as numbers, so 1.10 is above 1.9, and 1.2 equals 1.2.0. A part that is no number
    // counts as 0.
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const qulonglong x = i < pa.size() ? pa[i].toULongLong() : 0;
        const qulonglong y = i < pb.size() ? pb[i].toULongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

FileStamp stampFile(const QString& path)
{
    FileStamp s;
    s.path = path;
    const QFileInfo info(path); // follows links: size and date of the real file
    s.size = info.size();
    s.date = dateText(info.lastModified());
    if (const auto note = readVersionNote(path)) {
        s.version = note->version;
        s.buildFlags = note->buildFlags;
        return s;
    }
    const QString real = info.canonicalFilePath();
    s.version = sonameVersion(QFileInfo(real.isEmpty() ? path : real).fileName());
    // A link such as libz.so.1 may point to a file without a version in its name, so the given
    // name is tried too.
    if (s.version.isEmpty())
        s.version = sonameVersion(info.fileName());
    return s;
}

} // namespace ov::verify
