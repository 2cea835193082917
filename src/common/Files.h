#pragma once
// Small file routines shared by the whole program, and the safe handling of
// work files: a private folder per run, new files that are never an existing
// file or a link, syncing, and the one rename that puts a finished file in
// place.

#include <QString>

namespace ov {

// The full path of a new, empty file in the temporary folder whose name
// begins with "~ov"; never the same twice. Empty when none could be made.
QString TempFileName();
// The path is not empty and the file can be opened for reading.
bool FileExists(const QString& path);
// The part behind the last "/" or "\" (the whole text when there is none).
QString FileNamePart(const QString& path);
// directory + base + n + extension for the smallest n from 1 on that names
// no existing file (nor a link, dangling or not). A "/" is put between when
// the directory lacks one.
QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension);
// Deletes the file when FileExists.
void DeleteFileIfExists(const QString& path);

// The size in bytes of a database file with what its write-ahead log still
// holds: the size it has once the log is written back (the page count of the
// log's last valid commit), else the file's own size.
qint64 DatabaseFileSize(const QString& path);

// --- Work files ---------------------------------------------------------------

// A folder for the work files of one run (a compaction, a repair, a backup,
// a new database), made beside the file that the run replaces or creates, so
// that its result takes that place in one rename. Only this user may enter it
// (mode 0700, a new name made exclusively); it is removed with everything in
// it when the object goes. While it exists it is locked, which tells a folder
// left by a killed run (locked by nobody) from one in use.
class WorkFolder {
public:
    explicit WorkFolder(const QString& besideFile);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const;
    // Why it could not be made ("No space left on device", ...).
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// Removes the work folders that killed runs left in the folder of
// besideFile: this user's, locked by no run. Returns how many went.
int RemoveLeftoverWorkFolders(const QString& besideFile);

// Flushes a file's data, or a folder's entries (after a rename), to the disk.
bool SyncFile(const QString& path);
bool SyncFolder(const QString& folder);

// Copies from into a new file at to, made exclusively with mode 0600 (never an
// existing file, never through a link), and syncs it. On failure nothing is
// left at to.
bool CopyToNewFile(const QString& from, const QString& to);

// Gives `to` the group, the permission bits and the access control list of
// `from` (and its owner where this user may). When the group cannot be
// given, its permission bits are left off: the file never becomes readable
// by more users than `from` is.
bool CopyFileAccess(const QString& from, const QString& to);
// Read and write for the owner only (0600).
bool MakePrivate(const QString& path);

enum class PlaceResult { Placed, TargetIsLink, TargetNotAFile, Failed };
// Puts the finished file `work` in place of `target` in one rename, replacing
// a file there only now that the new one is whole; a link at target is
// refused (a rename never follows one either). Then syncs target's folder.
PlaceResult PutFileInPlace(const QString& work, const QString& target);

// A symbolic link, dangling or not.
bool IsSymbolicLink(const QString& path);
// This user could write the file or, for a folder, make files in it (the
// permissions an open finds, not those of the real user).
bool CanWrite(const QString& path);
// Another process has the file open for writing or holds a lock on it (where
// the system can tell). Opens the file for a moment: call it only while this
// process has no SQLite connection on the file (closing any descriptor of a
// file drops the process's locks on it).
bool FileOpenElsewhere(const QString& path);
// The login name of a file's owner, its number when the system knows no
// name; empty when the file is missing.
QString FileOwnerName(const QString& path);

} // namespace ov
