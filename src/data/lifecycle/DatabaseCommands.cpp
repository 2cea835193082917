#include "data/lifecycle/DatabaseCommands.h"

#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/LifecycleHooks.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "common/FileDialogs.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace ov {
namespace {

constexpr int kRepairFailedText = 10039;
constexpr int kRepairedText = 10040;

bool isCurrentDatabase(const QString& path)
{
    if (!currentDatabase() || CurrentDatabasePath().isEmpty())
        return false;
    const QFileInfo a(path), b(CurrentDatabasePath());
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

} // namespace

void CreateNewDatabase()
{
    const QString proposed = NextFreeFileName(directories().DataDir, QStringLiteral("db"), QStringLiteral(".ovd"));
    const QString path =
        AskSaveFileName(QStringLiteral("Select a name for the new database"), QStringLiteral("Database"), proposed);
    if (path.isEmpty())
        return;
    CreateNewDatabaseAt(path);
}

bool CreateNewDatabaseAt(const QString& path)
{
    // Making the file replaces whatever is at the path: when that is the open
    // database, close it (with its backup question) before it goes.
    if (isCurrentDatabase(path))
        CloseDatabase();

    HourglassStack().Push(kHourglassPointer, QStringLiteral("Creating new database"));
    bool made = CreateDatabaseSchema(path);
    if (made) {
        HourglassStack().Push(kHourglassPointer, QStringLiteral("Initializing new database"));
        made = InitializeNewDatabase(path);
        HourglassStack().Pop();
    }
    HourglassStack().Pop();
    if (!made) {
        QFile::remove(path);
        dao::Err().Clear();
        ShowMessage(QStringLiteral("The database '<%>' was not created successfully."), {path});
        return false;
    }

    CloseDatabase();
    CurrentDatabasePath() = path;
    if (!OpenDatabaseFile(path)) {
        CurrentDatabasePath().clear();
        return false;
    }
    callSetMenusDatabaseOpen();
    callShowLocationList();
    return true;
}

bool OpenExistingDatabaseFile(const QString& path, bool administration)
{
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("The specified file, <%>, does not exist"), {path});
        return false;
    }
    CloseDatabase();
    for (const char* key : {"LastViewType", "LastViewLocations", "LastViewCategories", "LastViewReminders",
                            "LastViewSearch Results"})
        WriteIni(QStringLiteral("Browser"), QString::fromLatin1(key), QString());
    CurrentDatabasePath() = path;
    if (!OpenDatabaseFile(path, administration)) {
        CurrentDatabasePath().clear();
        return false;
    }
    return true;
}

void CheckAndRepairDatabase()
{
    const QString path = AskOpenFileName(QStringLiteral("Select a file to repair"), QStringLiteral("Database"));
    if (path.isEmpty() || !FileExists(path))
        return;
    RepairDatabaseFile(path);
}

bool RepairDatabaseFile(const QString& path)
{
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Checking database file..."));
    bool repaired = false;
    for (const QString& connect : DatabaseConnectCandidates()) {
        dao::Err().Clear();
        repaired = dao::RepairDatabase(path, connect);
        if (repaired || dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    if (!repaired) {
        ErrorMessage(kRepairFailedText, {path});
        dao::Err().Clear();
        HourglassStack().Pop();
        return false;
    }
    CompactDatabaseFile(path);
    HourglassStack().Pop();
    ShowMessage(kRepairedText, {path});
    return true;
}

} // namespace ov
