/*
 * Presents one cursor over a row cache. The RecordsetCore behind it holds what belongs to this
 * cursor, such as position, edit mode, fields and the result of the last find, while its cache
 * holds the rows and the statement they came from and is shared with clones. Many methods only
 * forward; those with code of their own turn row numbers into positions or bookmarks, or replace
 * the cache.
 */
#include "engine/Recordset.h"

#include "engine/Constants.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/RecordsetCore.h"

namespace dao {

using detail::RecordsetCore;

Recordset::Recordset(std::shared_ptr<RecordsetCore> core) : m_core(std::move(core)) { }
Recordset::~Recordset() = default;

int Recordset::Type() const
{
    return m_core->cache->type;
}
bool Recordset::Updatable() const
{
    return m_core->cache->updatable;
}
QString Recordset::Name() const
{
    return m_core->cache->source;
}
bool Recordset::BOF() const
{
    return m_core->bof;
}
bool Recordset::EOF_() const
{
    return m_core->eof;
}
// Closing this set ends only this cursor; a closed cache ends its clones too.
bool Recordset::isOpen() const
{
    return !m_core->closedByUser && !m_core->cache->closed();
}
int Recordset::RecordCount() const
{
    return m_core->recordCount();
}
int Recordset::AbsolutePosition() const
{
    return m_core->absolutePosition();
}

bool Recordset::setAbsolutePosition(int position)
{
    if (!m_core->valid())
        return false;
    // Deleted rows stay in the cache but are not counted: with row 1 of four deleted, position 1
    // leads to row 2. Rows are read as the loop needs them, and a position that is negative or
    // past the last row ends in the error below after all rows are read.
    int seen = 0;
    for (int i = 0; m_core->cache->ensure(i); ++i) {
        if (m_core->cache->rows[size_t(i)].deleted)
            continue;
        if (seen++ == position)
            return m_core->gotoRow(i);
    }
    detail::raiseJet(errNoCurrentRecord);
    return false;
}

bool Recordset::MoveFirst()
{
    return m_core->moveFirst();
}
bool Recordset::MoveLast()
{
    return m_core->moveLast();
}
bool Recordset::MoveNext()
{
    return m_core->moveNext();
}
bool Recordset::MovePrevious()
{
    return m_core->movePrevious();
}
bool Recordset::Move(int rows)
{
    return m_core->move(rows);
}

QByteArray Recordset::Bookmark() const
{
    if (!m_core->valid())
        return {};
    // A row being added has no cached position yet to make a bookmark of.
    if (m_core->editMode == dbEditAdd || m_core->bof || m_core->eof) {
        detail::raiseJet(errNoCurrentRecord);
        return {};
    }
    return RecordsetCore::bookmarkOf(m_core->pos);
}

bool Recordset::setBookmark(const QByteArray& bookmark)
{
    const int row = RecordsetCore::rowOf(bookmark);
    if (row < 0) {
        detail::raiseJet(3159, QStringLiteral("Not a valid bookmark."));
        return false;
    }
    return m_core->gotoRow(row);
}

QByteArray Recordset::LastModified() const
{
    if (m_core->lastModified < 0) {
        detail::raiseJet(errNoCurrentRecord);
        return {};
    }
    return RecordsetCore::bookmarkOf(m_core->lastModified);
}

std::unique_ptr<Recordset> Recordset::Clone() const
{
    if (!m_core->valid())
        return nullptr;
    auto core = std::make_shared<RecordsetCore>(m_core->cache);
    core->setupFields();
    core->firstPosition();
    return std::make_unique<Recordset>(core);
}

bool Recordset::FindFirst(const QString& criteria)
{
    return m_core->find(criteria, 0, 1);
}
bool Recordset::FindLast(const QString& criteria)
{
    return m_core->find(criteria, std::numeric_limits<int>::max(), -1);
}

bool Recordset::FindNext(const QString& criteria)
{
    // The search starts after the current row, so that a match there is not found again: from row
    // 4 it starts at 5. At BOF it starts at row 0.
    return m_core->find(criteria, m_core->bof ? 0 : m_core->pos + 1, 1);
}

bool Recordset::FindPrevious(const QString& criteria)
{
    return m_core->find(criteria, m_core->eof ? std::numeric_limits<int>::max() : m_core->pos - 1, -1);
}

bool Recordset::NoMatch() const
{
    return m_core->noMatch;
}
bool Recordset::AddNew()
{
    return m_core->addNew();
}
bool Recordset::Edit()
{
    return m_core->edit();
}
bool Recordset::Update()
{
    return m_core->update();
}
bool Recordset::CancelUpdate()
{
    return m_core->cancelUpdate();
}
bool Recordset::Delete()
{
    return m_core->deleteCurrent();
}
int Recordset::EditMode() const
{
    return m_core->editMode;
}
bool Recordset::LockEdits() const
{
    return m_core->lockEdits;
}
void Recordset::setLockEdits(bool lock)
{
    m_core->lockEdits = lock;
}
FieldCollection& Recordset::Fields()
{
    return m_core->fields;
}

bool Recordset::Requery()
{
    if (!m_core->valid())
        return false;
    const auto& c = *m_core->cache;
    // c refers into the old cache, so it must not be used once the cache is replaced below.
    // Opening first also means that a failure leaves the current rows and position as they were.
    auto fresh =
        RecordsetCore::open(c.conn, c.source, c.type, c.options, c.parameterValues, c.parameterNames, c.sourceIsSql);
    if (!fresh)
        return false;
    // Field references stay valid: the same cursor reads the new rows.
    const bool sameShape = fresh->cache->columns.size() == m_core->cache->columns.size();
    // Only this cursor moves to the new rows; clones keep the old cache.
    m_core->cache = fresh->cache;
    m_core->cancelUpdate();
    m_core->noMatch = true;
    m_core->lastModified = -1;
    if (!sameShape)
        m_core->setupFields();
    m_core->firstPosition();
    return true;
}

bool Recordset::Close()
{
    // A pending edit is dropped, not written.
    m_core->cancelUpdate();
    m_core->closedByUser = true;
    return true;
}

} // namespace dao
