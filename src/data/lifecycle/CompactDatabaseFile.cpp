#include "data/lifecycle/CompactDatabaseFile.h"

#include "base/DateText.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "data/DatabasePassword.h"
#include "data/lifecycle/ConnectText.h"
#include "engine/Dao.h"
#include "engine/EngineFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace ov {
namespace {

constexpr int kNotValidDatabaseText = 10016;
constexpr int kSafetyCopyFailedText = 10035;
constexpr int kCompactFailedText = 10036;

bool exists(const QString& path)
{
    return NameExists(path);
}

bool journalBeside(const QString& path)
{
    return exists(path + QStringLiteral("-wal")) || exists(path + QStringLiteral("-shm"));
}

// What killed runs left: this program's work folders beside the file, and
// the full copies that earlier releases made beside it (NAME.ovcompact, the
// rebuilt and re-keyed copies) and in the temporary folder (~ovXXXXXX, with
// their lock files). Called while the file is held, so that no run of this
// program is using them; a copy in the temporary folder is taken only once it
// is an hour old, since such names are handed out to others as well.
void removeLeftovers(const QString& path)
{
    RemoveLeftoverWorkFolders(path);
    for (const char* suffix : {".ovcompact", ".ovrepair", ".ovnew"}) {
        const QString copy = path + QString::fromLatin1(suffix);
        for (const char* tail : {"", "-journal", "-wal", "-shm"}) {
            const QString name = copy + QString::fromLatin1(tail);
            if (IsOwnPlainFile(name))
                QFile::remove(name);
        }
    }
    const QDir temp(QDir::tempPath());
    const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& fi : temp.entryInfoList({QStringLiteral("~ov??????"), QStringLiteral("~ov??????.ldb")},
                                                  QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsOwnPlainFile(fi.absoluteFilePath()) && fi.lastModified().toUTC() < hourAgo)
            QFile::remove(fi.absoluteFilePath());
    }
}

// Compaction at the open runs only when the free pages are a real share of
// the file: a quarter of its pages, and at least this many.
constexpr qint64 kCompactFreeShare = 4;
constexpr qint64 kCompactMinimumFreePages = 64;

class FileRun {
public:
    explicit FileRun(const QString& path) : m_given(path), m_path(QFileInfo(path).canonicalFilePath()) { }

    FileRunResult run(CheckDepth depth, Compaction compaction);

private:
    enum class Hold { Held, InUse, NotPossible, Refused };
    Hold holdFile();
    Hold foldJournalAndHold();
    bool endedUncleanly() const;
    bool checkFile(bool full, FileRunResult& result);
    bool repairCopy(FileRunResult& result);
    bool compactCopy(FileRunResult& result);
    bool putInPlace(const QString& finished, FileRunResult& result);
    // The passwords to try, the one that fitted first once it is known.
    QList<int> keyOrder() const;

    QString m_given;
    QString m_path;
    dao::FileHold m_hold;
    std::unique_ptr<WorkFolder> m_work;
    int m_key = -1; // which password candidate opened the file
};

QList<int> FileRun::keyOrder() const
{
    if (m_key >= 0)
        return {m_key};
    QList<int> order;
    for (int i = 0; i < DatabaseConnectCandidates().size(); ++i)
        order << i;
    return order;
}

// A log or a lock file of this program left beside the file by nobody who
// still holds it: the last run that had it open did not close it.
bool FileRun::endedUncleanly() const
{
    if (journalBeside(m_path))
        return true;
    const dao::LockFileState lock = dao::InspectLockFile(m_path);
    return lock.exists && lock.ours && !lock.heldExclusively;
}

// The file is held exclusively from here to the end of the run.
FileRun::Hold FileRun::holdFile()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (journalBeside(m_path))
            return foldJournalAndHold();
        const int rc = m_hold.take(m_path);
        if (rc == dao::errFileInUse || rc == dao::errOpenedExclusively)
            return Hold::InUse;
        if (rc != 0)
            return Hold::NotPossible;
        // A journal that came between the look and the lock: fold it first.
        if (!journalBeside(m_path))
            return Hold::Held;
        m_hold.release();
    }
    return Hold::InUse;
}

// A write-ahead log beside the file holds commits the file itself lacks, from
// a run that ended without closing it, or from someone who has it open. One
// exclusive open and close lets the engine write them into the file (and
// remove its log); its lock goes straight over to the hold. A log that is
// still there belongs to someone else: the file is left alone.
FileRun::Hold FileRun::foldJournalAndHold()
{
    dao::Workspace* ws = dao::Workspaces(0);
    const QStringList connects = DatabaseConnectCandidates();
    std::shared_ptr<dao::Database> db;
    int failure = 0;
    for (int i : keyOrder()) {
        dao::Err().Clear();
        // A failed open lets go of the lock it took as well: nothing is held then.
        m_hold.adoptOnClose(m_path);
        db = ws->OpenDatabase(m_path, true, false, connects.value(i));
        if (db) {
            m_key = i;
            break;
        }
        m_hold.release();
        failure = dao::Err().Number;
        if (failure != dao::errNotValidPassword)
            break;
    }
    if (!db) {
        dao::Err().Clear();
        if (failure == dao::errFileInUse || failure == dao::errOpenedExclusively || failure == dao::errLocked)
            return Hold::InUse;
        return Hold::Refused;
    }
    db->Close();
    db.reset();
    m_hold.cancelAdoption();
    if (!m_hold.held())
        return Hold::NotPossible;
    return journalBeside(m_path) ? Hold::InUse : Hold::Held;
}

// Checks the file where it lies (it is held): nothing is copied for a file
// that is healthy and needs no compaction.
bool FileRun::checkFile(bool full, FileRunResult& result)
{
    const QStringList passwords = DatabasePasswordCandidates();
    dao::FileHealth health;
    for (int i : keyOrder()) {
        health = dao::CheckDatabaseFile(m_path, passwords.value(i), full);
        if (health.error == 0) {
            m_key = i;
            break;
        }
        if (health.error != dao::errNotValidPassword)
            break;
    }
    if (health.error != 0) {
        result.checkError = health.error;
        return false;
    }
    result.checked = true;
    result.fullCheck = full;
    result.pages = health.pages;
    result.freePages = health.freePages;
    result.damaged = !health.healthy;
    return true;
}

// The engine rebuilds the damaged copy from what it can read; the copy is
// replaced, which tells that it did.
bool FileRun::repairCopy(FileRunResult& result)
{
    const QString safe = m_work->filePath(QStringLiteral("safe.ovd"));
    const QString before = FileIdentity(safe);
    const QStringList connects = DatabaseConnectCandidates();
    bool done = false;
    for (int i : keyOrder()) {
        dao::Err().Clear();
        if (dao::RepairDatabase(safe, connects.value(i))) {
            done = true;
            m_key = i;
            break;
        }
        if (dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    if (!done)
        result.checkError = dao::Err().Number;
    dao::Err().Clear();
    result.damaged = done && FileIdentity(safe) != before;
    return done;
}

bool FileRun::compactCopy(FileRunResult& result)
{
    const QString safe = m_work->filePath(QStringLiteral("safe.ovd"));
    const QString work = m_work->filePath(QStringLiteral("work.ovd"));
    const QStringList connects = DatabaseConnectCandidates();
    bool compacted = false;
    int failure = 0;
    for (int i : keyOrder()) {
        dao::Err().Clear();
        if (dao::CompactDatabase(safe, work, QString(), 0, connects.value(i))) {
            compacted = true;
            m_key = i;
            break;
        }
        failure = dao::Err().Number;
        if (failure != dao::errNotValidPassword)
            break;
    }
    if (compacted) {
        dao::Err().Clear();
        return true;
    }
    if (failure == dao::errNotValidPassword) {
        dao::Err().Clear();
        result.compaction = CompactOutcome::NotCompacted;
        return false;
    }
    if (failure == dao::errUnrecognizedFormat)
        ShowMessage(kNotValidDatabaseText, {m_given});
    else
        ErrorMessage(kCompactFailedText);
    dao::Err().Clear();
    result.compaction = CompactOutcome::Failed;
    return false;
}

// The finished copy takes the file's place. A damaged original is kept under
// a second name first; nothing replaces a file that someone has opened since.
bool FileRun::putInPlace(const QString& finished, FileRunResult& result)
{
    // A copy that cannot have the original's access would change who may
    // read the file: it is not put in place.
    if (!CopyFileAccess(m_path, finished) || !SyncFile(finished) || FileOpenElsewhere(m_path))
        return false;
    QString kept;
    if (result.damaged) {
        const QDateTime when = ov::now();
        for (int n = 1; n < 100 && kept.isEmpty(); ++n) {
            const QString name = DamagedOriginalName(m_path, when, n);
            if (!exists(name) && LinkOrCopy(m_path, name))
                kept = name;
        }
        if (kept.isEmpty())
            return false;
    }
    if (PutFileInPlace(finished, m_path) != PlaceResult::Placed) {
        if (!kept.isEmpty())
            QFile::remove(kept);
        return false;
    }
    if (!kept.isEmpty()) {
        MakePrivate(kept);
        SyncFolder(QFileInfo(m_path).absolutePath());
        result.keptOriginal = kept;
    }
    return true;
}

FileRunResult FileRun::run(CheckDepth depth, Compaction compaction)
{
    FileRunResult result;
    if (m_path.isEmpty() || !QFileInfo(m_path).isFile()) {
        if (compaction == Compaction::Always)
            ErrorMessage(kSafetyCopyFailedText);
        result.compaction = CompactOutcome::Failed;
        return result;
    }
    // A FIFO at a log's name would keep the engine waiting for good.
    if (const QString inTheWay = NameInTheWayOfTheLog(m_path); !inTheWay.isEmpty()) {
        ShowNameInTheWayOfTheLog(m_given, inTheWay);
        result.compaction = CompactOutcome::Failed;
        return result;
    }
    result.uncleanEnd = endedUncleanly();
    switch (holdFile()) {
    case Hold::Held: break;
    case Hold::InUse: result.compaction = CompactOutcome::SkippedInUse; return result;
    case Hold::NotPossible:
    case Hold::Refused: return result;
    }
    removeLeftovers(m_path);

    bool compact = compaction == Compaction::Always;
    if (depth != CheckDepth::None) {
        // A file that is no database, or whose password does not fit, is
        // reported by whoever opens it next.
        if (!checkFile(depth == CheckDepth::Full || result.uncleanEnd, result))
            return result;
        if (compaction == Compaction::WhenWorthIt)
            compact =
                result.freePages >= kCompactMinimumFreePages && result.freePages * kCompactFreeShare >= result.pages;
    }
    if (!result.damaged && !compact)
        return result;

    m_work = std::make_unique<WorkFolder>(m_path);
    if (!m_work->isValid()) {
        ShowMessage(QStringLiteral("The Orvane could not make a work folder beside '<%>' (<%>), so the file was "
                                   "not checked or compacted.  Please check that you have enough disk space."),
                    {m_given, m_work->errorString()});
        result.damaged = false;
        result.compaction = CompactOutcome::Failed;
        return result;
    }
    const QString safe = m_work->filePath(QStringLiteral("safe.ovd"));
    WriteLog(QStringLiteral("Safe file is ") + m_work->path() + QStringLiteral("/safe.ovd"));
    if (!LinkOrCopy(m_path, safe)) {
        ErrorMessage(kSafetyCopyFailedText);
        result.damaged = false;
        result.compaction = CompactOutcome::Failed;
        return result;
    }
    if (result.damaged && !repairCopy(result))
        return result;
    const bool compacted = compact && compactCopy(result);
    const QString finished = compacted        ? m_work->filePath(QStringLiteral("work.ovd"))
                             : result.damaged ? safe
                                              : QString();
    if (finished.isEmpty())
        return result;
    if (!putInPlace(finished, result)) {
        // The file is as it was, and as damaged as it was.
        result.repairNotApplied = result.damaged;
        result.damaged = false;
        if (compacted)
            result.compaction = CompactOutcome::SkippedInUse;
        return result;
    }
    if (compacted)
        result.compaction = CompactOutcome::Compacted;
    return result;
}

} // namespace

QString LockFileName(const QString& path)
{
    return dao::LockFilePathFor(path);
}

QString NameInTheWayOfTheLog(const QString& path)
{
    for (const char* tail : {"-wal", "-shm", "-journal"}) {
        const QString beside = path + QLatin1String(tail);
        const NameKind kind = KindOfName(beside);
        if (kind != NameKind::Missing && kind != NameKind::PlainFile)
            return beside;
    }
    return QString();
}

void ShowNameInTheWayOfTheLog(const QString& path, const QString& inTheWay)
{
    ShowMessage(QStringLiteral("The database '<%>' cannot be opened: '<%>', which belongs to user '<%>', is in the "
                               "way of its log and is no plain file.\n\nDelete '<%>' (ask its owner or an "
                               "administrator when you cannot) to work with the database again."),
                {path, inTheWay, FileOwnerName(inTheWay), inTheWay});
}

QString DamagedOriginalName(const QString& path, const QDateTime& when, int n)
{
    const QFileInfo fi(path);
    const QString suffix = fi.suffix();
    QString name = (suffix.isEmpty() ? fi.fileName() : fi.completeBaseName()) + QStringLiteral(" damaged ")
                   + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    if (n > 1)
        name += QStringLiteral(" (%1)").arg(n);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return fi.absoluteDir().filePath(name);
}

FileRunResult CheckAndCompactDatabaseFile(const QString& path, CheckDepth depth, Compaction compaction)
{
    FileRun run(path);
    return run.run(depth, compaction);
}

CompactOutcome CompactDatabaseFile(const QString& path)
{
    return CheckAndCompactDatabaseFile(path, CheckDepth::None, Compaction::Always).compaction;
}

} // namespace ov
