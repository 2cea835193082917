/*
 * Copies the whole of ReportTable into memory, column names first and then the rows as raw values
 * in the same column order, so that later steps work without the database.
 */
#include "reports/engine/ReportData.h"

#include "base/Err.h"
#include "engine/Dao.h"

namespace ov {

int ReportData::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ReadReportData(const QString& dataFile, ReportData& out, QString& error)
{
    out = ReportData();
    dao::Err().Clear();
    dao::Workspace* ws = dao::Workspaces(0);
    std::shared_ptr<dao::Database> db = ws ? ws->OpenDatabase(dataFile, false, true) : nullptr;
    std::unique_ptr<dao::Recordset> rs =
        db ? db->OpenRecordset(QStringLiteral("SELECT * FROM ReportTable"), dao::dbOpenSnapshot) : nullptr;
    // One test covers a missing workspace, a database that did not open and a query that failed,
    // since each leaves rs null. The message must be built before Clear, which would wipe its
    // description.
    if (!rs) {
        error = QStringLiteral("The report table cannot be read from '%1': %2").arg(dataFile, dao::Err().Description);
        dao::Err().Clear();
        if (db)
            db->Close();
        return false;
    }
    const int n = rs->Fields().Count();
    for (int i = 0; i < n; ++i)
        out.columns << rs->Fields(i).Name();
    while (!rs->EOF_()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << rs->Fields(i).Value();
        out.rows << row;
        rs->MoveNext();
    }
    rs.reset();
    db->Close();
    return true;
}

} // namespace ov
