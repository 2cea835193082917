#include "data/lifecycle/ChangePassword.h"

#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/ConnectText.h"
#include "data/DataEvents.h"
#include "engine/Dao.h"
#include "common/Hourglass.h"
#include "common/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ov {
namespace {

// What tells whether the file changed while nobody held it: its identity,
// size and last change, to the nanosecond where the host has them.
struct FileStamp {
    qint64 inode = 0, size = -1, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    FileStamp s;
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.inode = qint64(st.st_ino);
        s.size = qint64(st.st_size);
        s.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
#else
    const QFileInfo fi(path);
    if (fi.exists()) {
        s.size = fi.size();
        s.changedNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    }
#endif
    return s;
}

// Gives the copy the original's mode and group, then flushes it (contents
// and the changed attributes).
bool takeOverAttributes(const QString& original, const QString& copy)
{
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(original).constData(), &st) != 0)
        return false;
    const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The group may be one we cannot hand out; the mode is what keeps others out.
    [[maybe_unused]] const int grouped = ::fchown(fd, uid_t(-1), st.st_gid);
    const bool ok = ::fchmod(fd, st.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    return QFile::setPermissions(copy, QFile::permissions(original));
#endif
}

void syncFolder(const QString& folder)
{
#ifndef _WIN32
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool replaceByRename(const QString& from, const QString& to)
{
#ifdef _WIN32
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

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
    currentDatabase() = dao::Workspaces(0)->OpenDatabase(path, false, false, PasswordConnect(password));
    return bool(currentDatabase());
}

// What a failed open leaves: no database, as after a close.
void leaveClosed()
{
    currentDatabase().reset();
    CurrentDatabasePath().clear();
    emit dataNotifier().databaseClosed();
}

ChangePasswordResult rekey(const QString& path, const QString& oldPassword, const QString& newPassword)
{
    dao::Workspace* ws = dao::Workspaces(0);
    const QFileInfo file(path);

    // The work folder is private to us and on the file's own file system,
    // so the finished copy takes the file's place in one rename.
    QTemporaryDir work(file.absoluteDir().filePath(QStringLiteral(".") + file.fileName()
                                                   + QStringLiteral(".ovrekey-XXXXXX")));
    if (!work.isValid())
        return ChangePasswordResult::CopyFailed;
    const QString copy = work.filePath(file.fileName());

    // The program's own connection goes first: the copy needs the file to
    // itself.
    if (std::shared_ptr<dao::Database> db = currentDatabase()) {
        currentDatabase().reset();
        db->Close();
    }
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
    const FileStamp copied = stampOf(path);

    // From here to the rename nobody else may open the file. Whoever came in
    // between the copy and this hold either holds it still (the hold fails)
    // or wrote and left (the stamp changed): either way the copy is stale.
    std::shared_ptr<dao::Database> hold = ws->OpenDatabase(path, true, false, PasswordConnect(oldPassword));
    if (!hold)
        return giveUp(resultOfOpenFailure());
    if (stampOf(path) != copied)
        return giveUp(ChangePasswordResult::InUse, hold);

    if (!takeOverAttributes(path, copy))
        return giveUp(ChangePasswordResult::CopyFailed, hold);

    // The new value is stored before the file depends on it; the value it
    // replaces stays among the earlier ones, so the file opens either way.
    const QString previousSetting = DatabasePassword();
    PasswordChange why = PasswordChange::Saved;
    if (!SetDatabasePassword(newPassword, &why))
        return giveUp(why == PasswordChange::NoSecretStore ? ChangePasswordResult::NoSecretStore
                                                           : ChangePasswordResult::StoreFailed,
                      hold);

#ifdef _WIN32
    // Windows renames nothing over an open file.
    hold->Close();
    hold.reset();
#endif
    if (!replaceByRename(copy, path)) {
        SetDatabasePassword(previousSetting);
        return giveUp(ChangePasswordResult::ReplaceFailed, hold);
    }
    syncFolder(file.absolutePath());
    if (hold) {
        hold->Close();
        hold.reset();
    }
    dao::Err().Clear();
    if (!reopenShared(path, newPassword)) {
        leaveClosed();
        return ChangePasswordResult::ReopenFailed;
    }
    return ChangePasswordResult::Changed;
}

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
    if (dao::Workspaces(0)->transactionLevel() > 0)
        return ChangePasswordResult::Busy;

    const QString path = QFileInfo(CurrentDatabasePath()).absoluteFilePath();
    // The old password is checked on a connection of its own, before the
    // program's one is given up.
    {
        dao::Err().Clear();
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
    switch (result) {
    case ChangePasswordResult::Changed:
        return QString();
    case ChangePasswordResult::NoDatabase:
        return QStringLiteral("No database is open.");
    case ChangePasswordResult::WrongPassword:
        return QStringLiteral("The current password is not the one that opens '%1'.").arg(path);
    case ChangePasswordResult::Unusable:
        return QStringLiteral("The new password must not be empty and must not hold ';' or control characters.");
    case ChangePasswordResult::SameAsOld:
        return QStringLiteral("The new password is the same as the current one.");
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
    return bool(probe);
}

void OfferDatabaseRekey()
{
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db || !isDatabaseOpen() || !HasOwnDatabasePassword())
        return;
    if (offeredFor().lock() == db)
        return;
    offeredFor() = db;

    const QString path = CurrentDatabasePath();
    const QString key = PasswordOfDatabaseFile(path);
    if (key.isEmpty() || key == DatabasePassword())
        return;
    const QString question = key == DefaultDatabasePassword()
        ? QStringLiteral("'<%>' is still protected by the shipped password, which anyone can look up.\n\n"
                         "Protect it with your own password now?")
        : QStringLiteral("'<%>' is still protected by one of your earlier passwords.\n\n"
                         "Protect it with your current password now?");
    if (AskYesNo(question, {path}) != PromptAnswer::Yes)
        return;
    const ChangePasswordResult result = ChangeDatabasePassword(key, DatabasePassword());
    offeredFor() = currentDatabase();
    if (result != ChangePasswordResult::Changed) {
        ShowMessage(ChangePasswordFailureText(result, path));
        dao::Err().Clear();
    }
}

} // namespace ov
