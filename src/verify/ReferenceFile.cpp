/*
 * Saves the reference list as text and loads it again, one entry per line with six tab-separated
 * fields. The writer and the reader share no description of the format, so field order and count
 * must be changed in both. Lines starting with '#', such as the two heading lines, are skipped on
 * reading.
 */
#include "verify/ReferenceFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace ov::verify {

namespace {

constexpr char kHeader[] = "# Orvane reference list 1";

QString hex(quint32 v)
{
    // Pads to eight digits, so 42 becomes "0x0000002a".
    return QStringLiteral("0x%1").arg(v, 8, 16, QLatin1Char('0'));
}

bool parseFlags(const QString& text, quint32* out)
{
    bool ok = false;
    // Base 0 lets the prefix decide: "0x10" is 16, "10" is 10 and "010" is octal 8.
    const uint v = text.toUInt(&ok, 0);
    *out = v;
    return ok;
}

} // namespace

bool writeReferenceFile(const QString& path, const ReferenceList& list, QString* error)
{
    // Writes go to a temporary file that replaces the target only in commit(), so a failed save
    // leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out << kHeader << '\n';
    out << "# name\tversion\tdate (UTC)\tsize\tbuild flags\treference flags\n";
    for (const ReferenceEntry& e : list) {
        out << e.name << '\t' << e.version << '\t' << e.date << '\t' << e.size << '\t' << hex(e.buildFlags) << '\t'
            << hex(e.flags) << '\n';
    }
    // The stream has its own buffer; it must reach the file before commit().
    out.flush();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readReferenceFile(const QString& path, ReferenceList* list, QString* error)
{
    list->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        ReferenceEntry e;
        // Splitting keeps empty fields, so an entry without a version still has six.
        bool ok = f.size() == 6 && !f[0].isEmpty();
        if (ok) {
            e.name = f[0];
            e.version = f[1];
            e.date = f[2];
            e.size = f[3].toLongLong(&ok);
        }
        // The short circuit keeps f[4] and f[5] from being touched when the line has too few
        // fields.
        ok = ok && parseFlags(f[4], &e.buildFlags) && parseFlags(f[5], &e.flags);
        if (!ok) {
            if (error)
                *error = QStringLiteral("line %1 is malformed").arg(lineNo);
            // One bad line rejects the whole file, so callers do not work with half a list.
            list->clear();
            return false;
        }
        list->append(e);
    }
    return true;
}

} // namespace ov::verify
