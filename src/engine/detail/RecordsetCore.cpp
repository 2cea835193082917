/*
 * Runs a cursor over rows that are read from SQLite as they are needed and kept in a shared cache.
 * Opening translates the source, binds its parameters, describes the columns and takes the first
 * step; navigation then asks the cache for more rows and passes over deleted ones. Edits collect
 * in a buffer beside the row, and update() turns the changed columns into an INSERT or UPDATE
 * aimed at the base table through a rowid column carried in the result. The cached row changes
 * only after the database has accepted the write. Moving the cursor drops a pending edit.
 */
#include "engine/detail/RecordsetCore.h"

#include "engine/Constants.h"
#include "engine/ErrorList.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/Parameters.h"
#include "engine/detail/SchemaTypes.h"
#include "engine/detail/Values.h"

#include <QRegularExpression>
#include <QtEndian>
#include <map>
#include <utility>

namespace dao::detail {

// Only attaches the cache: the new cursor has no fields and stands at both BOF and EOF until
// setupFields() and firstPosition() have run, as open() does.
RecordsetCore::RecordsetCore(std::shared_ptr<RowCache> c) : cache(std::move(c)) { }

// A bare name (table or stored query) opens as SELECT * FROM it.
static QString sourceToSql(Connection& conn, const QString& source)
{
    QString s = source.trimmed();
    // Letters, digits, underscores and spaces, or one bracketed name. Punctuation such as a comma
    // or an asterisk means the text is already SQL.
    static const QRegularExpression bare(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_ ]*)$"));
    if (!bare.match(s).hasMatch())
        return s;
    QString name = s;
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    // A statement made only of words, such as "SELECT Name FROM Staff", also fits the bare
    // pattern, so the first word is tested before the text is looked up as a name.
    const QString first = name.section(QLatin1Char(' '), 0, 0).toUpper();
    if (first == QLatin1String("SELECT") || first == QLatin1String("TRANSFORM"))
        return s;
    if (conn.table(name) || conn.storedQuerySql(name))
        return QStringLiteral("SELECT * FROM [%1]").arg(name);
    // A name that is neither a table nor a stored query goes on unchanged, which leaves the error
    // to the translation.
    return s;
}

std::shared_ptr<RecordsetCore> RecordsetCore::open(const std::shared_ptr<Connection>& conn, const QString& source,
                                                   int type, int options, const QList<QVariant>& parameters,
                                                   const QStringList& parameterNames, bool sourceIsSql)
{
    if (!conn || !conn->isOpen()) {
        raiseJet(errInvalidObject);
        return nullptr;
    }
    // A table-type set is run as a dynaset; any other type becomes a snapshot, which is never
    // updatable.
    const bool dynaset = type == dbOpenDynaset || type == dbOpenTable;
    const QString sql = sourceIsSql ? source : sourceToSql(*conn, source);
    jetsql::Translation tr;
    if (!conn->translate(sql, dynaset, tr))
        return nullptr;
    if (tr.kind != jetsql::StatementKind::Select) {
        raiseJet(3219);
        return nullptr;
    }
    // Parameters are settled before a statement is taken, so a missing one fails without touching
    // the connection's idle statements.
    QList<QVariant> bound;
    if (!bindParameters(tr, parameterNames, parameters, bound))
        return nullptr;
    // The statement of an earlier set over the same text when one is idle;
    // given back to the connection on every way out but the set's own.
    struct Taken {
        Connection& conn;
        // Refers to tr.sql, so tr has to be declared before this object and outlive it: the
        // destructor still reads the text.
        const QString& sql;
        sqlite3_stmt* stmt = nullptr;
        ~Taken() { conn.giveBackSelect(sql, stmt); }
        sqlite3_stmt* get() const { return stmt; }
        // Leaves null behind, so once the cache owns the statement the destructor no longer hands
        // that same statement back to the connection.
        sqlite3_stmt* release() { return std::exchange(stmt, nullptr); }
        int step() { return sqlite3_step(stmt); }
    } stmt{*conn, tr.sql};
    int prepareCode = SQLITE_OK;
    stmt.stmt = conn->takeSelect(tr.sql, prepareCode);
    if (!stmt.stmt) {
        raiseSqlite(conn->db(), prepareCode);
        return nullptr;
    }
    // SQLite numbers its parameters from 1, the list from 0.
    for (int i = 0; i < bound.size(); ++i)
        bindRaw(stmt.get(), i + 1, bound.at(i));

    auto cache = std::make_shared<RowCache>();
    cache->conn = conn;
    cache->source = source;
    cache->sourceIsSql = sourceIsSql;
    cache->parameterNames = parameterNames;
    cache->parameterValues = parameters;
    cache->type = dynaset ? dbOpenDynaset : dbOpenSnapshot;
    cache->options = options;
    cache->totalColumns = sqlite3_column_count(stmt.get());
    // Hidden columns come after the visible ones and get no field. Without column details from the
    // translation, 5 result columns with 2 hidden give 3 visible.
    const int visible = tr.columns.isEmpty() ? cache->totalColumns - tr.hiddenColumns : int(tr.columns.size());
    for (int i = 0; i < visible; ++i) {
        ColumnInfo info;
        if (i < tr.columns.size()) {
            const auto& oc = tr.columns.at(i);
            info.meta.name = oc.name;
            info.baseTable = oc.baseTable;
            info.baseColumn = oc.baseColumn;
            // The index points into the whole result row, hidden columns included. It is checked
            // against the real column count because later code uses it to pick the rowid out of
            // cached rows.
            if (dynaset && oc.rowidColumn >= 0 && oc.rowidColumn < cache->totalColumns)
                info.rowidColumn = oc.rowidColumn;
        } else {
            info.meta.name = QString::fromUtf8(sqlite3_column_name(stmt.get(), i));
        }
        const TableMeta* t = info.baseTable.isEmpty() ? nullptr : conn->knownTable(info.baseTable);
        const ColumnMeta* m = t ? t->column(info.baseColumn) : nullptr;
        if (m) {
            // Copying the table's column description would overwrite the name the query gives the
            // column, so an alias is saved and put back.
            const QString name = info.meta.name;
            info.meta = *m;
            info.meta.name = name;
            info.baseTable = t->name;
            info.baseColumn = m->name;
            info.hasMeta = true;
        } else {
            // SQLite reports no declared type for an expression. Such a column cannot be written
            // back, so it loses its rowid link and waits for a type from the first value.
            const char* decl = sqlite3_column_decltype(stmt.get(), i);
            const QString name = info.meta.name;
            info.meta = columnFromDeclaration(decl ? QString::fromUtf8(decl) : QString(), QString(), false, false);
            info.meta.name = name;
            info.hasMeta = decl != nullptr;
            if (!decl)
                info.rowidColumn = -1;
        }
        cache->columns.push_back(info);
    }
    // One column that leads back to a base row is enough; the others are refused singly in
    // setFieldValue().
    cache->updatable = dynaset && std::any_of(cache->columns.begin(), cache->columns.end(), [](const ColumnInfo& c) {
                           return c.rowidColumn >= 0;
                       });
    if (options & dbAppendOnly) {
        // An append-only set shows none of the existing rows.
        cache->start(stmt.release(), tr.sql, SQLITE_DONE);
    } else {
        // The first step is taken here so that an error at run time fails the open itself, and so
        // that a first value is at hand for typing expression columns.
        const int rc = stmt.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            raiseSqlite(conn->db(), rc);
            return nullptr;
        }
        cache->start(stmt.release(), tr.sql, rc);
    }
    // Expression columns take their type from the first value.
    if (!cache->rows.empty()) {
        for (int i = 0; i < visible; ++i) {
            ColumnInfo& c = cache->columns[size_t(i)];
            if (c.hasMeta)
                continue;
            // Only whole numbers and doubles change the type. A null or text in the first row,
            // like an empty set, leaves the type that columnFromDeclaration() chose.
            const QVariant& v = cache->rows.front().at(i);
            if (v.typeId() == QMetaType::LongLong)
                c.meta.type = dbLong;
            else if (v.typeId() == QMetaType::Double)
                c.meta.type = dbDouble;
            c.meta.size = defaultSize(c.meta.type);
        }
    }
    conn->registerCursor(cache);
    auto core = std::make_shared<RecordsetCore>(cache);
    core->setupFields();
    core->firstPosition();
    return core;
}

void RecordsetCore::setupFields()
{
    // Fields are bound to this cursor, not to the shared cache, so each cursor over a cache needs
    // a call of its own. A field's index equals its column index in the cache.
    fields.clear();
    for (int i = 0; i < int(cache->columns.size()); ++i) {
        const ColumnInfo& c = cache->columns[size_t(i)];
        auto f = std::make_shared<Field>(c.meta.name, c.meta.type, c.meta.size);
        f->loadProperties(c.meta.type, c.meta.size, c.meta.attributes, c.meta.allowZeroLength, c.meta.required,
                          c.meta.defaultValue, i);
        f->setSourceColumn(c.baseTable, c.baseColumn);
        f->bindToRecordset(this, i);
        fields.add(f);
    }
}

bool RecordsetCore::valid() const
{
    // The user closing this cursor, the cache closing and the connection closing all end its use;
    // the null test on the connection has to come before the call on it.
    if (closedByUser || cache->closed() || !cache->conn || !cache->conn->isOpen()) {
        raiseJet(errInvalidObject);
        return false;
    }
    return true;
}

// --- navigation -------------------------------------------------------------

void RecordsetCore::firstPosition()
{
    // Asks for one row at a time and stops at the first live one, so a large set is not read
    // through. An empty set is no error here, which lets open() succeed on it; moveFirst() adds
    // the error.
    for (int i = 0; cache->ensure(i); ++i) {
        if (!cache->rows[size_t(i)].deleted) {
            pos = i;
            bof = eof = false;
            return;
        }
    }
    pos = -1;
    bof = eof = true;
}

bool RecordsetCore::hasCurrent() const
{
    // The range test comes first because the deleted flag can be read only for a row that exists.
    // A deleted current row gets its own error, since the cursor stays on it after a delete.
    if (bof || eof || pos < 0 || pos >= int(cache->rows.size())) {
        raiseJet(errNoCurrentRecord);
        return false;
    }
    if (cache->rows[size_t(pos)].deleted) {
        raiseJet(errRecordDeleted);
        return false;
    }
    return true;
}

bool RecordsetCore::moveFirst()
{
    if (!valid())
        return false;
    cancelUpdate();
    firstPosition();
    if (bof) {
        raiseJet(errNoCurrentRecord);
        return false;
    }
    return true;
}

bool RecordsetCore::moveLast()
{
    if (!valid())
        return false;
    cancelUpdate();
    // The last row is known only once all remaining rows have been read, so this can be slow on a
    // large set.
    cache->drain();
    for (int i = int(cache->rows.size()) - 1; i >= 0; --i) {
        if (!cache->rows[size_t(i)].deleted) {
            pos = i;
            bof = eof = false;
            return true;
        }
    }
    pos = -1;
    bof = eof = true;
    raiseJet(errNoCurrentRecord);
    return false;
}

bool RecordsetCore::moveNext()
{
    if (!valid())
        return false;
    // Stepping past the last row succeeds and sets EOF; only a further step from there fails. This
    // test precedes cancelUpdate(), so the failing step leaves a pending edit alone.
    if (eof) {
        raiseJet(errNoCurrentRecord);
        return false;
    }
    cancelUpdate();
    // At BOF pos is -1, so the search starts at row 0.
    for (int i = pos + 1; cache->ensure(i); ++i) {
        if (!cache->rows[size_t(i)].deleted) {
            pos = i;
            bof = false;
            return true;
        }
    }
    // One past the last row, so movePrevious() can start from it: with 3 rows pos becomes 3 and
    // the search back begins at row 2. BOF is set as well when no live row is left, the same state
    // as an empty set.
    pos = int(cache->rows.size());
    eof = true;
    bof = bof || std::all_of(cache->rows.begin(), cache->rows.end(), [](const CachedRow& r) { return r.deleted; });
    return true;
}

bool RecordsetCore::movePrevious()
{
    if (!valid())
        return false;
    if (bof) {
        raiseJet(errNoCurrentRecord);
        return false;
    }
    cancelUpdate();
    // From BOF's neighbour, row 0, the loop does not run at all and the cursor lands on BOF, which
    // still counts as success.
    for (int i = std::min(pos, int(cache->rows.size())) - 1; i >= 0; --i) {
        if (!cache->rows[size_t(i)].deleted) {
            pos = i;
            eof = false;
            return true;
        }
    }
    pos = -1;
    bof = true;
    return true;
}

bool RecordsetCore::move(int rows)
{
    // Reaching an end stops the walk without an error. From row 0 of 3, move(5) visits rows 1 and
    // 2, then EOF, and returns true. Deleted rows do not count as steps. Zero rows only checks
    // validity and keeps a pending edit.
    for (; rows > 0; --rows) {
        if (!moveNext())
            return false;
        if (eof)
            return true;
    }
    for (; rows < 0; ++rows) {
        if (!movePrevious())
            return false;
        if (bof)
            return true;
    }
    return valid();
}

bool RecordsetCore::gotoRow(int index)
{
    if (!valid())
        return false;
    // The row may not have been read yet, so the cache is asked to load up to it. The edit is
    // cancelled only after both checks, so a bad bookmark changes nothing.
    if (index < 0 || !cache->ensure(index)) {
        raiseJet(3159, QStringLiteral("Not a valid bookmark."));
        return false;
    }
    if (cache->rows[size_t(index)].deleted) {
        raiseJet(errRecordDeleted);
        return false;
    }
    cancelUpdate();
    pos = index;
    bof = eof = false;
    return true;
}

int RecordsetCore::recordCount() const
{
    // Counts the live rows read so far, so the figure can grow until moveLast() has drained the
    // cache.
    int n = 0;
    for (const auto& r : cache->rows)
        if (!r.deleted)
            ++n;
    return n;
}

int RecordsetCore::absolutePosition() const
{
    if (bof || eof || pos < 0)
        return -1;
    // Zero-based among live rows: at row 3 with row 1 deleted, the position is 2.
    int n = 0;
    for (int i = 0; i < pos; ++i)
        if (!cache->rows[size_t(i)].deleted)
            ++n;
    return n;
}

QByteArray RecordsetCore::bookmarkOf(int row)
{
    // The row's index as four bytes, high byte first: row 258 gives 00 00 01 02. It stays good
    // because deleted rows are marked and keep their place, and it holds for any cursor over the
    // same cache.
    QByteArray b(4, '\0');
    qToBigEndian(quint32(row), b.data());
    return b;
}

int RecordsetCore::rowOf(const QByteArray& bookmark)
{
    // A wrong length gives -1, which gotoRow() refuses as not a valid bookmark.
    if (bookmark.size() != 4)
        return -1;
    return int(qFromBigEndian<quint32>(bookmark.constData()));
}

// --- values -----------------------------------------------------------------

void RecordsetCore::materialize(int row)
{
    if (row < 0 || row >= int(cache->rows.size()))
        return;
    const int instance = cache->rows[size_t(row)].staleInstance;
    if (instance < 0)
        return;
    // Cleared before the read, so it is tried once even if it fails; the cached values then stay
    // as they are.
    cache->rows[size_t(row)].staleInstance = -1;
    refetchInstance(row, instance);
}

QVariant RecordsetCore::fieldValue(int column) const
{
    if (!valid() || column < 0 || column >= int(cache->columns.size()))
        return QVariant();
    const int type = cache->columns[size_t(column)].meta.type;
    // During an edit the buffer is what the caller sees, and a new row has no current record to
    // check, so this comes before hasCurrent().
    if (editMode != dbEditNone)
        return fromStored(buffer.at(column), type);
    if (!hasCurrent())
        return QVariant();
    // Reading may fill in an added row's stored values. That alters the shared cache but not the
    // cursor, hence the cast in a const method.
    const_cast<RecordsetCore*>(this)->materialize(pos);
    return cache->rows[size_t(pos)].fieldValue(column, type);
}

bool RecordsetCore::setFieldValue(int column, const QVariant& value)
{
    if (!valid() || column < 0 || column >= int(cache->columns.size()))
        return false;
    if (editMode == dbEditNone) {
        raiseJet(3020);
        return false;
    }
    const ColumnInfo& c = cache->columns[size_t(column)];
    // Expression columns and others without a rowid link have no base row to write to.
    if (c.rowidColumn < 0) {
        raiseJet(3164, QStringLiteral("Field cannot be updated."));
        return false;
    }
    QVariant raw;
    if (!toStored(value, c.meta.type, raw))
        return false;
    // Checked on the converted value, and only for text with a size: size 50 takes 50 and refuses
    // 51. QString counts UTF-16 units, so a character outside the basic plane counts as two.
    if (c.meta.type == dbText && c.meta.size > 0 && raw.typeId() == QMetaType::QString
        && raw.toString().size() > c.meta.size) {
        raiseJet(errFieldTooSmall);
        return false;
    }
    // Value and flag change together, after every check, so a refused value leaves the edit as it
    // was. The flag decides which columns the SQL names.
    buffer[column] = raw;
    dirty[column] = true;
    return true;
}

// --- editing ----------------------------------------------------------------

bool RecordsetCore::writable() const
{
    if (!valid())
        return false;
    if (!cache->updatable) {
        raiseJet(3027); // a snapshot, or a set whose rows map to no table
        return false;
    }
    return true;
}

bool RecordsetCore::addNew()
{
    if (!writable())
        return false;
    const int n = int(cache->columns.size());
    // As wide as the whole result row, hidden rowid columns included, while dirty covers only the
    // visible columns.
    buffer = QVector<QVariant>(cache->totalColumns);
    dirty = QVector<bool>(n, false);
    for (int i = 0; i < n; ++i) {
        const ColumnMeta& m = cache->columns[size_t(i)].meta;
        const QString lit = defaultLiteral(m);
        if (lit.isEmpty())
            continue;
        QString text = lit;
        // A quoted default is turned back into plain text: 'O''Brien' becomes O'Brien.
        if (text.startsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        QVariant raw;
        // Defaults are shown but not marked dirty, so the INSERT leaves them out and the table
        // applies its own. One that cannot be converted stays empty.
        if (toStored(text, m.type, raw))
            buffer[i] = raw;
    }
    editMode = dbEditAdd;
    editRow = -1;
    return true;
}

bool RecordsetCore::edit()
{
    if (!writable())
        return false;
    if (!hasCurrent())
        return false;
    // A freshly added row may still lack its defaults and counters. They must be read first,
    // because updateRow() compares the cached values with the stored ones and would otherwise
    // report a conflict.
    materialize(pos);
    // A copy, so cancelling leaves the cached row untouched and updateRow() still has the old
    // values to compare.
    buffer = cache->rows[size_t(pos)].values();
    dirty = QVector<bool>(int(cache->columns.size()), false);
    editMode = dbEditInProgress;
    editRow = pos;
    return true;
}

bool RecordsetCore::cancelUpdate()
{
    editMode = dbEditNone;
    editRow = -1;
    buffer.clear();
    dirty.clear();
    return true;
}

bool RecordsetCore::update()
{
    if (!valid())
        return false;
    if (editMode == dbEditNone) {
        raiseJet(3020);
        return false;
    }
    if (!cache->conn->beforeWrite())
        return false;
    const bool ok = editMode == dbEditAdd ? insertRow() : updateRow();
    // The edit is closed only on success. After a failure the mode, buffer and flags remain, so
    // the caller can correct a value and call update() again.
    if (ok)
        cancelUpdate();
    return ok;
}

// Reads the stored values of one base-table row back into a cached row.
bool RecordsetCore::refetchInstance(int row, int rowidColumn)
{
    CachedRow& r = cache->rows[size_t(row)];
    QStringList cols;
    QList<int> at;
    QString table;
    // Collects the columns that share one rowid column, that is one row of one table in a join. at
    // maps the SELECT's columns back to the cache: for columns 0 and 3, result column 1 goes to
    // at[1] = 3.
    for (int i = 0; i < int(cache->columns.size()); ++i) {
        const ColumnInfo& c = cache->columns[size_t(i)];
        if (c.rowidColumn != rowidColumn)
            continue;
        table = c.baseTable;
        cols << quoteIdent(c.baseColumn);
        at << i;
    }
    if (cols.isEmpty())
        return true;
    sqlite3_stmt* s = cache->conn->cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(cols.join(QLatin1String(", ")), quoteIdent(table)));
    if (!s)
        return false;
    bindRaw(s, 1, r.at(rowidColumn));
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    if (found)
        for (int k = 0; k < at.size(); ++k)
            r.values()[at[k]] = columnRaw(s, k);
    // The statement is kept for reuse and has to be reset, or it would stay open on its row. When
    // the row no longer exists, the cached values are left alone.
    sqlite3_reset(s);
    return found;
}

// A record set writes one row per statement, and SQLite checks every
// constraint of a row before it writes any of it, so a failing row leaves
// nothing behind under FAIL as under the default ABORT. FAIL spares the
// statement journal ABORT keeps for undoing a statement part-way: in a
// transaction that journal takes a copy of each page the write touches, and
// SQLCipher encrypts every copy (with a length check on a text column, a
// filing row's update cost several times the write itself).

bool RecordsetCore::insertRow()
{
    // The row goes into the one base table whose columns were given.
    int instance = -1;
    // Columns are grouped by rowid column, not table name, so two uses of one table in a join
    // count as different targets. Values given for two of them are refused.
    for (int i = 0; i < int(cache->columns.size()); ++i) {
        const ColumnInfo& c = cache->columns[size_t(i)];
        if (!dirty[i] || c.rowidColumn < 0)
            continue;
        if (instance >= 0 && instance != c.rowidColumn) {
            raiseJet(3027);
            return false;
        }
        instance = c.rowidColumn;
    }
    // Nothing was set, so the first column with a base row picks the table and the row is made of
    // defaults alone.
    if (instance < 0) {
        for (const auto& c : cache->columns)
            if (c.rowidColumn >= 0) {
                instance = c.rowidColumn;
                break;
            }
    }
    // The instance, then one digit per column: instance 5 with the last two of three columns set
    // gives "5:011". Update keys start with "u", so the two kinds cannot collide.
    QByteArray key = QByteArray::number(instance) + ':';
    for (int i = 0; i < int(cache->columns.size()); ++i)
        key += dirty[i] && cache->columns[size_t(i)].rowidColumn == instance ? '1' : '0';
    QList<QVariant> values;
    QStringList used;
    QString sql = cache->conn->writeText(cache->sql(), key);
    const bool build = sql.isEmpty();
    QString table;
    QStringList cols, marks;
    // Runs even when the text was kept, because the values must be gathered in the order of its
    // placeholders; build only controls the making of the text.
    for (int i = 0; i < int(cache->columns.size()); ++i) {
        const ColumnInfo& c = cache->columns[size_t(i)];
        if (c.rowidColumn != instance)
            continue;
        table = c.baseTable;
        // A base column selected twice may appear once in an INSERT; the first changed one
        // supplies the value.
        if (!dirty[i] || used.contains(c.baseColumn, Qt::CaseInsensitive))
            continue;
        used << c.baseColumn;
        values << buffer.at(i);
        if (build) {
            cols << quoteIdent(c.baseColumn);
            marks << QStringLiteral("?%1").arg(values.size());
        }
    }
    if (build) {
        sql = cols.isEmpty()
                  ? QStringLiteral("INSERT OR FAIL INTO %1 DEFAULT VALUES").arg(quoteIdent(table))
                  : QStringLiteral("INSERT OR FAIL INTO %1 (%2) VALUES (%3)")
                        .arg(quoteIdent(table), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        cache->conn->keepWriteText(cache->sql(), key, sql);
    }
    if (!cache->conn->execBound(sql, values))
        return false;
    CachedRow row(buffer);
    row.values().resize(cache->totalColumns);
    // Read straight after the INSERT, before another insert on this connection can replace it.
    // Stored in the rowid slot, it lets the new row be read back, updated and deleted like the
    // others.
    row.values()[instance] = QVariant(qlonglong(sqlite3_last_insert_rowid(cache->conn->db())));
    // Marks defaults and counters as not yet read; materialize() fetches them on first use. The
    // cursor does not move to the new row: lastModified tells where it is.
    row.staleInstance = instance;
    cache->rows.push_back(std::move(row));
    ++cache->version;
    const int index = int(cache->rows.size()) - 1;
    lastModified = index;
    return true;
}

bool RecordsetCore::updateRow()
{
    CachedRow& row = cache->rows[size_t(editRow)];
    // Another cursor over the same cache may have deleted the row since edit().
    if (row.deleted) {
        raiseJet(errRecordDeleted);
        return false;
    }
    // One UPDATE per base-table row that has changed columns; each only
    // where the row still holds what was read.
    std::map<int, QList<int>> byInstance;
    // With columns 0 and 1 from instance 4 and column 2 from instance 5 changed, this gives 4: {0,
    // 1} and 5: {2}, hence two statements.
    for (int i = 0; i < int(cache->columns.size()); ++i)
        if (dirty[i] && cache->columns[size_t(i)].rowidColumn >= 0)
            byInstance[cache->columns[size_t(i)].rowidColumn] << i;
    // An edit without changes succeeds without a statement and leaves version and lastModified
    // alone.
    if (byInstance.empty())
        return true;
    Connection& conn = *cache->conn;
    // Two or more statements must succeed or fail together; a single one needs no savepoint.
    const bool several = byInstance.size() > 1;
    if (several && !conn.exec(QStringLiteral("SAVEPOINT ovsys_update")))
        return false;
    auto fail = [&](int number) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it has to be released too.
        // A number of 0 adds no error of its own.
        if (several)
            conn.exec(QStringLiteral("ROLLBACK TO ovsys_update; RELEASE ovsys_update"));
        if (number)
            raiseJet(number);
        return false;
    };
    for (const auto& [instance, changed] : byInstance) {
        // The text depends only on which columns changed: made once per set
        // of them, like the INSERT texts.
        QByteArray key = "u" + QByteArray::number(instance) + ':';
        for (int i = 0; i < int(cache->columns.size()); ++i)
            key += dirty[i] && cache->columns[size_t(i)].rowidColumn == instance ? '1' : '0';
        QString sql = conn.writeText(cache->sql(), key);
        const bool build = sql.isEmpty();
        QString table;
        QStringList sets, checks;
        QList<QVariant> values;
        QStringList seen;
        for (int i : changed) {
            const ColumnInfo& c = cache->columns[size_t(i)];
            table = c.baseTable;
            if (seen.contains(c.baseColumn, Qt::CaseInsensitive))
                continue;
            seen << c.baseColumn;
            values << buffer.at(i);
            if (build)
                sets << QStringLiteral("%1 = ?%2").arg(quoteIdent(c.baseColumn)).arg(values.size());
        }
        // The rowid follows the new values and the compared ones follow it: with two of three
        // columns changed, ?1 and ?2 are set, ?3 is the rowid and ?4 to ?6 are compared.
        values << row.at(instance);
        const int whereAt = int(values.size());
        QStringList compared;
        // Unchanged columns are compared too, so another writer's change to any column shown from
        // this row is noticed. The cached row still holds the old values, as it is written only at
        // the end.
        for (int i = 0; i < int(cache->columns.size()); ++i) {
            const ColumnInfo& c = cache->columns[size_t(i)];
            if (c.rowidColumn != instance || compared.contains(c.baseColumn, Qt::CaseInsensitive))
                continue;
            compared << c.baseColumn;
            values << row.at(i);
            // IS matches null with null, which = would not. COLLATE BINARY makes a change of case
            // alone count as a change even on a column that ignores case.
            if (build)
                checks << QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(quoteIdent(c.baseColumn)).arg(values.size());
        }
        if (build) {
            sql = QStringLiteral("UPDATE OR FAIL %1 SET %2 WHERE rowid = ?%3")
                      .arg(quoteIdent(table), sets.join(QLatin1String(", ")))
                      .arg(whereAt);
            if (!checks.isEmpty())
                sql += QLatin1String(" AND ") + checks.join(QLatin1String(" AND "));
            conn.keepWriteText(cache->sql(), key, sql);
        }
        if (!conn.execBound(sql, values))
            return fail(0);
        if (conn.recordsAffected == 0) {
            // Deleted, or changed by another writer since it was read. The
            // values now stored become the ones compared, so a retry of
            // Update writes over them.
            Stmt probe(conn.db(), QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quoteIdent(table)));
            probe.bind(1, row.at(instance));
            const bool exists = probe.ok() && probe.step() == SQLITE_ROW;
            // The rollback inside fail() has to precede the refetch, so that the values read back
            // do not include earlier statements of this same update.
            fail(exists ? errWriteConflict : errRecordDeleted);
            if (exists)
                refetchInstance(editRow, instance);
            // Columns the user did not touch take the refreshed values, while the changed ones
            // keep what was entered.
            for (int i = 0; i < int(cache->columns.size()); ++i)
                if (!dirty[i])
                    buffer[i] = row.at(i);
            return false;
        }
    }
    if (several && !conn.exec(QStringLiteral("RELEASE ovsys_update")))
        return fail(0);
    // Reached only when every statement has succeeded. A base column selected more than once gets
    // the new value in each place, so the row stays consistent and the next comparison holds.
    for (const auto& [instance, changed] : byInstance) {
        for (int i : changed) {
            const ColumnInfo& c = cache->columns[size_t(i)];
            for (int j = 0; j < int(cache->columns.size()); ++j) {
                const ColumnInfo& o = cache->columns[size_t(j)];
                if (o.rowidColumn == instance && o.baseColumn.compare(c.baseColumn, Qt::CaseInsensitive) == 0)
                    row.values()[j] = buffer.at(i);
            }
        }
    }
    ++cache->version;
    lastModified = editRow;
    return true;
}

bool RecordsetCore::deleteCurrent()
{
    if (!writable())
        return false;
    if (!hasCurrent())
        return false;
    if (!cache->conn->beforeWrite())
        return false;
    CachedRow& row = cache->rows[size_t(pos)];
    int instance = -1;
    QString table;
    // In a join only one base row is deleted: the one behind the first column that has a rowid
    // link.
    for (const auto& c : cache->columns)
        if (c.rowidColumn >= 0) {
            instance = c.rowidColumn;
            table = c.baseTable;
            break;
        }
    if (!cache->conn->execBound(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteIdent(table)),
                                {row.at(instance)}))
        return false;
    // Marked and not erased, so row indexes and bookmarks held by other cursors stay right. The
    // cursor remains here, and reading a field reports a deleted record until it moves.
    row.deleted = true;
    ++cache->version;
    cancelUpdate();
    return true;
}

} // namespace dao::detail
