#include "data/lifecycle/OpenDatabaseFile.h"

#include "data/ZeroLength.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/LifecycleHooks.h"
#include "data/lifecycle/UpgradeDatabase.h"
#include "data/EngineMessages.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

namespace ov {
namespace {

constexpr int kNotValidDatabaseText = 10016;
constexpr int kNoSharedAccessText = 10038;

std::shared_ptr<dao::Database> openShared(const QString& path)
{
    dao::Workspace* ws = dao::Workspaces(0);
    std::shared_ptr<dao::Database> db;
    for (const QString& connect : DatabaseConnectCandidates()) {
        dao::Err().Clear();
        db = ws->OpenDatabase(path, false, false, connect);
        if (db || dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    return db;
}

void reportOpenFailure(const QString& path)
{
    switch (dao::Err().Number) {
    case dao::errUnrecognizedFormat:
        ShowMessage(kNotValidDatabaseText, {path});
        break;
    case dao::errOpenedExclusively:
        ErrorMessage(QStringLiteral("Can't open database '<%>' with admin permission."), {path});
        break;
    default:
        ErrorMessage(kNoSharedAccessText, {path});
        break;
    }
    dao::Err().Clear();
}

bool failOpen()
{
    currentDatabase().reset();
    CurrentDatabasePath().clear();
    return false;
}

} // namespace

void ValidateDatabaseFile(const QString& path)
{
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Validating database..."));
    bool repairable = true;
    for (const QString& connect : DatabaseConnectCandidates()) {
        dao::Err().Clear();
        if (dao::RepairDatabase(path, connect) || dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    // A file that is no database at all is reported once, by the open.
    if (dao::Err().Number == dao::errUnrecognizedFormat)
        repairable = false;
    dao::Err().Clear();
    if (repairable)
        CompactDatabaseFile(path);
    HourglassStack().Pop();
}

bool OpenDatabaseFile(const QString& path, bool administration)
{
    Q_UNUSED(administration);
    if (currentDatabase()) {
        currentDatabase()->Close();
        currentDatabase().reset();
    }
    if (options().SkipOpenRepair != -1)
        ValidateDatabaseFile(path);

    dao::Err().Clear();
    std::shared_ptr<dao::Database> db = openShared(path);
    if (!db) {
        reportOpenFailure(path);
        return failOpen();
    }

    // Checked before anything is written: a file of another program is left
    // exactly as it was.
    if (!HasDBInfoTable(*db)) {
        dao::Err().Clear();
        ShowMessage(kNotValidDatabaseText, {path});
        db->Close();
        return failOpen();
    }

    currentDatabase() = db;
    CurrentDatabasePath() = path;
    UpgradeDatabase(*db);
    EnsureZeroLengthAllowed(*db);
    CreateStoredQueries(*db);

    if (dao::Err().pending()) {
        ShowEngineErrors();
        dao::Err().Clear();
        return true;
    }
    callSetMainCaption(MainCaption(path));
    WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), path);
    return true;
}

} // namespace ov
