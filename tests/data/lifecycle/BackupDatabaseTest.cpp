/*
 * Checks the backup of the open database into a new file. SetUp opens a database and fills its
 * tables, so a backup can be compared with its source row by row. The successful cases look at the
 * copy's contents, its password and the recorded time of the backup. The failing cases check that
 * a message is shown and, where the backup could not be made, that no file is left behind and no
 * time is recorded. The last test goes through the file dialog and cancels it.
 */
#include "LifecycleFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "engine/detail/KeyCache.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <map>
#include <string>
#include <vector>

namespace {

using ovtest::LifecycleTest;

class BackupDatabaseTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        ov::options().SkipOpenRepair = -1;
        file = makeFilingFile();
        ASSERT_TRUE(ov::OpenDatabaseFile(file));
        fill(*ov::currentDatabase());
    }
    dao::Database& db() { return *ov::currentDatabase(); }

    // Rows in every table, awkward values included.
    void fill(dao::Database& d)
    {
        exec(
            d,
            QStringLiteral(
                "INSERT INTO Categories (CatID, CatName, CatNote, Viewable) VALUES (1, 'Bills', 'Paid and unpaid', -1)"));
        // The doubled apostrophes are SQL quoting; the stored name is O'Brien's, a value that
        // breaks any copying that builds SQL without quoting.
        exec(d, QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES (2, 'O''Brien''s', 0)"));
        exec(d, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable, ReviewFreqString) "
                               "VALUES (1, 'Cabinet', 3, -1, 'Every month')"));
        // Each %1 takes the row number, so the action dates run from January 1 to January 3, 2027,
        // and the three papers differ in every numbered field.
        for (int n = 1; n <= 3; ++n)
            exec(d, QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, CatID, "
                                   "ActionDate, Status) VALUES (%1, %1, '%1', 1, 'Paper %1', 'tax, 2026', 1, "
                                   "#1/%1/2027#, 1)")
                        .arg(n));
        // The note is an empty string here, while the rows above leave it out. A copy has to keep
        // the two apart.
        exec(d, QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, ItemNote) VALUES "
                               "(4, 1, '1', -50, 'Tossed', '')"));
        exec(d, QStringLiteral("INSERT INTO EmptiedTrash (ID, NumItemID, LocID, ItemName) VALUES (5, 2, -50, 'Gone')"));
        exec(d,
             QStringLiteral("INSERT INTO Transfers (TransferID, OldLocID, OldItemID, NewLocID, NewItemID, "
                            "IsConfirmed, TransferDate, TransferType) VALUES (1, 1, 2, -50, 1, 0, #12/1/2026#, 'M')"));
        // Numbers 1 to 4 are in Items and 5 is in EmptiedTrash, so 6 is the next free one.
        exec(d, QStringLiteral("UPDATE IDTable SET NextID = 6 WHERE TableName = 'Items'"));
    }
    // Every ordinary table's rows, ordered, as read through the engine.
    // As text with each value's type, so that a difference reads plainly.
    std::vector<std::string> tableRows(dao::Database& d, const QString& table)
    {
        // The same bracketed list serves for selecting and for sorting. Ordering by every column
        // makes the result independent of the order in which the rows are stored.
        QStringList names;
        for (const auto& f : d.TableDefs(table)->Fields())
            names << QStringLiteral("[") + f->Name() + QStringLiteral("]");
        std::vector<std::string> out;
        for (const QVariantList& row :
             rows(d, QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
                         + QStringLiteral(" ORDER BY ") + names.join(QStringLiteral(", ")))) {
            QStringList cells;
            // Null gets a word of its own and other values carry their type, so an empty string,
            // written as "QString:", cannot pass for Null, nor a number for the same digits as
            // text.
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("Null")
                                     : QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString());
            out.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return out;
    }
    QString file;
};

TEST_F(BackupDatabaseTest, CopyOpensWithThePasswordAndHoldsEveryRow)
{
    // These two tables exist in the source just to show that the backup leaves them out, even when
    // they hold rows.
    makeTable(db(), QStringLiteral("LabelTable"), {QStringLiteral("A")});
    makeTable(db(), QStringLiteral("ReportTable"), {QStringLiteral("B")});
    exec(db(), QStringLiteral("INSERT INTO LabelTable (A) VALUES (1)"));
    exec(db(), QStringLiteral("INSERT INTO ReportTable (B) VALUES (2)"));

    // The rows are read before the backup, because the backup itself then changes LastBackupTime
    // in the open database, and the copy does not hold that change.
    std::map<QString, std::vector<std::string>> original;
    for (int i = 0; i < db().TableDefs().Count(); ++i) {
        const QString table = db().TableDefs(i)->Name();
        original[table] = tableRows(db(), table);
    }
    // Eight tables of a new file and the two made above.
    EXPECT_EQ(original.size(), 10u);

    const QString backup = path(QStringLiteral("backup.ovd"));
    ASSERT_TRUE(ov::BackupDatabaseTo(backup));
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(ov::StatusText(),
              QStringLiteral("The backup database was written to '%1'.").arg(QFileInfo(backup).absoluteFilePath()));

    EXPECT_FALSE(dao::Workspaces(0)->OpenDatabase(backup, false, false, QString())) << "the copy has a password";
    EXPECT_EQ(dao::Err().Number, dao::errNotValidPassword);
    // The refused open was expected; its error is cleared so that the number printed for the next
    // open can only be its own.
    dao::Err().Clear();
    auto copy = openShared(backup);
    ASSERT_TRUE(copy) << dao::Err().Number;

    int compared = 0;
    for (const auto& [table, rowsBefore] : original) {
        if (table == QLatin1String("LabelTable") || table == QLatin1String("ReportTable"))
            continue;
        ASSERT_TRUE(copy->TableDefs(table)) << qPrintable(table);
        EXPECT_EQ(tableRows(*copy, table), rowsBefore) << qPrintable(table);
        EXPECT_FALSE(rowsBefore.empty()) << qPrintable(table) << " should hold rows for the comparison to mean much";
        ++compared;
    }
    // Ensures that the loop really compared the eight tables and did not pass by skipping them.
    EXPECT_EQ(compared, 8);
    EXPECT_FALSE(copy->TableDefs(QStringLiteral("LabelTable")));
    EXPECT_FALSE(copy->TableDefs(QStringLiteral("ReportTable")));
    // Looking up the two absent tables may leave an error pending, which is removed before going
    // on.
    dao::Err().Clear();
    copy->Close();

    // The time of the backup in both places; the copy keeps the older one.
    EXPECT_EQ(iniValue(QStringLiteral("General"), QStringLiteral("LastBackupTime")),
              ov::formatStoredDateTime(fixedNow));
    // The database records the same moment as the settings file, both taken from the fixture's
    // fixed time.
    EXPECT_EQ(value(db(), QStringLiteral("SELECT LastBackupTime FROM DBInfo")).toDateTime(), fixedNow);
}

// The backup is keyed with the open file's key: no key derivation of its
// own, and the password alone opens it in the sqlcipher tool.
TEST_F(BackupDatabaseTest, BackupDerivesNoKeyAndOpensInTheToolWithThePassword)
{
    // A counter of key derivations is read before and after; the same value means that the backup
    // used the key already at hand.
    const int before = dao::detail::keyDerivations();
    const QString backup = path(QStringLiteral("backup.ovd"));
    ASSERT_TRUE(ov::BackupDatabaseTo(backup));
    EXPECT_EQ(dao::detail::keyDerivations(), before);

    QString password = ov::DatabasePassword();
    password.replace(QLatin1Char('\''), QLatin1String("''"));
    QProcess cli;
    cli.start(QStringLiteral("/usr/bin/sqlcipher"), {backup});
    cli.write(QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(password).toUtf8());
    // Closing the input tells the tool that no more commands follow; without it the tool would
    // wait for more and the test would run into its time limit.
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(20000));
    // Standard error is added to the output, so an error message from the tool fails the
    // comparison too. The 4 is the three papers and the tossed item.
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError()).trimmed(),
              QStringLiteral("4"));
}

TEST_F(BackupDatabaseTest, FolderThatCannotBeWrittenReportsTheFailure)
{
    // Tests run as root, who may write anywhere: a folder under a plain file
    // cannot be made by anyone.
    ASSERT_TRUE(dir.write(QStringLiteral("plainfile"), "x"));
    // The path treats the plain file as a folder, so making the backups folder fails whatever
    // rights the user has.
    const QString backup = dir.filePath(QStringLiteral("plainfile/backups/backup.ovd"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(backup));
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("The backup database '%1' could not be made.").arg(backup)))
        << qPrintable(prompts->last().text);
    EXPECT_FALSE(QFile::exists(backup));
    // Neither place may record a time for a backup that was not made; otherwise the question at
    // closing would name a backup that does not exist.
    EXPECT_TRUE(iniValue(QStringLiteral("General"), QStringLiteral("LastBackupTime")).isEmpty());
    EXPECT_TRUE(value(db(), QStringLiteral("SELECT LastBackupTime FROM DBInfo")).isNull());
}

TEST_F(BackupDatabaseTest, TableTheFreshCopyLacksFailsTheBackup)
{
    // A newly made database has no Keywords table, so its rows have nowhere to go. The whole
    // backup fails rather than leaving the table out quietly.
    makeTable(db(), QStringLiteral("Keywords"), {QStringLiteral("KeywordID")});
    const QString backup = path(QStringLiteral("backup.ovd"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(backup));
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("The backup database '%1' could not be made.").arg(backup)));
    EXPECT_FALSE(QFile::exists(backup)) << "no half backup is left to be mistaken for a whole one";
    EXPECT_TRUE(value(db(), QStringLiteral("SELECT LastBackupTime FROM DBInfo")).isNull());
}

TEST_F(BackupDatabaseTest, BackupOverTheOpenDatabaseIsRefused)
{
    prompts->expectMessage();
    EXPECT_FALSE(ov::BackupDatabaseTo(file));
    ASSERT_TRUE(ov::currentDatabase());
    // All four items can still be read through the open connection, so the refusal came before
    // anything was written over the file.
    EXPECT_EQ(value(db(), QStringLiteral("SELECT Count(*) FROM Items")).toInt(), 4) << "the open file is untouched";
}

TEST_F(BackupDatabaseTest, DialogProposesTheNextFreeNameAndCancelChangesNothing)
{
    // The file is no database at all: its name alone makes number 1 taken, and the dialog has to
    // propose number 2.
    ASSERT_TRUE(dir.write(QStringLiteral("OV Backup 1.ovd"), "taken"));
    // The scripted dialog returns no file name, as it does when the user cancels.
    prompts->expectFile(QString());
    ov::BackupDatabase();
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Choose a name for the backup database file"));
    EXPECT_TRUE(prompts->last().file.defaultName.endsWith(QStringLiteral("OV Backup 2.ovd")))
        << qPrintable(prompts->last().file.defaultName);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("OV Backup 2.ovd"))));
    EXPECT_TRUE(iniValue(QStringLiteral("General"), QStringLiteral("LastBackupTime")).isEmpty());
}

} // namespace
