// Small file routines.

#include "common/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace ov {

// The file stays on disk, closed and empty, to hold its name; removing it is up to the caller.
QString TempFileName()
{
    // QTemporaryFile creates the file exclusively, so two calls (or two
    // programs) never get the same name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~ovXXXXXX"));
    // Otherwise the destructor would delete the file on return and the name would be free again.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    return name;
}

// Tests by opening, so a file that exists but may not be read counts as missing, and
// DeleteFileIfExists leaves it alone.
bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

QString FileNamePart(const QString& path)
{
    // Each search gives -1 when its separator is absent, so the larger result is the last
    // separator of either kind, or -1 when there is none.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension)
{
    QString prefix = directory;
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString candidate = prefix + base + QString::number(n) + extension;
        // exists() follows links and reports false for a dangling one, so links need their own
        // test. The file is not created here: the name is free only at the moment of the check.
        if (!QFileInfo::exists(candidate) && !IsSymbolicLink(candidate))
            return candidate;
    }
}

void DeleteFileIfExists(const QString& path)
{
    if (FileExists(path))
        QFile::remove(path);
}

namespace {

// Reads four bytes one by one, so neither alignment nor the machine's own byte order matters. The
// bytes 00 00 10 00 give 4096 in big-endian order and 1048576 in little-endian order.
quint32 word(const uchar* p, bool bigEndian)
{
    return bigEndian ? (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3])
                     : (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}

quint32 bigEndianWord(const uchar* p) { return word(p, true); }

// The running checksum of the write-ahead log over n bytes (n a multiple of 8).
void checksum(const uchar* p, qsizetype n, bool bigEndian, quint32& s1, quint32& s2)
{
    // s1 and s2 carry over from call to call and wrap at 32 bits, as the checksum requires. From
    // 0, 0 the words 1, 2 give s1 = 1 and s2 = 3; the words 3, 4 then give 7 and 14.
    for (qsizetype i = 0; i + 8 <= n; i += 8) {
        s1 += word(p + i, bigEndian) + s2;
        s2 += word(p + i + 4, bigEndian) + s1;
    }
}

// The size of the database once its write-ahead log is written back: the
// page count that the log's last valid commit records, times the page size.
// -1 when there is no log or no valid commit in it.
qint64 committedSizeInLog(const QString& walPath)
{
    QFile wal(walPath);
    if (!wal.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = wal.read(32);
    if (header.size() < 32)
        return -1;
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    const quint32 magic = bigEndianWord(h);
    // The lowest bit is masked out because it only tells the byte order of the checksum words. The
    // header and frame fields themselves are big-endian in both cases.
    if ((magic & 0xfffffffe) != 0x377f0682)
        return -1;
    const bool bigEndian = (magic & 1) != 0;
    const quint32 pageSize = bigEndianWord(h + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0. The limits also
    // bound the size of each frame read below.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return -1;
    quint32 s1 = 0, s2 = 0;
    // The header's sums cover its first 24 bytes and stand in the 8 bytes behind them. They are
    // not reset afterwards: the first frame continues from them.
    checksum(h, 24, bigEndian, s1, s2);
    if (s1 != bigEndianWord(h + 24) || s2 != bigEndianWord(h + 28))
        return -1;
    const quint32 salt1 = bigEndianWord(h + 16), salt2 = bigEndianWord(h + 20);
    qint64 pages = -1;
    for (;;) {
        const QByteArray frame = wal.read(24 + qint64(pageSize));
        // The end of the log, or a last frame written only in part.
        if (frame.size() < 24 + qsizetype(pageSize))
            break;
        const auto* f = reinterpret_cast<const uchar*>(frame.constData());
        // Frames with other salts are left from an earlier use of the log file, so the current log
        // ends here.
        if (bigEndianWord(f + 8) != salt1 || bigEndianWord(f + 12) != salt2)
            break;
        // Covers the first 8 bytes of the frame header and the page, but not the salts or the
        // stored sums. As the sums run on from frame to frame, nothing behind a bad frame can be
        // checked, hence the break.
        checksum(f, 8, bigEndian, s1, s2);
        checksum(f + 24, pageSize, bigEndian, s1, s2);
        if (s1 != bigEndianWord(f + 16) || s2 != bigEndianWord(f + 20))
            break;
        // Only a frame that ends a commit has a page count other than 0. With counts 10, 0, 12, 0
        // the result is 12, as the last frame belongs to no finished commit; at 4096 bytes a page
        // that makes 49152 bytes.
        if (const quint32 commitPages = bigEndianWord(f + 4))
            pages = commitPages;
    }
    return pages < 0 ? -1 : pages * pageSize;
}

} // namespace

qint64 DatabaseFileSize(const QString& path)
{
    // SQLite names the log after the database with "-wal" appended to the whole file name,
    // extension included.
    const qint64 inLog = committedSizeInLog(path + QStringLiteral("-wal"));
    return inLog >= 0 ? inLog : QFileInfo(path).size();
}

// --- Work files ---------------------------------------------------------------

namespace {

// The constructor and RemoveLeftoverWorkFolders must agree on this text, or leftover folders would
// not be found.
const QString kWorkSuffix = QStringLiteral(".ovwork-");

} // namespace

QString WorkFolder::filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

bool IsSymbolicLink(const QString& path) { return QFileInfo(path).isSymLink(); }

#ifdef _WIN32

WorkFolder::WorkFolder(const QString& besideFile)
{
    const QFileInfo fi(besideFile);
    for (int n = 0; n < 100 && m_path.isEmpty(); ++n) {
        const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + kWorkSuffix
            + QString::number(GetCurrentProcessId()) + QLatin1Char('-') + QString::number(n);
        // mkdir fails for a name already taken as well as for a folder that cannot be written, so
        // the next number is tried and the error is set only after 100 failures. A first try looks
        // like ".data.ovd.ovwork-1234-0".
        if (QDir().mkdir(candidate))
            m_path = candidate;
    }
    if (m_path.isEmpty())
        m_error = QStringLiteral("The folder cannot be written.");
}

WorkFolder::~WorkFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

// The constructor above takes no lock that would tell a leftover folder from one in use, so
// nothing is removed here.
int RemoveLeftoverWorkFolders(const QString&) { return 0; }

bool SyncFile(const QString& path)
{
    // FlushFileBuffers needs a handle with write access, even though nothing is written. The share
    // flags let the open succeed beside other readers and writers that share the file too.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

// Does nothing and reports success; PutFileInPlace asks for a write-through move instead.
bool SyncFolder(const QString&) { return true; }

bool CopyToNewFile(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to) || !QFile::copy(from, to))
        return false;
    return SyncFile(to);
}

bool CopyFileAccess(const QString& from, const QString& to)
{
    return QFile::setPermissions(to, QFileInfo(from).permissions());
}

bool MakePrivate(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

PlaceResult PutFileInPlace(const QString& work, const QString& target)
{
    const QFileInfo fi(target);
    // Comes first because exists() and isFile() look at what a link points to, not at the link.
    if (fi.isSymLink())
        return PlaceResult::TargetIsLink;
    if (fi.exists() && !fi.isFile())
        return PlaceResult::TargetNotAFile;
    // Copying is not allowed as a substitute, so work must lie on the same volume as target or the
    // move fails.
    const bool moved = MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(work).utf16()),
                                   reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(target).utf16()),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    return moved ? PlaceResult::Placed : PlaceResult::Failed;
}

bool CanWrite(const QString& path) { return QFileInfo(path).isWritable(); }

// False here means only that nothing is known, not that the file is unused.
bool FileOpenElsewhere(const QString&) { return false; }

QString FileOwnerName(const QString& path) { return QFileInfo(path).owner(); }

#else

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

WorkFolder::WorkFolder(const QString& besideFile)
{
    const QFileInfo fi(besideFile);
    QString name = QStringLiteral(".") + fi.fileName() + kWorkSuffix + QStringLiteral("XXXXXX");
    // The limit is in encoded bytes, not characters. The dot, the suffix and the six X add 15
    // bytes, so a file name of more than 240 bytes takes the short form, which
    // RemoveLeftoverWorkFolders still matches.
    if (native(name).size() > 255)
        name = kWorkSuffix + QStringLiteral("XXXXXX");
    // mkdtemp writes the final name over the six X in this buffer, which is why m_path is taken
    // from it afterwards.
    QByteArray pattern = native(fi.absolutePath() + QLatin1Char('/') + name);
    // mkdtemp makes a new name exclusively, mode 0700.
    if (!::mkdtemp(pattern.data())) {
        // m_path stays empty, which is what isValid() reports as failure.
        m_error = errorText(errno);
        return;
    }
    ::chmod(pattern.constData(), 0700);
    m_fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The lock belongs to the open descriptor, so the system drops it when the process ends in any
    // way, a kill included. m_fd must therefore stay open as long as the folder is in use.
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_path = QFile::decodeName(pattern);
}

WorkFolder::~WorkFolder()
{
    // Removed while the lock is still held, so that RemoveLeftoverWorkFolders in another process
    // does not start on the same folder.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_fd >= 0)
        ::close(m_fd);
}

int RemoveLeftoverWorkFolders(const QString& besideFile)
{
    const QDir folder = QFileInfo(besideFile).absoluteDir();
    // The six "?" stand for the characters mkdtemp filled in, and Hidden is needed because the
    // names begin with a dot.
    const QStringList names = folder.entryList({QStringLiteral("*") + kWorkSuffix + QStringLiteral("??????")},
                                               QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        struct stat st {};
        // lstat looks at the entry itself, so a link to a folder is passed over, as is a folder of
        // another user.
        if (::lstat(native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Fails if the name has become a link since the lstat. The descriptor also holds the lock
        // during the removal.
        const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked by nobody: the run that made it has ended without removing it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool SyncFile(const QString& path)
{
    // fsync needs no write access, so a file that may only be read can be synced as well.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool CopyToNewFile(const QString& from, const QString& to)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return false;
    // O_EXCL makes the open fail when anything has this name, a dangling link included. It also
    // means that the file unlinked on failure below is the one made here.
    const int out = ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file and a negative count an error; only the former leaves ok true.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take less than it was given: if it takes 40000 of 65536 bytes, the next round
        // writes the other 25536.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(out) == 0;
    // close stands on the left so that it runs even when ok is already false. Its result counts
    // because some file systems report a failed write only then.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(native(to).constData());
    return ok;
}

bool CopyFileAccess(const QString& from, const QString& to)
{
    struct stat src {};
    const QByteArray dst = native(to);
    if (::stat(native(from).constData(), &src) != 0)
        return false;
    // Private first: whatever fails below leaves the file narrower, never wider.
    if (::chmod(dst.constData(), 0600) != 0)
        return false;
    // Keeps the nine permission bits only; set-user-ID, set-group-ID and sticky are not passed on.
    mode_t mode = src.st_mode & 0777;
    // Tries owner and group, then the group alone (an owner of -1 means unchanged). If both fail,
    // the file keeps a group that the source's bits were not meant for, so 0664 becomes 0604.
    if (::chown(dst.constData(), src.st_uid, src.st_gid) != 0 && ::chown(dst.constData(), uid_t(-1), src.st_gid) != 0)
        mode &= ~mode_t(0070);
    bool ok = ::chmod(dst.constData(), mode) == 0;
    static const char* const kAccessAcl = "system.posix_acl_access";
    char acl[4096];
    const ssize_t size = ::getxattr(native(from).constData(), kAccessAcl, acl, sizeof acl);
    // With an access control list the group bits of the mode act as its mask, so setting the list
    // would bring back group bits dropped above; it is copied only when they were kept. Without a
    // list to copy, one that dst already has is removed, and ENODATA or ENOTSUP just means it had
    // none.
    if (size > 0) {
        if ((mode & 0070) == (src.st_mode & 0070))
            ok = ::setxattr(dst.constData(), kAccessAcl, acl, size_t(size), 0) == 0 && ok;
    } else if (::removexattr(dst.constData(), kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
        ok = false;
    }
    return ok;
}

bool MakePrivate(const QString& path) { return ::chmod(native(path).constData(), 0600) == 0; }

PlaceResult PutFileInPlace(const QString& work, const QString& target)
{
    const QByteArray dst = native(target);
    struct stat st {};
    // When lstat fails, as it does for a target that does not exist yet, the rename is tried
    // directly.
    if (::lstat(dst.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            return PlaceResult::TargetIsLink;
        if (!S_ISREG(st.st_mode))
            return PlaceResult::TargetNotAFile;
    }
    // rename replaces the target in one step, but only within one file system, so work has to lie
    // on the same one, as it does in a WorkFolder made beside target.
    if (::rename(native(work).constData(), dst.constData()) != 0)
        return PlaceResult::Failed;
    // The file is already in place, so the outcome of the sync does not change the result.
    SyncFolder(QFileInfo(target).absolutePath());
    return PlaceResult::Placed;
}

bool CanWrite(const QString& path)
{
    const bool folder = QFileInfo(path).isDir();
    // Making a file in a folder takes search permission as well as write permission. AT_EACCESS
    // checks with the effective user, as an open does, where the default would use the real one.
    return ::faccessat(AT_FDCWD, native(path).constData(), folder ? W_OK | X_OK : W_OK, AT_EACCESS) == 0;
}

bool FileOpenElsewhere(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool open = false;
#ifdef F_SETLEASE
    // A write lease is granted only while no other descriptor has the file
    // open for writing; it is given back at once.
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN)
        open = true;
#endif
    // SQLite's locks live in the bytes from 2^30 on.
    struct flock probe {};
    // A write lock conflicts with shared locks too, so the probe also finds a process that is only
    // reading. F_GETLK sets no lock; it puts F_UNLCK in l_type when nothing is in the way, and it
    // does not report this process's own locks.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // 0x40000000 is 2^30, and the 512 bytes from there span SQLite's pending byte, its reserved
    // byte and the 510 bytes of its shared range.
    probe.l_start = 0x40000000;
    probe.l_len = 512;
    if (!open && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        open = true;
    ::close(fd);
    return open;
}

QString FileOwnerName(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return QString();
    // getpwuid returns storage that a later call may overwrite, so the name is copied at once.
    if (const passwd* pw = ::getpwuid(st.st_uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

#endif

} // namespace ov
