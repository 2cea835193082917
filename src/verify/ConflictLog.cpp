/*
 * Collects file conflicts and writes them out as text for a report. fileConflict copies the
 * details from its source into one conflict record and, for the files found, into records of a
 * second list, linked by index. describe follows those links and adds the sentences for the
 * conflict bits. Both lists begin with a blank record at index 0, so a real index is 1 or more and
 * smaller values can mean "none"; clear sets up that state.
 */
#include "verify/ConflictLog.h"

namespace ov::verify {

namespace {

constexpr char kCrLf[] = "\r\n";

// The position is the bit number of the ConflictFlag, so the order must follow that enum. The text
// at 4 is left open for the build flag names.
const char* const kFlagTexts[12] = {
    "Older file was found (based on file date).",
    "Newer file was found (based on file date).",
    "Older Version was found.",
    "Newer Version was found.",
    "Special Version was found: ",
    "Always warn was set for this file.",
    "File was found in memory.",
    "No matching file was found.",
    "File does not contain Version Information.",
    "Larger size file was found.",
    "Smaller size file was found.",
    "File was not registered in registry.",
};

QString line(const char* caption, const QString& value)
{
    return QLatin1String(caption) + QLatin1Char('\t') + value + QLatin1String(kCrLf);
}

} // namespace

// Gives an empty string when none of the known bits is set. 0x14 gives "Infoinferred, Patched",
// although Patched is the lower bit.
QString buildFlagList(qint32 buildFlags)
{
    // A fixed order, not the order of the bits, so reports of every run
    // read alike.
    static const struct {
        qint32 bit;
        const char* name;
    } kNames[] = {
        {0x01, "Debug"},      {0x10, "Infoinferred"}, {0x04, "Patched"},
        {0x02, "Prerelease"}, {0x08, "PrivateBuild"}, {0x20, "SpecialBuild"},
    };
    QStringList names;
    for (const auto& n : kNames)
        if (buildFlags & n.bit)
            names.append(QLatin1String(n.name));
    return names.join(QLatin1String(", "));
}

// Writes one line per set bit, lowest first, and ignores bits above 11. Flags 0x14 with build
// flags 0x01 give "Older Version was found." and "Special Version was found: Debug".
QString conflictFlagTexts(qint32 flags, qint32 buildFlags)
{
    QString out;
    for (int bit = 0; bit < 12; ++bit) {
        if (!(quint32(flags) & (1u << bit)))
            continue;
        out += QLatin1String(kFlagTexts[bit]);
        if (bit == 4)
            out += buildFlagList(buildFlags);
        out += QLatin1String(kCrLf);
    }
    return out;
}

void ConflictLog::clear()
{
    m_conflicts = QList<ConflictRecord>(1);
    m_found = QList<FoundFileRecord>(1);
    m_count = 0;
}

void ConflictLog::fileConflict(const ConflictSource& src, const QString& referenceFile, const QString& foundFile,
                               qint32 flags)
{
    ++m_count;
    ConflictRecord c;
    c.szRefFileName = referenceFile;
    c.szRefFileVersion = src.referenceVersion();
    c.szRefFileDate = src.referenceDate();
    c.szRefFileSize = src.referenceSize();
    c.lRefFlags = src.referenceFlags();
    c.lConflictFlags = flags;

    // The index the next appended record will get; the links below are worked out from it before
    // the records exist.
    const int first = foundUBound() + 1;
    const int copies = src.additionalCopies();
    // When the source lists copies, only those are recorded and foundFile is not used.
    if (copies > 0) {
        for (int k = 0; k < copies; ++k) {
            FoundFileRecord f;
            f.szPath = src.copyPath(k);
            f.szVersion = src.copyVersion(k);
            f.szDate = src.copyDate(k);
            f.szSize = src.copySize(k);
            f.lBuildFlags = src.copyBuildFlags(k);
            f.lConflictFlags = flags;
            // Each copy points to the next one and the last holds -1. With first = 1 and three
            // copies the links are 2, 3 and -1.
            f.iNext = k + 1 < copies ? first + k + 1 : -1;
            m_found.append(f);
        }
        c.iFirstFound = first;
    } else if (!foundFile.isEmpty()) {
        FoundFileRecord f;
        f.szPath = foundFile;
        f.szVersion = src.foundVersion();
        f.szDate = src.foundDate();
        f.szSize = src.foundSize();
        f.lBuildFlags = src.foundBuildFlags();
        f.lConflictFlags = flags;
        m_found.append(f);
        c.iFirstFound = first;
    }
    m_conflicts.append(c);
}

// The index must be within the list; real conflicts start at 1.
QString ConflictLog::describe(int i) const
{
    const ConflictRecord& c = m_conflicts.at(i);
    QString d;
    d += line("Reference File Name : ", c.szRefFileName);
    d += line("Reference File Date : ", c.szRefFileDate);
    d += line("Reference File Size : ", c.szRefFileSize);
    d += line("Reference File Version : ", c.szRefFileVersion);

    if (c.iFirstFound < 1 || c.iFirstFound > foundUBound()) {
        // Nothing was found: only the reasons follow.
        d += QLatin1String(kCrLf);
        // With no file there are no build flags to name, so 0 is passed.
        d += conflictFlagTexts(c.lConflictFlags, 0);
        return d;
    }
    const FoundFileRecord& f = m_found.at(c.iFirstFound);
    d += QLatin1String(kCrLf);
    d += line("Actual File Found : ", f.szPath);
    d += line("Actual File Date : ", f.szDate);
    d += line("Actual File Size : ", f.szSize);
    d += line("Actual File Version : ", f.szVersion);
    d += QLatin1String(kCrLf);
    d += conflictFlagTexts(f.lConflictFlags, f.lBuildFlags);

    if (f.iNext > 0) {
        d += QLatin1String(kCrLf);
        d += QLatin1String("File was also found in the following directories : ");
        d += QLatin1String(kCrLf);
        // Bounded by the array size so a broken chain cannot loop.
        int steps = 0;
        // Starts at the second file, as the first has been written in full above. It ends at a
        // link below 1 or beyond the list.
        for (int n = f.iNext; n > 0 && n <= foundUBound() && steps < foundUBound(); n = m_found.at(n).iNext, ++steps) {
            const FoundFileRecord& g = m_found.at(n);
            d += QLatin1String(kCrLf);
            d += g.szPath + QLatin1String(kCrLf);
            d += line("Actual File Date : ", g.szDate);
            d += line("Actual File Size : ", g.szSize);
            d += line("Actual File Version : ", g.szVersion);
        }
    }
    return d;
}

// Removes the zone letters t from a time format together with one neighbouring space. "HH:mm:ss
// (t)" becomes "HH:mm:ss", and "t HH:mm" becomes "HH:mm".
QString withoutTimeZone(const QString& timeFormat)
{
    QString out;
    bool quoted = false;
    const qsizetype n = timeFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = timeFormat.at(i);
        if (c == QLatin1Char('\'')) {
            // Text in quotes is literal, so a t inside it stays. A doubled quote switches twice
            // and leaves the state unchanged.
            quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        // A run such as "tttt" is one zone field and is removed whole.
        qsizetype end = i;
        while (end < n && timeFormat.at(end) == QLatin1Char('t'))
            ++end;
        // "(t)" and "[t]" go as a whole.
        if (!out.isEmpty() && end < n
            && ((out.back() == QLatin1Char('(') && timeFormat.at(end) == QLatin1Char(')'))
                || (out.back() == QLatin1Char('[') && timeFormat.at(end) == QLatin1Char(']')))) {
            out.chop(1);
            ++end;
        }
        // Only one space goes, the one before if there is one, so "HH:mm t ap" keeps a single
        // space and becomes "HH:mm ap".
        if (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        else if (end < n && timeFormat.at(end).isSpace())
            ++end;
        // The loop adds 1, so reading goes on exactly at end.
        i = end - 1;
    }
    return out;
}

QString ConflictLog::reportHeading(const QDateTime& now, const QLocale& locale)
{
    return locale.toString(now.date(), QLocale::LongFormat) + QLatin1String("   ")
           + locale.toString(now.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace ov::verify
