#pragma once
// A record set: dynaset (2, updatable, optimistic locking) or snapshot (4).
//
// Rows are read from the statement on demand as the set moves, into a row
// cache that clones share; RecordCount counts the rows read so far (MoveLast
// reads them all). Bookmarks address cached rows and are valid in every clone
// of the set. Before the connection writes, unread rows are read into the
// cache so that a set keeps one consistent view.
//
// Optimistic locking: Update writes a row only where its columns still hold
// the values read; when another writer changed it in between, Update fails
// with 3197 and the set stays in its edit mode with the caller's changes.
// The row's current values then become the ones compared, so calling Update
// again writes the changes over the other writer's (what a "try again"
// answer means); CancelUpdate and Edit start afresh from the stored row.
// A row deleted by another writer fails with 3167. LockEdits true
// (pessimistic) is treated the same way.
//
// Rows already read stay as read after a Rollback or another writer's
// change; Requery reads them again.
//
// A clone starts on the first row; AddNew leaves the position where it was
// and LastModified gives the added row's bookmark.
//
// A dynaset over a join writes the changed columns of each base table whose
// row it can identify; a column of an expression or an aggregate is read-only.
//
// EOF is a macro of the C library, so the end-of-set test is EOF_().

#include "engine/Collections.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
class Connection;
class RecordsetCore;
} // namespace detail

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const;
    bool Updatable() const;
    QString Name() const; // the statement text it was opened with

    bool BOF() const;
    bool EOF_() const;
    bool isOpen() const;

    // Rows read so far; all rows after MoveLast.
    int RecordCount() const;
    // Position of the current row from 0 (-1 at BOF/EOF).
    int AbsolutePosition() const;
    bool setAbsolutePosition(int position);

    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool Move(int rows);

    QByteArray Bookmark() const;
    bool setBookmark(const QByteArray& bookmark);
    bool Bookmarkable() const { return true; }
    // Bookmark of the row last added or changed.
    QByteArray LastModified() const;
    // A second cursor over the same rows; bookmarks are shared.
    std::unique_ptr<Recordset> Clone() const;

    // Jet criteria text, e.g. "ItemName = 'x'" or "NumItemID > 3".
    bool FindFirst(const QString& criteria);
    bool FindNext(const QString& criteria);
    bool FindPrevious(const QString& criteria);
    bool FindLast(const QString& criteria);
    bool NoMatch() const;

    bool AddNew();
    bool Edit();
    bool Update();
    bool CancelUpdate();
    bool Delete();
    int EditMode() const;
    bool LockEdits() const;
    void setLockEdits(bool lock);

    FieldCollection& Fields();
    Field& Fields(int index) { return Fields()(index); }
    Field& Fields(const QString& name) { return Fields()(name); }
    // Shorthands for Fields(name).Value() and Fields(name).setValue(v).
    QVariant value(const QString& name) { return Fields(name).Value(); }
    bool setValue(const QString& name, const QVariant& value) { return Fields(name).setValue(value); }

    // Runs the statement again; the position goes to the first row.
    bool Requery();
    bool Close();

    // Engine side.
    explicit Recordset(std::shared_ptr<detail::RecordsetCore> core);
    detail::RecordsetCore* core() const { return m_core.get(); }

private:
    std::shared_ptr<detail::RecordsetCore> m_core;
};

} // namespace dao
