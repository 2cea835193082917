#include "data/lifecycle/CompactDatabaseFile.h"

#include "data/access/ProgramExit.h"
#include "engine/Dao.h"
#include "data/lifecycle/ConnectText.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ov {
namespace {

constexpr int kNotValidDatabaseText = 10016;
constexpr int kSafetyCopyFailedText = 10035;
constexpr int kCompactFailedText = 10036;

void removeQuietly(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

void cleanUp(const QString& work, const QString& safe)
{
    for (const QString& name : {work, safe}) {
        if (name.isEmpty())
            continue;
        removeQuietly(name);
        removeQuietly(LockFileName(name));
        removeQuietly(name + QStringLiteral("-wal"));
        removeQuietly(name + QStringLiteral("-shm"));
    }
}

// Another user (this program included) has the file open. An exclusive open
// tells, before any password is looked at; closing it again also folds a
// journal left beside the file into the file.
bool heldByAnotherUser(const QString& path)
{
    dao::Workspace* ws = dao::Workspaces(0);
    const QStringList connects = DatabaseConnectCandidates();
    std::shared_ptr<dao::Database> db = ws->OpenDatabase(path, true, false, connects.value(0));
    if (db) {
        db->Close();
        return false;
    }
    const int number = dao::Err().Number;
    dao::Err().Clear();
    return number == dao::errFileInUse || number == dao::errOpenedExclusively;
}

// The compacted copy takes the file's place in one rename, so a failure on
// the way leaves the file whole.
bool putInPlace(const QString& work, const QString& path)
{
    const QString staged = path + QStringLiteral(".ovcompact");
    QFile::remove(staged);
    if (!QFile::copy(work, staged))
        return false;
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(staged);
        return false;
    }
    return true;
}

} // namespace

QString LockFileName(const QString& path)
{
    const QFileInfo fi(path);
    return fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

CompactOutcome CompactDatabaseFile(const QString& path)
{
    const QString work = TempFileName();
    const QString safe = TempFileName();
    WriteLog(QStringLiteral("Safe file is ") + safe);
    if (work == safe) {
        InternalError(QStringLiteral("Two temp files have same name!"));
        requestShutDown();
        return CompactOutcome::Failed;
    }

    if (heldByAnotherUser(path)) {
        cleanUp(work, safe);
        return CompactOutcome::SkippedInUse;
    }
    QFile::remove(safe);
    if (!QFile::copy(path, safe)) {
        ErrorMessage(kSafetyCopyFailedText);
        cleanUp(work, safe);
        return CompactOutcome::Failed;
    }

    QFile::remove(work);
    bool compacted = false;
    int failure = 0;
    for (const QString& connect : DatabaseConnectCandidates()) {
        dao::Err().Clear();
        if (dao::CompactDatabase(safe, work, QString(), 0, connect)) {
            compacted = true;
            break;
        }
        failure = dao::Err().Number;
        if (failure != dao::errNotValidPassword)
            break;
    }
    if (!compacted && failure != dao::errNotValidPassword) {
        if (failure == dao::errUnrecognizedFormat)
            ShowMessage(kNotValidDatabaseText, {path});
        else
            ErrorMessage(kCompactFailedText);
        dao::Err().Clear();
        cleanUp(work, safe);
        return CompactOutcome::Failed;
    }
    dao::Err().Clear();
    const bool replaced = compacted && putInPlace(work, path);
    cleanUp(work, safe);
    return replaced ? CompactOutcome::Compacted : CompactOutcome::NotCompacted;
}

} // namespace ov
