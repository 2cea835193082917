/*
 * Answers short questions about the open database with one-off SELECT statements or a stored
 * query, and adds categories through CreateRecord. The openers return null after a failed read,
 * and most lookups treat that like an empty set and fall back to a fixed answer. GetLocationID
 * keeps the two apart, because an empty set leads to a second query and a failure to its error
 * exit. HasDBInfoTable needs no record set and walks the table definitions of the database it is
 * given.
 */
#include "data/access/Lookups.h"

#include "data/DataEvents.h"
#include "data/access/RecordCreation.h"
#include "data/access/Recordsets.h"
#include "data/access/SqlText.h"
#include "engine/Dao.h"
#include "common/Log.h"
#include "common/Settings.h"

namespace ov {

bool ValueExists(const QString& table, const QString& field, const QString& value)
{
    // Only value is quoted, and always as text; table goes in as written and field just gets
    // brackets.
    std::unique_ptr<dao::Recordset> rs =
        OpenSnapshot(QStringLiteral("SELECT Count(*) AS Count ") + QStringLiteral(" FROM ") + table
                     + QStringLiteral(" WHERE [") + field + QStringLiteral("] = ") + SQLQuote(value));
    if (!rs || rs->EOF_())
        return false;
    return rs->Fields(0).Value().toInt() != 0;
}

int GetCatID(const QString& name)
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(QStringLiteral("SELECT CatID FROM Categories WHERE CatName = '")
                                                      + DoubleApostrophes(name) + QStringLiteral("'"));
    if (!rs || rs->EOF_())
        return -1;
    return rs->value(QStringLiteral("CatID")).toInt();
}

int AddCategory(const QString& name, const QString& note, bool viewable)
{
    const int id = CreateRecord(QStringLiteral("Categories"), QStringLiteral("CatID"),
                                QStringLiteral("Could not add category to database."), [&](dao::Recordset& rs) {
                                    rs.setValue(QStringLiteral("CatName"), name);
                                    if (!note.isEmpty())
                                        rs.setValue(QStringLiteral("CatNote"), note);
                                    // The engine's Yes/No columns hold true as -1, not 1.
                                    rs.setValue(QStringLiteral("Viewable"), viewable ? -1 : 0);
                                });
    // Announced only once the row is stored, so a listener can already read it by its id.
    if (id != -1)
        emit dataNotifier().categoryAdded(id, name);
    return id;
}

int GetLocationID(const QString& name)
{
    // Shared exit for engine errors; it clears the error so that later checks of dao::Err() do not
    // trip over it.
    const auto failed = [&name]() {
        WriteIni(QStringLiteral("Browser"), QStringLiteral("LastViewLocations"), QString());
        WriteLog(QStringLiteral("Exit GetLocationID ") + name + QStringLiteral(" from ehandler"));
        dao::Err().Clear();
        return kNoLocation;
    };

    std::unique_ptr<dao::Recordset> rs = OpenQueryDef(QStringLiteral("Q_GetLocationID"), dao::dbOpenSnapshot, {name});
    if (!rs)
        return failed();
    if (rs->EOF_()) {
        rs->Close();
        // With "Attic" hidden and "Barn" and "Cellar" viewable, an unknown name gives the LocID of
        // "Barn".
        rs = OpenSnapshot(
            QStringLiteral("SELECT TOP 1 LocID FROM Locations WHERE Viewable = True ORDER BY LocName ASC"));
        if (!rs)
            return failed();
        // No viewable location is a valid answer, so nothing is logged and the setting stays.
        if (rs->EOF_())
            return kNoLocation;
    }
    const dao::Field* id = rs->Fields().find(QStringLiteral("LocID"));
    if (!id) {
        rs->Close();
        return failed();
    }
    return id->Value().toInt();
}

bool OnlyTrashLocation()
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(QStringLiteral("SELECT Count(*) as LocCount FROM Locations"));
    if (!rs || rs->EOF_())
        return true;
    return rs->value(QStringLiteral("LocCount")).toInt() <= 1;
}

bool HasDBInfoTable(dao::Database& db)
{
    dao::TableDefCollection& tables = db.TableDefs();
    const int count = tables.Count();
    if (dao::Err().pending())
        return false;
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<dao::TableDef> table = tables(i);
        // The comparison is case-sensitive: "dbinfo" does not count.
        if (table && table->Name() == QLatin1String("DBInfo"))
            return true;
    }
    return false;
}

} // namespace ov
