/*
 * Takes a path through a fixed series of checks and ends with one current database or none.
 * OpenDatabaseFile closes the old database first, works out whether the place can be written to,
 * validates the closed file, opens it by trying the password candidates, and only then lets the
 * upgrade and the upkeep write. Each refusal goes through failOpen, which resets the shared state.
 * The index of the password that worked is kept here too, for CurrentDatabasePassword.
 * OpenFilingDatabaseFile makes similar checks in a shorter form and hands its database to the
 * caller instead of making it the current one.
 */
#include "data/lifecycle/OpenDatabaseFile.h"

#include "data/lifecycle/ChangePassword.h"

#include "data/DatabasePassword.h"
#include "data/ZeroLength.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "engine/EngineFiles.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/ConnectText.h"
#include "data/DataEvents.h"
#include "data/lifecycle/UpgradeDatabase.h"
#include "data/EngineMessages.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ov {
namespace {

constexpr int kNotValidDatabaseText = 10016;
constexpr int kNoSharedAccessText = 10038;

// Which of the connect candidates opened the current database.
int& openedWith()
{
    // openShared counts in DatabaseConnectCandidates and CurrentDatabasePassword reads
    // DatabasePasswordCandidates at the same position, so both lists must keep the same order.
    static int index = 0;
    return index;
}

// A negative ownerId does not count as another user, so the message that names an owner is not
// shown for it.
bool lockHeldByAnotherUser(const dao::LockFileState& lock)
{
    return lock.exists && lock.ownerId >= 0 && lock.ownerId != CurrentUserId();
}

// What the file and its folder allow.
enum class Access { Writable, FileReadOnly, FolderReadOnly, NoLockFile };

// Tests the file, then its folder, then the lock file, and stops at the first obstacle, which
// becomes the one the user is told about. lock is filled before any return, since readOnlyText
// needs its path and owner for NoLockFile.
Access accessOf(const QString& file, dao::LockFileState& lock)
{
    lock = dao::InspectLockFile(file);
    if (!CanWrite(file))
        return Access::FileReadOnly;
    if (!CanWrite(QFileInfo(file).absolutePath()))
        return Access::FolderReadOnly;
    if (!lock.usable)
        return Access::NoLockFile;
    return Access::Writable;
}

QString readOnlyText(Access access, const QString& path, const dao::LockFileState& lock)
{
    const QString tail = QStringLiteral("  Changes cannot be saved.");
    switch (access) {
    case Access::FileReadOnly:
        return SubstituteArgs(QStringLiteral("The database '<%>' is a read-only file, so it is opened read-only."),
                              {path})
               + tail;
    case Access::FolderReadOnly:
        return SubstituteArgs(QStringLiteral("The folder of the database '<%>' cannot be written to, so no lock file "
                                             "can be made there and the database is opened read-only."),
                              {path})
               + tail;
    case Access::NoLockFile:
        // The lock path is passed twice because the text names it twice: the four markers stand
        // for path, lock.path, lock.ownerName and lock.path in turn.
        return SubstituteArgs(QStringLiteral("No lock file can be made for the database '<%>': '<%>', which belongs to "
                                             "user '<%>', is in the way and cannot be used.  The database is opened "
                                             "read-only.")
                                  + tail
                                  + QStringLiteral("\n\nDelete '<%>' (ask its owner or an administrator when you "
                                                   "cannot) to work with the database again."),
                              {path, lock.path, lock.ownerName, lock.path});
    case Access::Writable: break;
    }
    return QString();
}

// Only a wrong password moves on to the next candidate; any other error ends the loop at once and
// stays in Err for reportOpenFailure. With two candidates, error 3031 on the first and success on
// the second leave openedWith() at 1.
std::shared_ptr<dao::Database> openShared(const QString& path, bool readOnly)
{
    dao::Workspace* ws = dao::Workspaces(0);
    std::shared_ptr<dao::Database> db;
    const QStringList connects = DatabaseConnectCandidates();
    for (int i = 0; i < connects.size(); ++i) {
        // Cleared before each try, so that the Number tested below belongs to this candidate and
        // not to the one before.
        dao::Err().Clear();
        db = ws->OpenDatabase(path, false, readOnly, connects.at(i));
        if (db)
            openedWith() = i;
        if (db || dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    return db;
}

// Must run while Err still holds the error of the failed open, and clears it at the end. A file
// that none of the passwords opens has no case of its own and falls to the default one.
void reportOpenFailure(const QString& path, Access access)
{
    switch (dao::Err().Number) {
    case dao::errUnrecognizedFormat: ShowMessage(kNotValidDatabaseText, {path}); break;
    case dao::errOpenedExclusively: {
        const dao::LockFileState lock = dao::InspectLockFile(path);
        if (lockHeldByAnotherUser(lock))
            ShowMessage(
                QStringLiteral("The database '<%>' cannot be opened: its lock file '<%>' belongs to user '<%>', "
                               "whose program holds it exclusively.\n\nWhen '<%>' is not working with this "
                               "database, delete the lock file (ask that user or an administrator when you "
                               "cannot) and open the database again."),
                {path, lock.path, lock.ownerName, lock.ownerName});
        else
            ErrorMessage(QStringLiteral("Can't open database '<%>' with admin permission."), {path});
        break;
    }
    default:
        if (access != Access::Writable && QFileInfo::exists(path + QStringLiteral("-wal"))) {
            // A write-ahead log left by a program that ended without closing
            // the file: only a run that may write can take it in.
            ShowMessage(QStringLiteral("The database '<%>' was not closed properly, and its last changes can only be "
                                       "taken in where the file and its folder can be written to.  Please open it "
                                       "once from a place where it can be changed."),
                        {path});
            break;
        }
        ErrorMessage(kNoSharedAccessText, {path});
        break;
    }
    dao::Err().Clear();
}

// Resets the database, its path and the read-only flag together, so that no path is left standing
// without a database. A handle that was opened and then refused is closed by the caller
// beforehand.
bool failOpen()
{
    currentDatabase().reset();
    CurrentDatabasePath().clear();
    setCurrentDatabaseReadOnly(false);
    return false;
}

} // namespace

// A plain SQLite file is read, never written, until it is known to be a
// filing database: a file of another program is left exactly as it was. (An
// encrypted file that the password opens was made with this program's
// password; one it does not open is never written.)
bool IsForeignDatabaseFile(const QString& file)
{
    return dao::ProbeFile(file) == dao::FileKind::Plain && !dao::PlainFileHasTable(file, QStringLiteral("DBInfo"));
}

// The index is 0 until an open has succeeded; one past the end of the list falls back to
// DatabasePassword().
QString CurrentDatabasePassword()
{
    const QStringList passwords = DatabasePasswordCandidates();
    return passwords.value(openedWith(), DatabasePassword());
}

// Works on a closed file: OpenDatabaseFile calls it after closing the old database and before
// openShared.
FileRunResult ValidateDatabaseFile(const QString& path)
{
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Validating database..."));
    const FileRunResult run = CheckAndCompactDatabaseFile(path, CheckDepth::ByLastClose, Compaction::WhenWorthIt);
    HourglassStack().Pop();
    if (run.repairNotApplied)
        ShowMessage(QStringLiteral("The database '<%>' is damaged.  It was not repaired, because the damaged original "
                                   "could not be kept beside it or the file came into use meanwhile, and it is opened "
                                   "as it is.  Repair it once it is free."),
                    {path});
    // Shown only with a kept original, because the text names that file.
    if (run.damaged && !run.keptOriginal.isEmpty())
        ShowMessage(QStringLiteral("The database '<%>' was damaged.  It has been repaired with everything that could "
                                   "be read from it, and the damaged original is kept as '<%>'."),
                    {path, run.keptOriginal});
    return run;
}

bool OpenDatabaseFile(const QString& path, bool administration)
{
    Q_UNUSED(administration);
    // The old database goes first, so that opening the same file again does not meet this handle,
    // and any later refusal leaves nothing open.
    if (currentDatabase()) {
        currentDatabase()->Close();
        currentDatabase().reset();
    }
    setCurrentDatabaseReadOnly(false);
    // The absolute form is what CurrentDatabasePath and LastDB keep, so they still hold when the
    // working folder changes. Refusals show the path as it was given.
    const QString file = QFileInfo(path).absoluteFilePath();

    // The engine reads its logs beside the file as files: a FIFO or a device
    // at one of those names would keep the open waiting for good.
    if (const QString inTheWay = NameInTheWayOfTheLog(file); !inTheWay.isEmpty()) {
        ShowNameInTheWayOfTheLog(path, inTheWay);
        return failOpen();
    }
    if (IsForeignDatabaseFile(file)) {
        ShowMessage(kNotValidDatabaseText, {path});
        return failOpen();
    }
    dao::LockFileState lock;
    // A path that is no regular file counts as Writable, which leaves it to the open to fail and
    // report. lock then stays unfilled, and readOnlyText, which reads it, is called only for the
    // other cases.
    const Access access = QFileInfo(file).isFile() ? accessOf(file, lock) : Access::Writable;
    const bool readOnly = access != Access::Writable;
    // What killed runs of this user left beside the file (work folders of a
    // compaction, a repair, a re-key, a new database).
    if (!readOnly) {
        RemoveLeftoverWorkFolders(file);
        // ... and those of killed backups in the backup folder.
        if (!directories().BackupDir.isEmpty())
            RemoveLeftoverWorkFolders(QDir(directories().BackupDir).filePath(QStringLiteral("backup")));
    }
    // The result is not used here: repaired or not, the open is tried next, and the user has
    // already been told of any damage that was left in place.
    if (!readOnly && options().SkipOpenRepair != -1)
        ValidateDatabaseFile(file);

    dao::Err().Clear();
    std::shared_ptr<dao::Database> db = openShared(file, readOnly);
    if (!db) {
        reportOpenFailure(path, access);
        return failOpen();
    }

    // Refused before the upgrade writes to it.
    if (!HasDBInfoTable(*db)) {
        dao::Err().Clear();
        ShowMessage(kNotValidDatabaseText, {path});
        db->Close();
        return failOpen();
    }
    // The upgrade below is skipped for a read-only file, so one that still needs it is refused
    // here instead of being opened with the wrong columns or without its stored queries.
    if (readOnly && !DatabaseIsCurrent(*db)) {
        ShowMessage(QStringLiteral("The database '<%>' was made by an earlier release and must be brought up to date "
                                   "before it can be used, which needs a file and folder that can be written to.  "
                                   "Please open it where it can be changed."),
                    {path});
        db->Close();
        return failOpen();
    }

    currentDatabase() = db;
    CurrentDatabasePath() = file;
    setCurrentDatabaseReadOnly(readOnly);
    if (!readOnly) {
        // The result is not tested: a failed renumbering has been shown and cleared from Err by
        // then, and the open goes on. An error that the two calls after it leave in Err is caught
        // by the check below.
        UpgradeDatabase(*db);
        EnsureZeroLengthAllowed(*db);
        CreateStoredQueries(*db);
    }

    // The database stays open and counts as opened, but the signal, the LastDB entry and the
    // closing message or re-key offer are skipped.
    if (dao::Err().pending()) {
        ShowEngineErrors();
        dao::Err().Clear();
        return true;
    }
    emit dataNotifier().databaseOpened(file, readOnly);
    WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), file);
    if (readOnly)
        ShowMessage(readOnlyText(access, file, lock));
    else
        OfferDatabaseRekey();
    return true;
}

// whyNot is written only when null is returned, so the caller must test the pointer and not the
// text.
std::shared_ptr<dao::Database> OpenFilingDatabaseFile(const QString& file, QString& whyNot)
{
    const QString notFiling = QStringLiteral("It is not an Orvane filing database.");
    if (!QFileInfo(file).isFile()) {
        whyNot = QStringLiteral("The file does not exist.");
        return nullptr;
    }
    // A plain database of another program is only read, never written.
    if (IsForeignDatabaseFile(file)) {
        whyNot = notFiling;
        return nullptr;
    }
    // A file the user may not change (the shared sample of a system install)
    // is still searched; it is only read.
    const bool readOnly = !QFileInfo(file).isWritable() || !QFileInfo(QFileInfo(file).absolutePath()).isWritable();
    dao::Err().Clear();
    std::shared_ptr<dao::Database> db = OpenWithDatabasePassword(file, false, readOnly);
    if (!db) {
        // Read before Err is cleared. 3031 and 3343 get texts of their own; any other number
        // passes on the engine's description.
        const int number = dao::Err().Number;
        whyNot = number == dao::errNotValidPassword
                     ? QStringLiteral("Its password is not the database password of Orvane.")
                 : number == dao::errUnrecognizedFormat ? notFiling
                                                        : dao::Err().Description;
        dao::Err().Clear();
        return nullptr;
    }
    // Checked before the stored-query upkeep writes to it.
    if (!HasDBInfoTable(*db)) {
        dao::Err().Clear();
        db->Close();
        whyNot = notFiling;
        return nullptr;
    }
    if (!readOnly)
        CreateStoredQueries(*db);
    // Whatever the stored-query upkeep left in Err is dropped, so the caller gets the open
    // database with Err empty.
    dao::Err().Clear();
    return db;
}

} // namespace ov
