#pragma once
// What the verifier collects from the component's FileConflict events: the
// conflict and found-file arrays (indexed from 1, element 0 unused), and the
// texts built from them.

#include "verify/ConflictSource.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace ov::verify {

struct ConflictRecord {
    QString szRefFileName;
    QString szRefFileVersion;
    QString szRefFileDate;
    QString szRefFileSize;
    qint32 lRefFlags = 0;
    // First found-file record of this conflict; -1 when none was found.
    int iFirstFound = -1;
    // The event's conflict flags, kept here too so a conflict without any
    // file found can still say why it is listed.
    qint32 lConflictFlags = 0;
};

struct FoundFileRecord {
    QString szPath;
    QString szVersion;
    QString szDate;
    QString szSize;
    qint32 lConflictFlags = 0;
    qint32 lBuildFlags = 0;
    int iNext = -1;
};

// The texts of the conflict bits 0 to 11 and of the build flags.
QString conflictFlagTexts(qint32 flags, qint32 buildFlags);
QString buildFlagList(qint32 buildFlags);

// A time format of the locale without its time zone field, and without the
// brackets and the blank that go with it.
QString withoutTimeZone(const QString& timeFormat);

class ConflictLog {
public:
    ConflictLog() { clear(); }

    // Empties both arrays (back to element 0 only) and the counter.
    void clear();
    void fileConflict(const ConflictSource& src, const QString& referenceFile, const QString& foundFile, qint32 flags);

    int count() const { return m_count; }
    // Upper bounds, as the arrays are indexed from 1.
    int conflictUBound() const { return int(m_conflicts.size()) - 1; }
    int foundUBound() const { return int(m_found.size()) - 1; }
    const ConflictRecord& conflict(int i) const { return m_conflicts.at(i); }
    const FoundFileRecord& found(int i) const { return m_found.at(i); }

    // The description of conflict i, every line ending in CRLF.
    QString describe(int i) const;

    // The heading of the report: long date, three spaces, long time. The
    // long time has no time zone ("8:05:09 AM"), as the report has always
    // been written.
    static QString reportHeading(const QDateTime& now, const QLocale& locale);
    static QString separatorLine() { return QString(52, QLatin1Char('=')); }

private:
    QList<ConflictRecord> m_conflicts;
    QList<FoundFileRecord> m_found;
    int m_count = 0;
};

} // namespace ov::verify
