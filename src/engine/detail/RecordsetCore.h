#pragma once
// One cursor over a RowCache: position, edit buffer and fields. Clones are
// cursors over the same cache.

#include "engine/Collections.h"
#include "engine/detail/RowCache.h"

#include <QByteArray>
#include <memory>

namespace dao::detail {

class RecordsetCore {
public:
    explicit RecordsetCore(std::shared_ptr<RowCache> cache);

    // Opens source (Jet SQL or a table/query name) on conn; raises on failure.
    static std::shared_ptr<RecordsetCore> open(const std::shared_ptr<Connection>& conn, const QString& source, int type,
                                               int options, const QList<QVariant>& parameters,
                                               const QStringList& parameterNames, bool sourceIsSql = false);

    std::shared_ptr<RowCache> cache;
    FieldCollection fields;

    bool valid() const; // raises 3420 when the set or its database was closed
    bool writable() const; // valid() and updatable, else 3027
    bool bof = true;
    bool eof = true;
    int pos = -1;
    int editMode = 0;
    int editRow = -1;
    bool lockEdits = false;
    bool noMatch = true;
    int lastModified = -1;
    QVector<QVariant> buffer;
    QVector<bool> dirty;
    bool closedByUser = false;

    void setupFields();
    void firstPosition();
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int rows);
    bool gotoRow(int index);
    int recordCount() const;
    int absolutePosition() const;

    QVariant fieldValue(int column) const;
    bool setFieldValue(int column, const QVariant& value);

    bool addNew();
    bool edit();
    bool update();
    bool cancelUpdate();
    bool deleteCurrent();

    bool find(const QString& criteria, int startIndex, int step);
    // Reads an added row's stored values (defaults, counters) on first use.
    void materialize(int row);

    static QByteArray bookmarkOf(int row);
    static int rowOf(const QByteArray& bookmark);

private:
    bool hasCurrent() const;
    bool updateRow();
    bool insertRow();
    bool refetchInstance(int row, int rowidColumn);
};

} // namespace dao::detail
