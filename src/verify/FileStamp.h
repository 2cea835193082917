#pragma once
// What the verifier learns about one file on disk: version, date, size and
// build flags, in the same form as the reference list holds them.

#include <QDateTime>
#include <QString>

namespace ov::verify {

struct FileStamp {
    QString path;
    QString version; // empty when the file has no version information
    QString date; // "yyyy-MM-dd HH:mm:ss", UTC
    qint64 size = 0;
    quint32 buildFlags = 0;
};

// The stamp of an existing file. Our own files carry a version note; a shared
// library's version is the part of its (resolved) file name behind ".so.".
FileStamp stampFile(const QString& path);

// The version behind ".so." in a file name ("libz.so.1.2.13" -> "1.2.13").
QString sonameVersion(const QString& fileName);

QString dateText(const QDateTime& t);
QDateTime parseDateText(const QString& text);

// -1, 0 or 1 comparing dotted versions number by number; missing parts count 0.
int compareVersions(const QString& a, const QString& b);

} // namespace ov::verify
