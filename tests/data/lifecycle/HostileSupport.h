#pragma once
// Helpers for the tests that play another local user: a second process, an
// observer that reacts to every name made or removed in a folder (as someone
// watching a shared folder would), permission checks that bind even root,
// and commands run under another user id.

#include "support/ChildProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lifecycletest {

// The user the tests plant files as (an id without a login of its own).
inline constexpr int kOtherUid = 65534;
inline constexpr int kOtherGid = 65534;

bool runningAsRoot();

// While it lives, file permissions bind this thread even when it runs as
// root (the capabilities that override them are set aside).
class PermissionChecksOn {
public:
    PermissionChecksOn();
    ~PermissionChecksOn();
    PermissionChecksOn(const PermissionChecksOn&) = delete;
    PermissionChecksOn& operator=(const PermissionChecksOn&) = delete;

private:
    bool m_dropped = false;
    unsigned m_saved[2] = {0, 0};
};

// A process of the test: the lifecycle child, or a command as another user.
using Child = ovtest::ChildProcess;

// The lifecycle child (see LifecycleChild.cpp).
QString childProgram();
// setpriv running a command as kOtherUid.
Child* runAsOtherUser(const QStringList& command);

// Calls back for every name made, removed or renamed in the folders watched
// (from a thread of its own, at once, as a watching user would). With
// intoNewFolders, folders made in a watched folder are watched too.
class FolderWatcher {
public:
    using Handler = std::function<void(const QString& folder, const QString& name, unsigned mask)>;
    FolderWatcher(const QStringList& folders, Handler handler, bool intoNewFolders = false);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

private:
    void loop();
    void watch(const QString& folder);

    Handler m_handler;
    bool m_deep;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};
    std::mutex m_mutex;
    std::vector<std::pair<int, QString>> m_watches;
    std::thread m_thread;
};

// inotify masks the handlers see.
unsigned maskMade(); // a name appeared (made or moved in)
unsigned maskGone(); // a name went (removed or moved away)
unsigned maskWritten(); // a file was written to or closed after writing
unsigned maskFolder(); // the name is a folder

QByteArray fileBytes(const QString& path);
// `cmp` of the two files: true when they are the same byte for byte.
bool sameBytes(const QString& a, const QString& b);
// Every name in a folder (hidden ones too), sorted.
QStringList folderEntries(const QString& folder);
// Overwrites bytes near the end of a file, where its last pages are.
void damageTail(const QString& path, int bytes = 2000);

} // namespace lifecycletest
