#pragma once
// The host's advisory lock on a small lock file (flock on POSIX, LockFileEx
// on Windows), taken without waiting. The engine builds the exclusive open
// of a database on it.

#include <QByteArray>
#include <QString>

namespace ov {

class HostLockFile {
public:
    HostLockFile() = default;
    ~HostLockFile() { close(); }
    HostLockFile(const HostLockFile&) = delete;
    HostLockFile& operator=(const HostLockFile&) = delete;
    // Takes over the other's open file (the other is left closed).
    void takeFrom(HostLockFile& other);

    enum class Opened { Existing, Made, Vanished, Impossible };
    // Opens the lock file at path, never through a link and only when it is a
    // plain file (a FIFO or a device is refused without waiting); makes it,
    // starting with signature, when there is none. Vanished: another made it
    // between the look and the make.
    Opened open(const QString& path, const QByteArray& signature);
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // Locks shared or exclusively, without waiting.
    bool tryLock(bool exclusive);
    // The file at the path is still the one open here.
    bool stillAtItsName() const;
    bool hasSignature(const QByteArray& signature) const;
    // Unlocks and closes; with remove, the last user (the one that can take
    // the lock exclusively) removes the file, and only the file open here.
    void closeRemovingIfLast(bool remove);
    void close();

private:
    int m_fd = -1; // POSIX descriptor; on Windows 1 while m_handle is open
    void* m_handle = nullptr; // Windows file handle
    QString m_path;
};

// Someone holds the lock file at path exclusively.
bool LockHeldExclusively(const QString& path);

// A lock file as someone about to lock it finds it.
struct LockFileLook {
    bool exists = false;
    bool usable = false; // can be locked: an openable file, or none yet and a folder to make it in
    bool ours = false; // starts with the signature
    bool heldExclusively = false;
    qint64 ownerId = -1; // user id of its owner, -1 when there is none
    QString ownerName; // the owner's login name, else the number
};
LockFileLook LookAtLockFile(const QString& path, const QByteArray& signature);

} // namespace ov
