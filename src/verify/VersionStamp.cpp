/*
 * Compares the files on this machine with the reference list and reports each differing entry
 * through a signal. verifyAll takes one environment for the run and calls checkEntry per entry,
 * which collects copies with findCopies and merges their differences into one set of flags. The
 * current entry and its copies are kept in members only while FileConflict is emitted, so the
 * reference, copy and found accessors have data only inside a handler. EnumComplete closes every
 * run.
 */
#include "verify/VersionStamp.h"

#include "verify/ConflictFlags.h"
#include "verify/ReferenceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ov::verify {

namespace {

// A reference name is a bare file name; anything that could lead the search
// outside the folders it walks is not looked up.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Returns 0 when the copy matches. Each older/newer or larger/smaller pair contributes at most one
// flag.
quint32 compareCopy(const ReferenceEntry& ref, const FileStamp& c)
{
    quint32 f = 0;
    const QDateTime refDate = parseDateText(ref.date);
    const QDateTime date = parseDateText(c.date);
    // Dates count only if both can be parsed; a missing or unreadable one raises no flag.
    if (refDate.isValid() && date.isValid() && date != refDate)
        f |= date < refDate ? OlderDate : NewerDate;
    // A file shipped without version information is compared by date and
    // size alone; one that lost it is a conflict of its own.
    if (c.version.isEmpty()) {
        if (!ref.version.isEmpty())
            f |= NoVersionInfo;
    } else if (!ref.version.isEmpty()) {
        const int cmp = compareVersions(c.version, ref.version);
        if (cmp != 0)
            f |= cmp < 0 ? OlderVersion : NewerVersion;
    }
    // Only flags the copy has beyond the reference count, within the mask. With reference 1 and
    // copy 3 the extra bit is 2; with the two swapped nothing is left.
    if ((c.buildFlags & ~ref.buildFlags & kBuildFlagMask) != 0)
        f |= SpecialVersion;
    if (c.size != ref.size)
        f |= c.size > ref.size ? LargerSize : SmallerSize;
    return f;
}

QString canonical(const QString& path)
{
    // A path that no longer exists has no canonical form; the absolute path still allows a
    // comparison.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

} // namespace

// The order of the searches matters: the first copy is the one reported as found and the one
// checkEntry compares with the files in memory.
QList<FileStamp> findCopies(const QString& name, const SearchEnvironment& env)
{
    QList<FileStamp> copies;
    if (!isPlainName(name))
        return copies;
    QStringList seen;
    const auto consider = [&](const QString& path) {
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile())
            return;
        // Resolving links makes a file count once however it is reached, for example through /lib
        // where that is a link to /usr/lib.
        const QString real = canonical(path);
        if (seen.contains(real))
            return;
        if (env.hostArch != 0) {
            const quint32 arch = elfArch(path);
            // An arch of 0 means not ELF or unreadable; such a file stays a candidate and is
            // judged by its stamp.
            if (arch != 0 && arch != env.hostArch)
                return;
        }
        seen.append(real);
        copies.append(stampFile(path));
    };
    if (!env.programDir.isEmpty())
        consider(QDir(env.programDir).filePath(name));
    // A library our files need is looked for where the loader looks for it:
    // the search paths written into the files that need it, around
    // LD_LIBRARY_PATH.
    const auto needed = env.neededFolders.constFind(name);
    // The folders kept for a needed library take the place of libraryPath here. searchOrder()
    // below still visits libraryPath, and seen drops the repeats.
    for (const QString& dir : needed != env.neededFolders.cend() ? *needed : env.libraryPath)
        consider(QDir(dir).filePath(name));
    for (const QString& path : env.cache.value(name))
        consider(path);
    for (const QString& dir : env.searchOrder())
        consider(QDir(dir).filePath(name));
    return copies;
}

EntryCheck checkEntry(const ReferenceEntry& ref, const SearchEnvironment& env)
{
    EntryCheck r;
    r.copies = findCopies(ref.name, env);
    if (r.copies.isEmpty())
        r.flags |= NotFound;
    // The flags of all copies are merged, so one older and one newer copy set both OlderVersion
    // and NewerVersion. Which copy caused a flag can be learned only from the copies themselves.
    for (const FileStamp& c : r.copies)
        r.flags |= compareCopy(ref, c);
    // Makes the result non-zero, so verifyAll reports the entry even when every copy matches.
    if (ref.flags & RefAlwaysWarn)
        r.flags |= AlwaysWarn;
    if ((ref.flags & RefRegistered) && !env.cache.contains(ref.name))
        r.flags |= NotRegistered;

    // Another copy in memory: a file of the same name that one of our
    // running programs maps and that is not the copy the search would hand
    // out first. That program has to be closed for this copy to be used.
    if (!r.copies.isEmpty()) {
        const QString used = canonical(r.copies.first().path);
        // A process that loads a library through a link maps the file behind it, so the name of
        // the resolved file is looked up too.
        QStringList names{ref.name, QFileInfo(used).fileName()};
        const bool library = ref.name.contains(QLatin1String(".so"));
        // Also takes in other versions mapped under longer names: libz.so.1 matches libz.so.1.2.
        // The added dot keeps libz.so.10 out.
        for (auto it = env.mapped.byName.cbegin(); it != env.mapped.byName.cend(); ++it)
            if (library && it.key().startsWith(ref.name + QLatin1Char('.')) && !names.contains(it.key()))
                names.append(it.key());
        for (const QString& mappedPath : env.mapped.pathsNamed(names)) {
            // A deleted mapping is the old content of a replaced file, so it counts as another
            // copy even when its path is the one in use.
            if (mappedPath.endsWith(QLatin1String(" (deleted)")) || canonical(mappedPath) != used) {
                r.flags |= FoundInMemory;
                break;
            }
        }
    }
    return r;
}

VersionStamp::VersionStamp(QObject* parent) : QObject(parent) { }

void VersionStamp::setConfigurationFile(const QString& path)
{
    m_configFile = path;
    // Drops a list set by hand, so the next verifyAll reads this file.
    m_explicitList = false;
}

QString VersionStamp::configurationFile() const
{
    if (!m_configFile.isEmpty())
        return m_configFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kReferenceFileName));
}

bool VersionStamp::loadConfiguration()
{
    // A failed read leaves m_list empty, as readReferenceFile clears it.
    m_loaded = readReferenceFile(configurationFile(), &m_list);
    return m_loaded;
}

void VersionStamp::setReferenceList(const ReferenceList& list)
{
    m_list = list;
    // Keeps verifyAll from loading the configuration file over this list.
    m_explicitList = true;
    m_loaded = true;
}

void VersionStamp::setEnvironmentProvider(std::function<SearchEnvironment()> provider)
{
    m_environment = std::move(provider);
}

void VersionStamp::setAction(int action)
{
    // The action works as a command: the run finishes inside this call, and the value falls back
    // to ActionNone afterwards.
    m_action = action;
    if (action == ActionVerifyAll)
        verifyAll();
    m_action = ActionNone;
}

void VersionStamp::verifyAll()
{
    if (!m_explicitList)
        loadConfiguration();
    // Taken once, so all entries of a run are judged against the same state of the machine.
    const SearchEnvironment env =
        m_environment ? m_environment() : SearchEnvironment::system(QCoreApplication::applicationDirPath());
    // Handlers set this through the pointer in the signal, so they must run directly within the
    // emit to have an effect.
    bool stop = false;
    const ReferenceList list = m_list; // a handler may replace the list
    for (const ReferenceEntry& ref : list) {
        EntryCheck check = checkEntry(ref, env);
        if (check.flags == 0)
            continue;
        m_current = ref;
        // The copies are moved out of check, so the found path has to be read from m_copies.
        m_copies = std::move(check.copies);
        const QString found = m_copies.isEmpty() ? QString() : m_copies.first().path;
        emit FileConflict(ref.name, found, qint32(check.flags), &stop);
        m_current.reset();
        m_copies.clear();
        if (stop)
            break;
    }
    // Also sent when a handler stopped the run or the list was empty.
    emit EnumComplete();
}

// Index 0 is the found copy. The pointer is null for an index out of range, and must not be kept
// beyond the handler because m_copies is cleared after it.
const FileStamp* VersionStamp::copy(int k) const
{
    return k >= 0 && k < m_copies.size() ? &m_copies[k] : nullptr;
}

QString VersionStamp::referenceVersion() const
{
    return m_current ? m_current->version : QString();
}
QString VersionStamp::referenceDate() const
{
    return m_current ? m_current->date : QString();
}
QString VersionStamp::referenceSize() const
{
    return m_current ? QString::number(m_current->size) : QString();
}
qint32 VersionStamp::referenceFlags() const
{
    return m_current ? qint32(m_current->flags) : 0;
}

int VersionStamp::additionalCopies() const
{
    // Counts all copies, the first included, but only from two upwards: one copy gives 0, three
    // give 3, with valid indexes 0 to 2.
    return m_copies.size() > 1 ? int(m_copies.size()) : 0;
}

QString VersionStamp::copyPath(int k) const
{
    return copy(k) ? copy(k)->path : QString();
}
QString VersionStamp::copyVersion(int k) const
{
    return copy(k) ? copy(k)->version : QString();
}
QString VersionStamp::copyDate(int k) const
{
    return copy(k) ? copy(k)->date : QString();
}
QString VersionStamp::copySize(int k) const
{
    // Given as text, so a missing copy (empty) differs from a file of size 0 ("0").
    return copy(k) ? QString::number(copy(k)->size) : QString();
}
qint32 VersionStamp::copyBuildFlags(int k) const
{
    return copy(k) ? qint32(copy(k)->buildFlags) : 0;
}

QString VersionStamp::foundVersion() const
{
    return copyVersion(0);
}
QString VersionStamp::foundDate() const
{
    return copyDate(0);
}
QString VersionStamp::foundSize() const
{
    return copySize(0);
}
qint32 VersionStamp::foundBuildFlags() const
{
    return copyBuildFlags(0);
}

} // namespace ov::verify
