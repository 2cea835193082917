/*
 * Opens, creates, compacts and repairs database files, and runs nested transactions across the
 * connections of one workspace. BeginTrans only raises the level; a connection joins when it is
 * about to write, through enlist, which sets one savepoint for each level it lacks. CommitTrans
 * and Rollback settle the current level's savepoint in the enlisted connections that reached it.
 * Connections are watched weakly in m_open but owned in m_enlisted, so a database the user closes
 * in mid-transaction lives until its changes are settled.
 */
#include "engine/Workspace.h"

#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/FileProbe.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/LockFile.h"
#include "engine/detail/Salvage.h"
#include "engine/detail/SchemaTypes.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

namespace {

// The password of a connect text such as ";pwd=secret" (case of the key
// ignored, other settings skipped). Read in place: no piece of the text is
// copied but the password, into its Secret.
detail::Secret passwordOf(QStringView connect)
{
    // For ";pwd=secret" the first part is empty and is skipped; the second runs from 1 to 11, has
    // its '=' at 3 and yields "secret". Without a pwd setting the result is an empty Secret.
    for (qsizetype start = 0; start <= connect.size();) {
        qsizetype end = connect.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = connect.size();
        const QStringView part = connect.mid(start, end - start);
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Only the key is trimmed. The first '=' splits the part, so the password may hold spaces
        // and further '=' signs, but it ends at the next semicolon.
        if (eq > 0 && part.left(eq).trimmed().compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0)
            return detail::Secret(part.mid(eq + 1));
        start = end + 1;
    }
    return {};
}

QString savepoint(int level)
{
    return QStringLiteral("ovsys_trans_%1").arg(level);
}

} // namespace

Workspace* Workspaces(int index)
{
    // Never destroyed: connections may end after static destruction begins.
    static Workspace* ws = new Workspace;
    if (index != 0) {
        detail::raiseJet(errItemNotFound);
        return nullptr;
    }
    return ws;
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& path, const QString& locale, int)
{
    auto conn = detail::Connection::create(path, locale);
    if (!conn)
        return nullptr;
    registerConnection(conn);
    return std::make_shared<Database>(conn);
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& path, bool exclusive, bool readOnly,
                                                  const QString& connect)
{
    auto conn = detail::Connection::open(path, exclusive, readOnly, passwordOf(connect));
    if (!conn)
        return nullptr;
    registerConnection(conn);
    return std::make_shared<Database>(conn);
}

void Workspace::registerConnection(const std::shared_ptr<detail::Connection>& conn)
{
    // Entries of connections that have ended are dropped here, so the list does not grow with
    // every database opened and closed.
    std::erase_if(m_open, [](const std::weak_ptr<detail::Connection>& w) { return w.expired(); });
    m_open.push_back(conn);
}

void Workspace::forgetConnection(detail::Connection* conn)
{
    std::erase_if(m_open, [conn](const std::weak_ptr<detail::Connection>& w) {
        auto c = w.lock();
        return !c || c.get() == conn;
    });
}

bool Workspace::enlist(const std::shared_ptr<detail::Connection>& conn)
{
    if (m_level == 0 || conn->txLevel >= m_level)
        return true;
    // With the workspace at level 3 and the connection at 1, this sets ovsys_trans_2 and
    // ovsys_trans_3, so each level can be undone separately. txLevel rises only once its savepoint
    // exists.
    while (conn->txLevel < m_level) {
        if (!conn->exec(QStringLiteral("SAVEPOINT ") + savepoint(conn->txLevel + 1)))
            return false;
        ++conn->txLevel;
    }
    if (std::find(m_enlisted.begin(), m_enlisted.end(), conn) == m_enlisted.end())
        m_enlisted.push_back(conn);
    return true;
}

bool Workspace::BeginTrans()
{
    ++m_level;
    return true;
}

bool Workspace::CommitTrans()
{
    if (m_level == 0) {
        detail::raiseJet(3034);
        return false;
    }
    bool ok = true;
    for (const auto& conn : m_enlisted) {
        // A connection that has not written since this level began has no savepoint for it.
        if (conn->txLevel < m_level || !conn->isOpen())
            continue;
        conn->drainCursors();
        // Releasing an inner savepoint merges its changes into the parent level; releasing
        // ovsys_trans_1, which began the transaction, commits it.
        if (conn->exec(QStringLiteral("RELEASE ") + savepoint(m_level)))
            conn->txLevel = m_level - 1;
        else
            ok = false;
    }
    // The level stays as it was, so the caller can try again or roll back. A second try skips the
    // connections already released, as their txLevel is now below m_level.
    if (!ok)
        return false;
    --m_level;
    releaseFinished();
    return true;
}

// Lets go of the connections no pending transaction holds any more, and
// closes those the user closed while the transaction ran.
void Workspace::releaseFinished()
{
    // Holds the connections past their removal from m_enlisted, so that closing starts only when
    // the list is settled.
    std::vector<std::shared_ptr<detail::Connection>> done;
    std::erase_if(m_enlisted, [&](const std::shared_ptr<detail::Connection>& c) {
        if (c->txLevel > 0 && c->isOpen())
            return false;
        done.push_back(c);
        return true;
    });
    for (const auto& c : done)
        if (c->closedByUser())
            c->closeNow();
}

bool Workspace::Rollback()
{
    if (m_level == 0) {
        detail::raiseJet(3034);
        return false;
    }
    bool ok = true;
    for (const auto& conn : m_enlisted) {
        if (conn->txLevel < m_level || !conn->isOpen())
            continue;
        conn->drainCursors();
        const QString sp = savepoint(m_level);
        // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack; the RELEASE
        // takes it off, and at level 1 that ends the transaction.
        if (!conn->exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(sp)))
            ok = false;
        conn->txLevel = m_level - 1;
        // The rollback may have undone changes to tables, so the catalog is read again; the new
        // generation also makes the table lists rebuild.
        conn->invalidate();
    }
    --m_level;
    releaseFinished();
    return ok;
}

void Workspace::Close()
{
    // Rollback lowers the level even when a connection reports an error, so this loop ends.
    while (m_level > 0)
        Rollback();
    for (auto& w : m_open)
        if (auto c = w.lock())
            c->closeNow();
    m_open.clear();
    m_enlisted.clear();
    detail::forgetDerivedKeys();
}

bool Workspace::CompactDatabase(const QString& src, const QString& dst, const QString& locale, int,
                                const QString& connect)
{
    if (QFileInfo::exists(dst)) {
        detail::raiseJet(errDatabaseExists);
        return false;
    }
    // Opened exclusively, and not registered in m_open: the connection lives only for this call.
    auto conn = detail::Connection::open(src, true, false, passwordOf(connect));
    if (!conn)
        return false;
    conn->drainCursors();
    // The copy is written fresh, page by page, so it carries no free space.
    // With the file's own password it takes the file's raw key and salt (no
    // key derivation); a ";pwd=" in the locale gives it a password of its own.
    const bool ownPassword = locale.contains(QLatin1String("pwd="), Qt::CaseInsensitive);
    const detail::Secret copyPassword = ownPassword ? passwordOf(locale) : detail::Secret();
    const std::shared_ptr<const detail::Secret> copyRaw =
        ownPassword && detail::rawKeysConfirmed() ? detail::derivedKeyForNewFile(copyPassword) : nullptr;
    // copyKey only refers to the chosen Secret, so copyPassword, copyRaw and conn must stay in
    // scope until exportTo returns. The raw key is used only where raw keys are known to open
    // files; otherwise the password itself is.
    const detail::Secret& copyKey = !ownPassword ? conn->fileKey() : copyRaw ? *copyRaw : copyPassword;
    // A failed copy is removed by exportTo; a file that took the name
    // meanwhile is not ours to remove.
    const bool ok = detail::exportTo(conn->db(), QFileInfo(dst).absoluteFilePath(), copyKey);
    conn->closeNow();
    return ok;
}

bool Workspace::RepairDatabase(const QString& path, const QString& connect)
{
    auto conn = detail::Connection::open(path, true, false, passwordOf(connect));
    if (!conn)
        return false;
    {
        // The check gives a single row "ok" for a sound file. Any other first row, or a failure to
        // run it, counts as damage. The block ends the statement before the connection is closed
        // below.
        detail::Stmt check(conn->db(), QStringLiteral("PRAGMA integrity_check"));
        if (check.ok() && check.step() == SQLITE_ROW && check.column(0).toString() == QLatin1String("ok"))
            return true;
    }
    // Damaged: what can still be read goes into a new file that replaces it.
    const QString abs = conn->path();
    // Beside the original, so that replaceFile can put it in place with a rename.
    const QString tmp = abs + QStringLiteral(".ovrepair");
    // An interrupted repair may have left one behind.
    QFile::remove(tmp);
    QString key = conn->fileKey().text();
    conn->drainCursors();
    conn->clearStatementCache();
    const bool salvaged = detail::salvageTo(conn->db(), tmp, key);
    // Wiped before the result is looked at, so both outcomes clear this copy of the key.
    detail::wipe(key);
    if (!salvaged) {
        QFile::remove(tmp);
        conn->closeNow();
        detail::raiseJet(errCannotOpenDatabase, path);
        return false;
    }
    // replaceFile expects our connection to be closed: it removes the log files beside the
    // database and refuses while their shared memory is in use.
    conn->closeNow();
    if (!detail::replaceFile(tmp, abs)) {
        QFile::remove(tmp);
        detail::raiseJet(errCannotOpenDatabase, path);
        return false;
    }
    return true;
}

bool DatabaseInUse(const QString& path)
{
    detail::LockFile probe;
    // Asks for the exclusive lock, which any other holder, shared or exclusive, prevents. Any
    // error code counts as in use.
    return probe.acquire(path, true) != 0;
}

void WipeSecret(QString& text)
{
    detail::wipe(text);
}

void PrepareFileKey(const QString& path, const QString& password)
{
    // The derived key is not used here; the call is made so that the key cache has it when
    // openKeyed asks.
    if (password.isEmpty() || detail::probeFile(path) != detail::FileKind::MaybeEncrypted)
        return;
    (void)detail::derivedKey(path, detail::Secret(password));
}

bool CompactDatabase(const QString& src, const QString& dst, const QString& locale, int options, const QString& connect)
{
    return Workspaces(0)->CompactDatabase(src, dst, locale, options, connect);
}

bool RepairDatabase(const QString& path, const QString& connect)
{
    return Workspaces(0)->RepairDatabase(path, connect);
}

} // namespace dao
