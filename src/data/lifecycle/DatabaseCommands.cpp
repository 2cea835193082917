/*
 * Carries out the commands that create, open and repair database files. The ones that ask for a
 * name pass the chosen path to a function that does the work and reports failure itself. Creating
 * and opening share one sequence: close the current database, set CurrentDatabasePath, call
 * OpenDatabaseFile, and empty the path again if that fails. Repair works on a closed file and
 * turns the result of CheckAndCompactDatabaseFile into a message.
 */
#include "data/lifecycle/DatabaseCommands.h"

#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/ConnectText.h"
#include "data/DataEvents.h"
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

constexpr int kNotValidDatabaseText = 10016;
constexpr int kRepairFailedText = 10039;
constexpr int kRepairedText = 10040;

bool isCurrentDatabase(const QString& path)
{
    if (!currentDatabase() || CurrentDatabasePath().isEmpty())
        return false;
    // Canonical paths see through links and "..", but are empty for a missing file, so two
    // different missing files would compare equal. Absolute paths are used unless both exist.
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

    // The file is made and initialised in a private folder beside the chosen
    // name and takes that name in one rename once it is whole; a file there
    // is replaced only then, and never while another program has it open.
    const QString target = QFileInfo(path).absoluteFilePath();
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Creating new database"));
    // From here on, made carries the outcome: the first step that fails makes the later ones skip
    // their work, and all failures end in the one message below. The in-use tests apply only when
    // a file already lies at the target.
    bool made = !IsSymbolicLink(target)
                && !(QFileInfo::exists(target) && (dao::DatabaseInUse(target) || FileOpenElsewhere(target)));
    RemoveLeftoverWorkFolders(target);
    // Must live until the rename below, since the new file lies in its folder until then.
    WorkFolder work(target);
    const QString fresh = work.filePath(QStringLiteral("new.ovd"));
    made = made && work.isValid() && CreateDatabaseSchema(fresh);
    if (made) {
        HourglassStack().Push(kHourglassPointer, QStringLiteral("Initializing new database"));
        made = InitializeNewDatabase(fresh);
        HourglassStack().Pop();
    }
    // The order matters: access is narrowed and the contents are synced before the rename, so the
    // chosen name never stands for a half-written file.
    made = made && MakePrivate(fresh) && SyncFile(fresh) && PutFileInPlace(fresh, target) == PlaceResult::Placed;
    HourglassStack().Pop();
    if (!made) {
        dao::Err().Clear();
        ShowMessage(QStringLiteral("The database '<%>' was not created successfully."), {path});
        return false;
    }

    // Another database may still be open here, and it is closed only now, so a failed creation
    // leaves it open. If the target itself was the open one, it was closed above and this call
    // does nothing.
    CloseDatabase();
    CurrentDatabasePath() = target;
    if (!OpenDatabaseFile(target)) {
        CurrentDatabasePath().clear();
        return false;
    }
    emit dataNotifier().databaseCreated(target);
    return true;
}

bool OpenExistingDatabaseFile(const QString& path, bool administration)
{
    // Tested before CloseDatabase, so a wrong path leaves the current database open.
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("The specified file, <%>, does not exist"), {path});
        return false;
    }
    CloseDatabase();
    // These entries are blanked before the open and stay blank even when it fails.
    for (const char* key :
         {"LastViewType", "LastViewLocations", "LastViewCategories", "LastViewReminders", "LastViewSearch Results"})
        WriteIni(QStringLiteral("Browser"), QString::fromLatin1(key), QString());
    CurrentDatabasePath() = path;
    if (!OpenDatabaseFile(path, administration)) {
        // The former database is already closed, so after a failure none is current and the path
        // must not name one.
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
    // The open database is in use by this very instance, and the check
    // cannot have it: closed first when the user agrees.
    if (currentDatabase()
        && QFileInfo(path).canonicalFilePath() == QFileInfo(CurrentDatabasePath()).canonicalFilePath()) {
        if (AskYesNo(QStringLiteral("'<%>' is the database open now.  It must be closed before it can be checked and "
                                    "repaired.\n\nClose it and check it now?"),
                     {path})
            != PromptAnswer::Yes)
            return;
        // The result is judged by its effect: if a database is still current afterwards, the
        // repair is not started.
        CloseDatabase();
        if (currentDatabase())
            return;
    }
    RepairDatabaseFile(path);
}

bool RepairDatabaseFile(const QString& path)
{
    if (IsForeignDatabaseFile(path)) {
        ShowMessage(kNotValidDatabaseText, {path});
        return false;
    }
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Checking database file..."));
    // Compaction::Always means that a healthy file is copied and compacted too, not just checked.
    const FileRunResult run = CheckAndCompactDatabaseFile(path, CheckDepth::Full, Compaction::Always);
    HourglassStack().Pop();
    // The run also reports SkippedInUse when a compacted copy could not be put in place, but
    // checked is true then. In this branch it means that the file could not be held at all. The
    // run hands back its findings as a result, so an error is raised here for the message, though
    // a check error never overwrites one already pending. It is cleared afterwards, so the caller
    // gets only false.
    if (!run.checked) {
        if (run.compaction == CompactOutcome::SkippedInUse)
            dao::Errors().raise(dao::errFileInUse,
                                QStringLiteral("Could not use '%1'; file already in use.").arg(path));
        else if (run.checkError != 0 && !dao::Err().pending())
            dao::Errors().raise(run.checkError, QStringLiteral("The file could not be checked."));
        ErrorMessage(kRepairFailedText, {path});
        dao::Err().Clear();
        return false;
    }
    // Has to come before the test of damaged: the run sets damaged back to false when the rebuilt
    // copy did not take the file's place, and the code below would then report a repair.
    if (run.repairNotApplied) {
        ShowMessage(QStringLiteral("Database <%> is damaged, and it was not repaired: the damaged original could not "
                                   "be kept beside it under a name of its own, or the file came into use meanwhile.  "
                                   "Nothing was changed.  Make room in its folder, close it everywhere else, and try "
                                   "again."),
                    {path});
        return false;
    }
    if (run.damaged && !run.keptOriginal.isEmpty())
        ShowMessage(QStringLiteral("Database <%> was repaired successfully: it was damaged and now holds everything "
                                   "that could be read from it.  The damaged original is kept as '<%>'."),
                    {path, run.keptOriginal});
    else
        ShowMessage(kRepairedText, {path});
    return true;
}

} // namespace ov
