/*
 * Hands out and sets record numbers by editing one counter row in IDTable. Both public functions
 * loop over the same steps: open the row afresh, edit NextID, update, and on failure let
 * isTransientConflict decide whether to go round again silently. They part on other failures:
 * GetNextID lets the user choose between another try and shutdown, while SetNextID reports the
 * conflict and stops.
 */
#include "data/access/RecordNumbers.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "data/access/SqlText.h"
#include "engine/Dao.h"
#include "common/Messages.h"

namespace ov {
namespace {

constexpr int kReadRetryQuestion = 10027;
const char* const kConflictText = "Conflict accessing IDTable";
const char* const kMissingRowText = "The Table/Field combination could not be found in the ID table";
// A lock held by another writer: the engine has already waited for it, so
// a few more rounds are tried before the user is asked.
constexpr int kSilentLockRetries = 5;

QString counterSql(const QString& table, const QString& field)
{
    return QStringLiteral("SELECT * FROM IDTable WHERE TableName=") + SQLQuote(table)
           + QStringLiteral(" AND FieldName=") + SQLQuote(field);
}

// The conflict message with the engine's error, then the give-up choice.
// True to try again; on No, ShutDown has been asked for.
bool askAfterConflict()
{
    // Taken before ErrorMessage and Clear, so the question can still show the engine's own text.
    const QString description = dao::Err().Description;
    ErrorMessage(QString::fromLatin1(kConflictText));
    const bool again = AskYesNo(kReadRetryQuestion, {description}) == PromptAnswer::Yes;
    dao::Err().Clear();
    if (!again)
        requestShutDown();
    return again;
}

std::unique_ptr<dao::Recordset> openCounter(const QString& sql)
{
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db) {
        // Raised like an engine error, so callers handle a missing database just as they handle a
        // failed open.
        dao::Err().Raise(dao::errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        return nullptr;
    }
    std::unique_ptr<dao::Recordset> rs = db->OpenRecordset(sql, dao::dbOpenDynaset);
    // False means optimistic locking: Edit takes no lock, and a change by another writer shows up
    // as an error at Update.
    if (rs)
        rs->setLockEdits(false);
    return rs;
}

// Another writer changed or held the row: read it again without asking.
bool isTransientConflict(int number, int& lockRounds)
{
    if (number == dao::errWriteConflict || number == dao::errRecordDeleted)
        return true;
    // The caller's counter runs for its whole call. Locks 1 to 5 are retried silently and the
    // sixth is not; after a Yes the count is not reset, so each further lock asks at once.
    return number == dao::errLocked && ++lockRounds <= kSilentLockRetries;
}

} // namespace

int GetNextID(const QString& table, const QString& field, int count, int* first, int* last)
{
    const QString sql = counterSql(table, field);
    int lockRounds = 0;
    for (;;) {
        std::unique_ptr<dao::Recordset> rs = openCounter(sql);
        if (!rs) {
            if (isTransientConflict(dao::Err().Number, lockRounds)) {
                dao::Err().Clear();
                continue;
            }
            if (askAfterConflict())
                continue;
            return -1;
        }
        // A missing counter row is neither created nor retried, since another read would not bring
        // it.
        if (rs->EOF_()) {
            InternalError(QString::fromLatin1(kMissingRowText));
            return -1;
        }
        const double next = rs->value(QStringLiteral("NextID")).toDouble();
        // With NextID 40 and count 3 the row becomes 43, first is 40, last is 42 and 40 is
        // returned. The outputs are set only after Update succeeds, so a -1 leaves them untouched.
        if (rs->Edit() && rs->setValue(QStringLiteral("NextID"), next + count) && rs->Update()) {
            const int number = static_cast<int>(next);
            if (first)
                *first = number;
            if (last)
                *last = number + count - 1;
            return number;
        }
        // Saved before CancelUpdate, which may change the error state.
        const int failure = dao::Err().Number;
        rs->CancelUpdate();
        rs.reset();
        if (isTransientConflict(failure, lockRounds)) {
            dao::Err().Clear();
            continue;
        }
        if (!askAfterConflict())
            return -1;
    }
}

void SetNextID(const QString& table, const QString& field, int value)
{
    const QString sql = counterSql(table, field);
    int lockRounds = 0;
    for (;;) {
        std::unique_ptr<dao::Recordset> rs = openCounter(sql);
        // Unlike in GetNextID, a failed open ends the call without a silent retry.
        if (!rs) {
            ErrorMessage(QString::fromLatin1(kConflictText));
            dao::Err().Clear();
            return;
        }
        if (rs->EOF_()) {
            InternalError(QString::fromLatin1(kMissingRowText));
            return;
        }
        // A retry writes the same value again, whatever number another writer has put there
        // meanwhile.
        if (rs->Edit() && rs->setValue(QStringLiteral("NextID"), double(value)) && rs->Update())
            return;
        const int failure = dao::Err().Number;
        rs->CancelUpdate();
        if (isTransientConflict(failure, lockRounds)) {
            dao::Err().Clear();
            continue;
        }
        ErrorMessage(QString::fromLatin1(kConflictText));
        dao::Err().Clear();
        return;
    }
}

} // namespace ov
