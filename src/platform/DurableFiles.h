#pragma once
// The one set of routines that put files on the disk safely: new files that
// are never an existing file or a link, syncing a file and its folder, the
// one rename that puts a finished file in place, the access a replacement
// keeps, and private work folders that are worked in through a descriptor,
// so that nobody who may rename names in the folder beside them can swap a
// name between two steps. The engine, the settings and the lifecycle all use
// these; nothing else in the tree speaks to the host's file calls.

#include <QByteArray>
#include <QString>

namespace ov {

// --- Single files -------------------------------------------------------------

// Makes a new, empty file, read and written by its owner only (0600): never
// a file that is there already, never through a link at its name.
bool CreateNewPrivateFile(const QString& path);
// Flushes a file's data to the disk; a link at its name is refused.
bool SyncFile(const QString& path);
// Flushes a folder's entries (after a rename or a removal) to the disk.
bool SyncFolder(const QString& folder);
// Renames from over to in one step (an existing to is replaced), then syncs
// the folder of to.
bool RenameReplacing(const QString& from, const QString& to);

// Whether a file that is open (by this process or another) can be renamed
// over: not on Windows.
bool HostRenamesOverOpenFiles();

// Copies from into a new file at to, made as CreateNewPrivateFile makes one,
// and syncs it. On failure nothing is left at to.
bool CopyToNewFile(const QString& from, const QString& to);
// A second name for a file's data: a hard link where the file system has
// them (no copy at all), else CopyToNewFile.
bool LinkOrCopy(const QString& from, const QString& to);

// Gives `to` the group, the permission bits and the access control list of
// `from` (and its owner where this user may). When the group cannot be
// given, its permission bits are left off: the file never becomes readable
// by more users than `from` is.
bool CopyFileAccess(const QString& from, const QString& to);
// Read and write for the owner only (0600), never through a link.
bool MakePrivate(const QString& path);
// Makes an existing file of this user 0600 when it is wider (an earlier
// release made it 0644); true when it is private afterwards or missing.
bool NarrowToPrivate(const QString& path);

enum class PlaceResult { Placed, TargetIsLink, TargetNotAFile, Failed };
// Puts the finished file `work` in place of `target` in one rename, replacing
// a file there only now that the new one is whole; a link at target is
// refused (a rename never follows one either). Then syncs target's folder.
PlaceResult PutFileInPlace(const QString& work, const QString& target);

// Replaces the file at path with contents, whole or not at all: a new file
// beside it (exclusive, 0600) is written and synced, given the access of the
// file it replaces (or, with FileAccess::Private, left the owner's alone),
// renamed over it, and the folder is synced. A link, a folder or a FIFO at
// path is refused.
enum class FileAccess { KeepReplaced, Private };
bool ReplaceFileContents(const QString& path, const QByteArray& contents, FileAccess access = FileAccess::KeepReplaced);

// --- What a file is -------------------------------------------------------------

// A symbolic link, dangling or not.
bool IsSymbolicLink(const QString& path);
// A name that is there at all (a dangling link counts).
bool NameExists(const QString& path);
// This user's plain file (not a link, not a folder, not someone else's).
bool IsOwnPlainFile(const QString& path);
// Device and inode of what is at the name (a link itself, not its target);
// empty when nothing is. Tells whether a step replaced the file.
QString FileIdentity(const QString& path);

// What tells whether a file changed while nobody held it: its identity, size
// and last change, to the nanosecond where the host has them.
struct FileStamp {
    qint64 inode = 0, size = -1, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);

enum class NameKind { Missing, PlainFile, Folder, Link, Other };
// What is at a name, found without blocking: a FIFO or a device there is
// opened (if at all) without waiting for a writer and told apart by fstat.
NameKind KindOfName(const QString& path);

// This user could write the file or, for a folder, make files in it (the
// permissions an open finds, not those of the real user).
bool CanWrite(const QString& path);
// Another process has the file open for writing or holds a lock on it (where
// the system can tell). Opens the file for a moment: call it only while this
// process has no SQLite connection on the file (closing any descriptor of a
// file drops the process's locks on it).
bool FileOpenElsewhere(const QString& path);
// Some process holds the read lock that every connection to a database in
// WAL mode keeps on its shared-memory file (where the system can tell).
bool SharedMemoryInUse(const QString& shm);
// The login name of a file's owner, its number when the system knows no
// name; empty when the file is missing.
QString FileOwnerName(const QString& path);
// The user id of a file's owner (a link's own), -1 when missing or where the
// host has no such number.
qint64 FileOwnerId(const QString& path);
// The user id this process acts as, -1 where the host has no such number.
qint64 CurrentUserId();

// --- Work folders -----------------------------------------------------------------

// A folder for the work files of one run (a compaction, a repair, a backup,
// a re-key, a new database), made beside the file that the run replaces or
// creates, so that its result takes that place in one rename. Only this user
// may enter it (a new name made exclusively, mode 0700, checked on the
// descriptor). Its files are reached through that descriptor: filePath gives
// a name that still leads into this folder when someone renames it or puts
// something else at its name. It is emptied and removed when the object goes,
// never following a link and never leaving it. While it exists it is locked,
// which tells a folder left by a killed run (locked by nobody) from one in
// use.
class WorkFolder {
public:
    // kind names what the run is ("work", "rekey"): the folder is
    // ".NAME.ov<kind>-XXXXXX".
    explicit WorkFolder(const QString& besideFile, const QString& kind = QStringLiteral("work"));
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    // The name it was made under (for messages and logs).
    QString path() const { return m_path; }
    // A file inside, reached through the folder's descriptor where the host
    // can do so.
    QString filePath(const QString& name) const;
    // Why it could not be made ("No space left on device", ...).
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_through; // the folder as the descriptor reaches it
    QString m_error;
    int m_fd = -1;
    int m_parentFd = -1;
};

// Whether a name in a folder is that of a work folder of some run beside a
// file (of this release or an earlier one): ".NAME.ov<kind>-XXXXXX".
bool IsWorkFolderName(const QString& name);
// Removes the work folders that killed runs left in the folder of
// besideFile: this user's, locked by no run. Returns how many went.
int RemoveLeftoverWorkFolders(const QString& besideFile);

} // namespace ov
