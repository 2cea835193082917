#include "data/lifecycle/BackupDatabase.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/ZeroLength.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "base/DateText.h"
#include "data/EngineMessages.h"
#include "common/FileDialogs.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace ov {
namespace {

constexpr int kBackupDialogTitle = 10047;

bool isWorkTable(const QString& name)
{
    return name == QLatin1String("LabelTable") || name == QLatin1String("ReportTable");
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The tables whose rows a backup holds: the file's own, not the work tables
// the reports and labels fill.
bool backedUpTables(dao::Database& db, QStringList& names)
{
    dao::TableDefCollection& tables = db.TableDefs();
    const int count = tables.Count();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<dao::TableDef> table = tables(i);
        if (table && table->Attributes() == 0 && !isWorkTable(table->Name()))
            names << table->Name();
    }
    return !dao::Err().pending();
}

// The schema of a backup: a new file's, every text column taking the empty
// text. A plain file, but it never holds a row of the database.
bool makeSchemaFile(const QString& path)
{
    if (!CreateDatabaseSchema(path))
        return false;
    std::shared_ptr<dao::Database> db = dao::Workspaces(0)->OpenDatabase(path, true, false, QString());
    if (!db)
        return false;
    const bool ok = EnsureZeroLengthAllowed(*db);
    const dao::ErrObject failure = dao::Err();
    db->Close();
    if (!ok)
        dao::Err() = failure;
    return ok;
}

void recordBackupTime()
{
    const QDateTime when = ov::now();
    WriteIni(QStringLiteral("General"), QStringLiteral("LastBackupTime"), formatStoredDateTime(when));
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT LastBackupTime FROM DBInfo"));
    if (!rs || rs->EOF_())
        return;
    rs->Edit();
    rs->setValue(QStringLiteral("LastBackupTime"), when);
    UpdateWithRetry(*rs, QString());
    rs->Close();
}

} // namespace

void BackupDatabase()
{
    const QString proposed =
        NextFreeFileName(directories().BackupDir, QStringLiteral("OV Backup "), QStringLiteral(".ovd"));
    const QString path = AskSaveFileName(kBackupDialogTitle, QStringLiteral("Database"), proposed);
    if (path.isEmpty())
        return;
    BackupDatabaseTo(path);
}

bool BackupDatabaseTo(const QString& path)
{
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db)
        return false;
    // Replacing the file at the chosen path would replace the open database.
    if (sameFile(path, CurrentDatabasePath())) {
        ShowMessage(QStringLiteral("A backup cannot replace the database it is made from: '<%>'. Please choose "
                                   "another name for the backup."),
                    {path});
        return false;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    if (IsSymbolicLink(target)) {
        ShowMessage(QStringLiteral("'<%>' is a symbolic link, and a backup is never written through one.  Please "
                                   "choose another name for the backup."),
                    {path});
        return false;
    }
    const NameKind kind = KindOfName(target);
    if (kind == NameKind::Folder || kind == NameKind::Other) {
        ShowMessage(kind == NameKind::Folder
                        ? QStringLiteral("'<%>' is a folder, and a backup never replaces a folder.  Please choose "
                                         "another name for the backup.")
                        : QStringLiteral("'<%>' is no plain file (a named pipe or a device), and a backup never "
                                         "replaces one.  Please choose another name for the backup."),
                    {path});
        return false;
    }
    // A file another program has open would go on being written unseen.
    if (kind == NameKind::PlainFile && (dao::DatabaseInUse(target) || FileOpenElsewhere(target))) {
        ShowMessage(QStringLiteral("'<%>' is in use by another program, so the backup cannot replace it.  Please "
                                   "choose another name for the backup."),
                    {path});
        return false;
    }

    // Everything is made in a private folder beside the target and put in
    // place in one rename once it is whole: an earlier backup of that name
    // stays until then, and a failure leaves nothing behind but what was
    // there before.
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Making a backup database, ") + path);
    dao::Err().Clear();
    RemoveLeftoverWorkFolders(target);
    WorkFolder work(target);
    bool made = false;
    if (work.isValid()) {
        // The copy is written in one pass, keyed like the database before any
        // row goes in (its password opens it), and built as compaction
        // builds a file.
        const QString schema = work.filePath(QStringLiteral("schema.ovd"));
        const QString copy = work.filePath(QStringLiteral("backup.ovd"));
        QStringList tables;
        made = makeSchemaFile(schema) && backedUpTables(*db, tables)
               && db->WriteBackup(schema, copy, tables, CurrentDatabasePassword());
        if (made) {
            dao::Err().Clear();
            made = MakePrivate(copy) && SyncFile(copy) && PutFileInPlace(copy, target) == PlaceResult::Placed;
            if (!made)
                dao::Errors().raise(3043, QStringLiteral("Disk or network error."));
        }
    } else {
        dao::Errors().raise(3043, work.errorString());
    }
    if (!made) {
        const dao::ErrObject failure = dao::Err();
        HourglassStack().Pop();
        dao::Err() = failure;
        ErrorMessage(QStringLiteral("The backup database '<%>' could not be made."), {path});
        dao::Err().Clear();
        return false;
    }
    recordBackupTime();
    HourglassStack().Pop();
    // Said where the user looks after a long command: it worked, and where
    // the copy is.
    ShowStatusText(QStringLiteral("The backup database was written to '<%>'."), {target});
    return true;
}

} // namespace ov
