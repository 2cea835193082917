#include "engine/detail/LockFile.h"

#include "engine/Constants.h"
#include "platform/LockFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

namespace dao::detail {

namespace {

const QByteArray kSignature = QByteArrayLiteral("Orvane lock file\n");
constexpr int kNoLockPossible = 3051;

// Holds waiting to take over the lock of an exclusive open when it closes,
// by lock file path.
QHash<QString, ExclusiveHold*>& adoptions()
{
    // The pointers are not owned: a hold takes its own entry out in cancelAdoption(), which its
    // destructor reaches through release().
    static QHash<QString, ExclusiveHold*> pending;
    return pending;
}

} // namespace

QString LockFile::lockPathFor(const QString& databasePath)
{
    const QFileInfo fi(databasePath);
    return fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

int LockFile::acquire(const QString& databasePath, bool exclusive)
{
    release();
    const QString path = lockPathFor(databasePath);
    // The last user may remove the file between our open and our lock; lock
    // again until the locked file is the one at the path. A lock that is
    // refused may be that last user's, held for the moment of its removal.
    int refusals = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        ov::HostLockFile file;
        const ov::HostLockFile::Opened opened = file.open(path, kSignature);
        if (opened == ov::HostLockFile::Opened::Impossible)
            return 0;
        if (opened == ov::HostLockFile::Opened::Vanished)
            continue;
        if (!file.tryLock(exclusive)) {
            const bool stillThere = file.stillAtItsName();
            file.close();
            if (!stillThere)
                continue;
            if (++refusals < 4) {
                QThread::msleep(2);
                continue;
            }
            if (exclusive)
                return ov::LockHeldExclusively(path) ? errOpenedExclusively : errFileInUse;
            return errOpenedExclusively;
        }
        if (file.stillAtItsName()) {
            m_ours = opened == ov::HostLockFile::Opened::Made || file.hasSignature(kSignature);
            m_file.takeFrom(file);
            m_exclusive = exclusive;
            return 0;
        }
    }
    return errFileInUse;
}

void LockFile::release()
{
    if (!m_file.isOpen())
        return;
    if (ExclusiveHold* hold = adoptions().value(m_file.path()); hold && m_exclusive && !hold->m_lock.held()) {
        adoptions().remove(m_file.path());
        hold->m_waitingFor.clear();
        hold->m_lock.m_file.takeFrom(m_file);
        hold->m_lock.m_exclusive = true;
        hold->m_lock.m_ours = m_ours;
        return;
    }
    // Only a file of this program is removed.
    m_file.closeRemovingIfLast(m_ours);
    m_ours = false;
    m_exclusive = false;
}

LockFileState inspectLockFile(const QString& databasePath)
{
    LockFileState s;
    s.path = LockFile::lockPathFor(databasePath);
    const ov::LockFileLook look = ov::LookAtLockFile(s.path, kSignature);
    s.exists = look.exists;
    s.usable = look.usable;
    s.ours = look.ours;
    s.heldExclusively = look.heldExclusively;
    s.ownerId = look.ownerId;
    s.ownerName = look.ownerName;
    return s;
}

ExclusiveHold::~ExclusiveHold()
{
    release();
}

int ExclusiveHold::take(const QString& databasePath)
{
    release();
    const int rc = m_lock.acquire(databasePath, true);
    if (rc != 0)
        return rc;
    // acquire() also gives 0 where no lock could be made, so held() decides whether there is
    // something to rely on.
    return m_lock.held() ? 0 : kNoLockPossible;
}

void ExclusiveHold::adoptOnClose(const QString& databasePath)
{
    // A lock still held by this hold would make the coming exclusive open fail, so it goes first.
    release();
    m_waitingFor = LockFile::lockPathFor(databasePath);
    adoptions().insert(m_waitingFor, this);
}

void ExclusiveHold::cancelAdoption()
{
    if (m_waitingFor.isEmpty())
        return;
    // Another hold may have registered for the same path since and replaced this entry; that one
    // must stay.
    if (adoptions().value(m_waitingFor) == this)
        adoptions().remove(m_waitingFor);
    m_waitingFor.clear();
}

void ExclusiveHold::release()
{
    cancelAdoption();
    m_lock.release();
}

} // namespace dao::detail
