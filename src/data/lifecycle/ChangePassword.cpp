/*
 * Changes the password of the open database by compacting it into a copy under the new password
 * and renaming that copy over the file. ChangeDatabasePassword checks the request and proves the
 * old password on a separate connection, then rekey closes the program's connection, makes the
 * swap and opens the database again. OfferDatabaseRekey starts the same change when the file still
 * opens with a password other than the current setting. The current database and its path are
 * shared state, so a failed reopening has to clear both.
 */
#include "data/lifecycle/ChangePassword.h"

#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/ConnectText.h"
#include "data/DataEvents.h"
#include "engine/Dao.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace ov {
namespace {

// Reads the pending engine error, so it must run before another engine call can replace it. It
// serves the password probe, the compaction and the exclusive hold alike.
ChangePasswordResult resultOfOpenFailure()
{
    switch (dao::Err().Number) {
    case dao::errNotValidPassword: return ChangePasswordResult::WrongPassword;
    case dao::errFileInUse:
    case dao::errOpenedExclusively:
    case dao::errLocked: return ChangePasswordResult::InUse;
    default: return ChangePasswordResult::CopyFailed;
    }
}

// The program's database, open again with the given password.
bool reopenShared(const QString& path, const QString& password)
{
    // Opened shared and writable. A failure stores null, so the previous connection is never left
    // behind as current.
    currentDatabase() = dao::Workspaces(0)->OpenDatabase(path, false, false, PasswordConnect(password));
    return bool(currentDatabase());
}

// What a failed open leaves: no database, as after a close.
void leaveClosed()
{
    // Both are emptied before the signal, so its listeners already find no database.
    currentDatabase().reset();
    CurrentDatabasePath().clear();
    emit dataNotifier().databaseClosed();
}

// The original file stays in place until the rename. Once the program's connection is closed,
// every failure before the rename goes through giveUp, which opens the file again with the old
// password; after the rename only the new password fits.
ChangePasswordResult rekey(const QString& path, const QString& oldPassword, const QString& newPassword)
{
    dao::Workspace* ws = dao::Workspaces(0);
    const QFileInfo file(path);

    // The work folder is private to us and on the file's own file system,
    // so the finished copy takes the file's place in one rename.
    WorkFolder work(path, QStringLiteral("rekey"));
    // The program's connection is still open here, so a plain return is enough.
    if (!work.isValid())
        return ChangePasswordResult::CopyFailed;
    const QString copy = work.filePath(file.fileName());

    // The program's own connection goes first: the copy needs the file to
    // itself.
    if (std::shared_ptr<dao::Database> db = currentDatabase()) {
        // The shared pointer is emptied first, so nobody can fetch the connection while it is
        // closing; the local db keeps it alive for Close.
        currentDatabase().reset();
        db->Close();
    }
    // The hold is exclusive and must be closed before the shared reopening can work. Closing and
    // reopening may overwrite the engine error, so the one that caused the failure is saved and
    // put back for the caller.
    const auto giveUp = [&](ChangePasswordResult result, std::shared_ptr<dao::Database> hold = nullptr) {
        const dao::ErrObject failure = dao::Err();
        if (hold)
            hold->Close();
        if (!reopenShared(path, oldPassword))
            leaveClosed();
        dao::Err() = failure;
        return result;
    };

    dao::Err().Clear();
    if (!dao::CompactDatabase(path, copy, PasswordConnect(newPassword), 0, PasswordConnect(oldPassword)))
        return giveUp(resultOfOpenFailure());
    const FileStamp copied = StampOf(path);

    // From here to the rename nobody else may open the file. Whoever came in
    // between the copy and this hold either holds it still (the hold fails)
    // or wrote and left (the stamp changed): either way the copy is stale.
    std::shared_ptr<dao::Database> hold = ws->OpenDatabase(path, true, false, PasswordConnect(oldPassword));
    if (!hold)
        return giveUp(resultOfOpenFailure());
    if (StampOf(path) != copied)
        return giveUp(ChangePasswordResult::InUse, hold);

    // The copy gets the original's owner, group, mode and access list, and
    // goes to the disk with them.
    if (!CopyFileAccess(path, copy) || !SyncFile(copy))
        return giveUp(ChangePasswordResult::CopyFailed, hold);

    // The new value is stored before the file depends on it; the value it
    // replaces stays among the earlier ones, so the file opens either way.
    const QString previousSetting = DatabasePassword();
    PasswordChange why = PasswordChange::Saved;
    if (!SetDatabasePassword(newPassword, &why))
        return giveUp(why == PasswordChange::NoSecretStore ? ChangePasswordResult::NoSecretStore
                                                           : ChangePasswordResult::StoreFailed,
                      hold);

    // Where an open file cannot be renamed over, the hold has to go first. Elsewhere it stays
    // through the rename, so nobody can open the old file in between. Once reset it is null, and
    // giveUp then skips closing it.
    if (!HostRenamesOverOpenFiles()) {
        hold->Close();
        hold.reset();
    }
    if (!RenameReplacing(copy, path)) {
        // The file still has its old key, so the setting goes back to its earlier value. That need
        // not be oldPassword: OfferDatabaseRekey passes an earlier password as the old one while
        // the setting already equals the new one.
        SetDatabasePassword(previousSetting);
        return giveUp(ChangePasswordResult::ReplaceFailed, hold);
    }
    if (hold) {
        hold->Close();
        hold.reset();
    }
    dao::Err().Clear();
    // giveUp would be wrong here, because the file no longer opens with the old password.
    if (!reopenShared(path, newPassword)) {
        leaveClosed();
        return ChangePasswordResult::ReopenFailed;
    }
    return ChangePasswordResult::Changed;
}

// Remembers which connection the user was already asked about. Being weak, it does not keep a
// closed database alive, and once that is gone it matches no later one.
std::weak_ptr<dao::Database>& offeredFor()
{
    static std::weak_ptr<dao::Database> db;
    return db;
}

} // namespace

ChangePasswordResult ChangeDatabasePassword(const QString& oldPassword, const QString& newPassword)
{
    if (!isDatabaseOpen() || CurrentDatabasePath().isEmpty())
        return ChangePasswordResult::NoDatabase;
    if (!isUsableDatabasePassword(newPassword))
        return ChangePasswordResult::Unusable;
    if (newPassword == oldPassword)
        return ChangePasswordResult::SameAsOld;
    // rekey closes the program's connection, which must not happen in the middle of a transaction.
    if (dao::Workspaces(0)->transactionLevel() > 0)
        return ChangePasswordResult::Busy;

    const QString path = QFileInfo(CurrentDatabasePath()).absoluteFilePath();
    // The old password is checked on a connection of its own, before the
    // program's one is given up.
    {
        dao::Err().Clear();
        // Shared and read-only, so the probe can run beside the program's own connection.
        std::shared_ptr<dao::Database> probe =
            dao::Workspaces(0)->OpenDatabase(path, false, true, PasswordConnect(oldPassword));
        if (!probe)
            return resultOfOpenFailure();
        probe->Close();
    }

    HourglassStack().Push(kHourglassPointer, QStringLiteral("Changing the database password..."));
    const ChangePasswordResult result = rekey(path, oldPassword, newPassword);
    HourglassStack().Pop();
    return result;
}

QString ChangePasswordFailureText(ChangePasswordResult result, const QString& path)
{
    // There is no default case, so a compiler can warn when a new result has no text; the return
    // at the end covers values outside the enum.
    switch (result) {
    case ChangePasswordResult::Changed: return QString();
    case ChangePasswordResult::NoDatabase: return QStringLiteral("No database is open.");
    case ChangePasswordResult::WrongPassword:
        return QStringLiteral("The current password is not the one that opens '%1'.").arg(path);
    case ChangePasswordResult::Unusable:
        return QStringLiteral("The new password must not be empty and must not hold ';' or control characters.");
    case ChangePasswordResult::SameAsOld: return QStringLiteral("The new password is the same as the current one.");
    case ChangePasswordResult::Busy:
        return QStringLiteral("The database is busy. Finish what is under way, then try again.");
    case ChangePasswordResult::InUse:
        return QStringLiteral("'%1' is open in another program. Close it there, then try again.").arg(path);
    case ChangePasswordResult::NoSecretStore:
        return QStringLiteral("No keyring of the desktop can be reached to keep the new password, so the password "
                              "was not changed.");
    case ChangePasswordResult::StoreFailed:
        return QStringLiteral("The keyring of the desktop refused to keep the new password (is it locked?), so the "
                              "password was not changed.");
    case ChangePasswordResult::CopyFailed:
        return QStringLiteral("The re-keyed copy of '%1' could not be made beside it. The database is unchanged.")
            .arg(path);
    case ChangePasswordResult::ReplaceFailed:
        return QStringLiteral("The re-keyed copy could not take the place of '%1'. The database is unchanged.")
            .arg(path);
    case ChangePasswordResult::ReopenFailed:
        return QStringLiteral("The password of '%1' was changed, but the database could not be opened again. Open "
                              "it with File, Open Existing Database.")
            .arg(path);
    }
    return QString();
}

// Empty means that no password tried opened the file. The error state is put back, so callers can
// probe without disturbing an error they still have to report.
QString PasswordOfDatabaseFile(const QString& path)
{
    QString password;
    const dao::ErrObject before = dao::Err();
    std::shared_ptr<dao::Database> probe = OpenWithDatabasePassword(path, false, true, &password);
    if (probe)
        probe->Close();
    else
        password.clear();
    dao::Err() = before;
    return password;
}

bool DatabaseFileOpensWith(const QString& path, const QString& password)
{
    const dao::ErrObject before = dao::Err();
    std::shared_ptr<dao::Database> probe =
        dao::Workspaces(0)->OpenDatabase(path, false, true, PasswordConnect(password));
    if (probe)
        probe->Close();
    dao::Err() = before;
    // Close does not empty the pointer, so it still tells whether the open succeeded.
    return bool(probe);
}

void OfferDatabaseRekey()
{
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db || !isDatabaseOpen() || !HasOwnDatabasePassword())
        return;
    if (offeredFor().lock() == db)
        return;
    // Marked before the question, so a No also holds for as long as this connection lasts.
    offeredFor() = db;

    // A copy, because a failed change can clear CurrentDatabasePath while the message below still
    // needs the name.
    const QString path = CurrentDatabasePath();
    const QString key = PasswordOfDatabaseFile(path);
    // Without a known key no change is possible, and with the current one none is needed.
    if (key.isEmpty() || key == DatabasePassword())
        return;
    const QString question =
        key == DefaultDatabasePassword()
            ? QStringLiteral("'<%>' is still protected by the shipped password, which anyone can look up.\n\n"
                             "Protect it with your own password now?")
            : QStringLiteral("'<%>' is still protected by one of your earlier passwords.\n\n"
                             "Protect it with your current password now?");
    if (AskYesNo(question, {path}) != PromptAnswer::Yes)
        return;
    const ChangePasswordResult result = ChangeDatabasePassword(key, DatabasePassword());
    // rekey replaces the connection even when it fails and reopens the old file, so the mark moves
    // to the new one; otherwise the next call would ask again.
    offeredFor() = currentDatabase();
    if (result != ChangePasswordResult::Changed) {
        ShowMessage(ChangePasswordFailureText(result, path));
        // giveUp leaves the engine error pending on purpose; it is dropped once the user has seen
        // the message.
        dao::Err().Clear();
    }
}

} // namespace ov
