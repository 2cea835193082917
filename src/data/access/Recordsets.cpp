/*
 * Opens record sets on the current database and handles failure in one place. Snapshots and
 * dynasets share a loop that asks the user after each failed read and differ in how the program
 * ends on No. Stored queries get a single attempt, and their failure is logged, shown and followed
 * by a shutdown request. Callers must still check for null, because a handler may return.
 */
#include "data/access/Recordsets.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "engine/Dao.h"
#include "common/Hourglass.h"
#include "common/Log.h"
#include "common/Messages.h"

namespace ov {
namespace {

constexpr int kReadRetryQuestion = 10027;

std::unique_ptr<dao::Recordset> openOn(const QString& sql, int type, int options)
{
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db) {
        // Raised by hand so that a closed database leads to the same question as a failed read.
        dao::Err().Raise(dao::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        return nullptr;
    }
    return db->OpenRecordset(sql, type, options);
}

enum class OnGiveUp { EndAtOnce, ShutDown };

std::unique_ptr<dao::Recordset> openWithRetry(const QString& sql, int type, int options, const char* busyText,
                                              OnGiveUp giveUp)
{
    for (;;) {
        HourglassStack().Push(kHourglassPointer, QString::fromLatin1(busyText));
        std::unique_ptr<dao::Recordset> rs = openOn(sql, type, options);
        // Popped before the question, so the busy pointer does not stay up while the user answers,
        // and each round leaves the stack balanced.
        HourglassStack().Pop();
        if (rs)
            return rs;
        if (AskYesNo(kReadRetryQuestion, {dao::Err().Description}) == PromptAnswer::Yes) {
            dao::Err().Clear();
            continue;
        }
        // Reached on any answer but Yes. If the handler returns, the caller gets null.
        if (giveUp == OnGiveUp::EndAtOnce)
            requestProgramExit(kExitDatabaseUnreadable);
        else
            requestShutDown();
        return nullptr;
    }
}

} // namespace

std::unique_ptr<dao::Recordset> OpenSnapshot(const QString& sql)
{
    return openWithRetry(sql, dao::dbOpenSnapshot, 0, "Reading data...", OnGiveUp::EndAtOnce);
}

std::unique_ptr<dao::Recordset> OpenDynaset(const QString& sql, int options)
{
    std::unique_ptr<dao::Recordset> rs =
        openWithRetry(sql, dao::dbOpenDynaset, options, "Retrieving data ...", OnGiveUp::ShutDown);
    // Null here means the user gave up and the shutdown request has already run.
    if (rs)
        rs->setLockEdits(false);
    return rs;
}

std::unique_ptr<dao::Recordset> OpenQueryDef(const QString& queryName, int type, const QVariantList& parameters)
{
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Retrieving data ..."));
    std::unique_ptr<dao::Recordset> rs;
    const std::shared_ptr<dao::Database> db = currentDatabase();
    std::shared_ptr<dao::QueryDef> query;
    if (db)
        query = db->QueryDefs(queryName);
    else
        dao::Err().Raise(dao::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));

    if (query) {
        bool bound = true;
        for (int i = 0; i < parameters.size(); ++i) {
            // Surplus values are an error: with two parameters and three values, i = 2 raises it
            // and the query is not run. Too few values are not caught here.
            if (i >= query->Parameters().Count()) {
                dao::Err().Raise(dao::errItemNotFound, QStringLiteral("Item not found in this collection."));
                bound = false;
                break;
            }
            query->Parameters(i).setValue(parameters.at(i).toString().trimmed());
        }
        if (bound)
            rs = query->OpenRecordset(type);
    }
    if (rs) {
        HourglassStack().Pop();
        return rs;
    }

    // The engine's number and description go to the log before later calls can change them; the
    // text shown names the query and its values.
    WriteLog(QString::number(dao::Err().Number) + QStringLiteral(": ") + dao::Err().Description);
    QString text = QStringLiteral("Unable to open Query: ") + queryName + QStringLiteral(" with parameters ");
    for (const QVariant& value : parameters)
        text += QStringLiteral("  ") + value.toString().trimmed();
    InternalError(text);
    HourglassStack().Pop();
    requestShutDown();
    return nullptr;
}

} // namespace ov
