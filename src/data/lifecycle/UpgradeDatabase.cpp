/*
 * Changes an older file in place, and tests without writing whether that is still needed.
 * UpgradeDatabase first alters the Locations columns and adds indexes, dropping any errors of
 * those steps, then renumbers the Trash rows in one transaction whose failure is reported.
 * DatabaseIsCurrent looks for the same column and Trash traces, and for the stored queries, but
 * not for indexes.
 */
#include "data/lifecycle/UpgradeDatabase.h"

#include "data/NewDatabase.h"
#include "data/SchemaTables.h"
#include "data/StoredQueries.h"
#include "engine/Dao.h"
#include "common/Messages.h"

namespace ov {
namespace {

// Ignores case, so an index whose name differs from the layout's only in case is not added a
// second time.
bool hasIndex(dao::TableDef& table, const char* name)
{
    for (const auto& ix : table.Indexes())
        if (ix->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Files made before an index joined the layout get it now. A primary key is
// never added to a table that already has rows.
void addMissingIndexes(dao::Database& db)
{
    for (const schema::TableLayout& layout : schema::tables()) {
        std::shared_ptr<dao::TableDef> table = db.TableDefs(QString::fromLatin1(layout.name));
        // A table that the file lacks is passed over, not created.
        if (!table)
            continue;
        for (const schema::IndexLayout& ix : layout.indexes) {
            if (!ix.primary && !hasIndex(*table, ix.name))
                AppendLayoutIndex(*table, ix);
        }
    }
}

} // namespace

bool UpgradeDatabase(dao::Database& db)
{
    // Both schema steps fail harmlessly when the file is already current.
    if (std::shared_ptr<dao::TableDef> locations = db.TableDefs(QStringLiteral("Locations"))) {
        std::shared_ptr<dao::Field> field = locations->CreateField(QStringLiteral("ReviewFreqString"), dao::dbText, 50);
        if (field) {
            field->setAttributes(dao::dbVariableField);
            // The field made above belongs to no table until it is appended, so a file that
            // already has the column is left unchanged.
            if (!locations->Fields().find(QStringLiteral("ReviewFreqString")))
                locations->Fields().Append(field);
        }
        if (locations->Fields().find(QStringLiteral("DefaultReviewFreq")))
            locations->Fields().Delete(QStringLiteral("DefaultReviewFreq"));
    }
    addMissingIndexes(db);
    dao::Err().Clear();

    // Earlier releases numbered the Trash location -1.
    dao::Workspace* ws = dao::Workspaces(0);
    ws->BeginTrans();
    // The first failure skips the rest of the chain. The commit is its last link, so a failed
    // commit is rolled back too.
    const bool ok = db.Execute(QStringLiteral("UPDATE Items SET LocID = -50 WHERE LocID = -1"))
                    && db.Execute(QStringLiteral("UPDATE Locations SET LocID = -50 WHERE LocID = -1"))
                    && db.Execute(QStringLiteral("UPDATE EmptiedTrash SET LocID = -50 WHERE LocID = -1"))
                    && ws->CommitTrans();
    if (ok)
        return true;
    // Copied before the rollback, which could replace the error that InternalError is to report.
    const dao::ErrObject failure = dao::Err();
    ws->Rollback();
    dao::Err() = failure;
    InternalError(QStringLiteral("Unable to upgrade the TrashID."));
    dao::Err().Clear();
    return false;
}

bool DatabaseIsCurrent(dao::Database& db)
{
    bool current = true;
    std::shared_ptr<dao::TableDef> locations = db.TableDefs(QStringLiteral("Locations"));
    if (!locations || !locations->Fields().find(QStringLiteral("ReviewFreqString"))
        || locations->Fields().find(QStringLiteral("DefaultReviewFreq")))
        current = false;
    for (const char* table : {"Items", "Locations", "EmptiedTrash"}) {
        if (!current)
            break;
        std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(table) + QStringLiteral(" WHERE LocID = -1"),
            dao::dbOpenSnapshot);
        // A query that cannot be run counts as not current, as does any count above 0.
        current = rs && !rs->EOF_() && rs->Fields(0).Value().toInt() == 0;
    }
    for (const schema::StoredQueryText& q : schema::storedQueries()) {
        if (!current)
            break;
        current = db.QueryDefs(QString::fromLatin1(q.name)) != nullptr;
    }
    // Lookups of missing items set an error; cleared here so that the caller sees only the answer.
    dao::Err().Clear();
    return current;
}

} // namespace ov
