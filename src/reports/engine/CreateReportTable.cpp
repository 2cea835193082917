/*
 * Makes the report database anew and fills it with one statement run on the open filing database.
 * The old file and its logs go first, then an empty database is created, closed and made private,
 * and only then are rows written to it. Failures up to that point return false; a refused
 * statement is shown but still returns true.
 */
#include "reports/engine/CreateReportTable.h"

#include "base/Err.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "engine/Dao.h"
#include "reports/engine/ReportFiles.h"

#include <QFile>
#include <QFileInfo>

namespace ov {
namespace {

constexpr int kOldReportDatabaseStays = 11003;
const char* const kCreateFailed = "An error occured while trying to create a temp table for a report.";

// Builds with the report clauses, then puts the query's own clauses back and
// builds again so that it describes its old statement.
QString buildInto(clsQuery& query, const QString& path)
{
    const QString savedInto = query.IntoClause;
    const QString savedIn = query.InClause;
    QString quoted = path;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    query.IntoClause = QStringLiteral("INTO ReportTable");
    query.InClause = QStringLiteral("IN \"") + quoted + QLatin1Char('"');
    const QString statement = query.BuildSQL();
    query.IntoClause = savedInto;
    query.InClause = savedIn;
    query.BuildSQL();
    return statement;
}

} // namespace

// The query is a copy, so the caller's own clauses and statement are not touched.
QString ReportTableStatement(clsQuery query, const QString& reportDatabasePath)
{
    return buildInto(query, reportDatabasePath);
}

bool CreateReportTable(clsQuery& query)
{
    const QString path = ReportDatabasePath();
    dao::Err().Clear();

    const QFileInfo old(path);
    // exists() follows links and is false for a dangling one, so links are tested separately.
    // Removing a link leaves its target alone.
    if ((old.exists() || old.isSymLink()) && !QFile::remove(path)) {
        InternalError(kCreateFailed);
        return false;
    }
    // A log left by a run that was killed would be read into the new file.
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    // A file still here after the removal could hold an earlier report's rows, so the program is
    // asked to shut down as well.
    if (FileExists(path)) {
        InternalError(kOldReportDatabaseStays);
        requestShutDown();
        return false;
    }

    dao::Workspace* ws = dao::Workspaces(0);
    std::shared_ptr<dao::Database> reportDb =
        ws ? ws->CreateDatabase(path, QString::fromLatin1(dao::dbLangGeneral), dao::dbVersion30) : nullptr;
    if (!reportDb) {
        InternalError(kCreateFailed);
        return false;
    }
    // Closed before the filing database writes to the same file through the IN clause.
    reportDb->Close();
    reportDb.reset();
    // Done while the file is still empty, so the rows are written only after access has been
    // restricted.
    if (!MakeReportFilePrivate(path)) {
        InternalError(kCreateFailed);
        QFile::remove(path);
        return false;
    }

    const QString statement = buildInto(query, path);
    const std::shared_ptr<dao::Database>& db = currentDatabase();
    dao::Err().Clear();
    if (!db || !db->Execute(statement))
        ErrorMessage(QStringLiteral("The Execute statement failed: <%>"), {statement});
    return true;
}

} // namespace ov
