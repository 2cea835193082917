/*
 * Brings stored queries in line with the wanted texts, one at a time. Each is looked up by name,
 * compared in a normalised form, and then left, created or replaced; the engine's error object is
 * empty afterwards.
 */
#include "data/access/QueryUpkeep.h"

#include "data/StoredQueries.h"
#include "engine/Dao.h"

namespace ov {
namespace {

// Blanks only, as the stored texts are padded with blanks.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

bool SameQueryText(const QString& storedSql, const QString& sql)
{
    QString stored = storedSql;
    // Two characters give way to two blanks, so "SELECT *", CR LF, "FROM T" equals "SELECT *  FROM
    // T" with two blanks, but not the text with one.
    stored.replace(QLatin1String("\r\n"), QLatin1String("  "));
    return trimBlanks(stored) == trimBlanks(sql);
}

QueryDefChange EnsureQueryDef(dao::Database& db, const QString& name, const QString& sql)
{
    QueryDefChange change = QueryDefChange::Failed;
    std::shared_ptr<dao::QueryDef> query = db.QueryDefs(name);
    if (!query) {
        // Another error does not prove the query missing, so nothing is created and the result
        // stays Failed.
        if (dao::Err().Number == dao::errItemNotFound) {
            dao::Err().Clear();
            if (db.CreateQueryDef(name, sql))
                change = QueryDefChange::Created;
        }
    } else if (SameQueryText(query->SQL(), sql)) {
        change = QueryDefChange::Unchanged;
    } else if (db.QueryDefs().Delete(name) && db.CreateQueryDef(name, sql)) {
        change = QueryDefChange::Replaced;
    }
    dao::Err().Clear();
    return change;
}

void CreateStoredQueries(dao::Database& db)
{
    for (const schema::StoredQueryText& stored : schema::storedQueries())
        EnsureQueryDef(db, QString::fromLatin1(stored.name), QString::fromLatin1(stored.sql));
}

} // namespace ov
