// New filing databases: the file that CreateDatabaseSchema and
// InitializeNewDatabase make, read back through the engine and through the
// sqlcipher command-line tool.

#include "NewDatabaseFixture.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/StoredQueries.h"
#include "engine/Dao.h"

#include "ov_version.h"

#include <QFile>
#include <functional>
#include <QProcess>
#include <QStringList>

namespace ovtest {
namespace {

// The layout every filing database has after initialisation, one line per
// field: name, type, size, attributes, allows "" (Y/N), default (- for none),
// stored position; then one line per index: name, fields, P when primary.
const char* const kExpectedSchema = R"(Categories
  CatID 4 4 1 N 0 1
  CatName 10 50 2 Y - 2
  CatNote 12 0 2 Y - 3
  Viewable 1 1 1 N - 4
  index CategoryName +CatName
  index PrimaryKey +CatID P
  index Viewable +Viewable
DBInfo
  ID 4 4 17 N - 1
  ProgramName 10 50 2 Y - 2
  Version 10 50 2 Y - 3
  DateCreated 8 8 1 N - 4
  LastBackupTime 8 8 1 N - 5
  MajorVer 4 4 1 N 0 6
  MinorVer 4 4 1 N 0 7
  RevisionVer 4 4 1 N 0 8
  index PrimaryKey +ID P
EmptiedTrash
  ID 4 4 1 N 0 0
  NumItemID 7 8 1 N 0 1
  TextItemID 10 255 2 Y - 2
  LocID 4 4 1 N 0 3
  ItemName 10 255 2 Y - 4
  Keywords 12 0 2 Y - 5
  CatID 4 4 1 N 0 6
  ActionDate 8 8 1 N - 7
  DateCreated 8 8 1 N - 8
  ReviewFreq 4 4 1 N 0 9
  ItemNote 12 0 2 Y - 10
  IsTagged 1 1 1 N - 11
  Status 4 4 1 N 0 15
  index ActionDate +ActionDate
  index CatID +CatID
  index DateCreated +DateCreated
  index FileID +NumItemID
  index IsTagged +IsTagged
  index ItemName +ItemName
  index LocationID +LocID
  index LocationFileID +LocID;+NumItemID
  index PrimaryKey +ID P
  index Status +Status
  index TextItemID +TextItemID
IDTable
  TableName 10 50 2 Y - 1
  FieldName 10 50 2 Y - 2
  NextID 7 8 1 N 0 3
  index FieldName +FieldName
  index TableName +TableName
Items
  ID 4 4 1 N 0 1
  NumItemID 7 8 1 N 0 2
  TextItemID 10 255 2 Y - 3
  LocID 4 4 1 N 0 4
  ItemName 10 255 2 Y - 5
  Keywords 12 0 2 Y - 6
  CatID 4 4 1 N 0 7
  ActionDate 8 8 1 N - 8
  DateCreated 8 8 1 N - 9
  ReviewFreq 4 4 1 N 0 10
  ItemNote 12 0 2 Y - 11
  IsTagged 1 1 1 N - 12
  Status 4 4 1 N 0 16
  index ActionDate +ActionDate
  index CatID +CatID
  index DateCreated +DateCreated
  index FileID +NumItemID
  index IsTagged +IsTagged
  index ItemName +ItemName
  index LocationID +LocID
  index LocationFileID +LocID;+NumItemID
  index PrimaryKey +ID P
  index Status +Status
  index TextItemID +TextItemID
Locations
  LocID 4 4 1 N 0 1
  LocName 10 50 2 Y - 2
  LocNote 12 0 2 Y - 3
  DateCreated 8 8 1 N - 4
  AllowDecimals 1 1 1 N - 5
  MaxCapacity 4 4 1 N 0 7
  Viewable 1 1 1 N - 8
  ReviewFreqString 10 50 2 Y - 9
  index LocName +LocName
  index PrimaryKey +LocID P
  index Viewable +Viewable
StatusTypes
  Status 4 4 1 N 0 2
Transfers
  TransferID 4 4 1 N 0 1
  OldLocID 4 4 1 N 0 2
  OldItemID 4 4 1 N 0 3
  OldItemRecID 4 4 1 N 0 4
  NewLocID 4 4 1 N 0 5
  NewItemID 4 4 1 N 0 6
  NewItemRecID 4 4 1 N 0 7
  IsConfirmed 1 1 1 N - 8
  TransferDate 8 8 1 N - 9
  ConfirmDate 8 8 1 N - 10
  IsCancelled 1 1 1 N - 11
  TransferType 10 1 2 Y - 12
  index PrimaryKey +TransferID P
)";

// The file's schema in the form of kExpectedSchema; problems that the form
// does not show (required fields, unique indexes, table attributes) are
// reported as lines of their own.
QString describeSchema(dao::Database& db)
{
    // Tables, fields and indexes are listed in the order their collections give them, so a change
    // of order shows up as a difference just as a missing entry does.
    QStringList lines;
    dao::TableDefCollection& tables = db.TableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        std::shared_ptr<dao::TableDef> table = tables(t);
        lines << table->Name();
        // A table without attributes adds no line, and since kExpectedSchema has none, a single
        // attribute is enough to make the comparison fail.
        if (table->Attributes() != 0)
            lines << QStringLiteral("  attributes %1").arg(table->Attributes());
        for (const std::shared_ptr<dao::Field>& f : table->Fields()) {
            // An empty default is printed as "-" to keep seven columns. Categories.CatName, of
            // type 10 and size 50, with attributes 2, "" allowed, no default and position 2,
            // becomes "  CatName 10 50 2 Y - 2".
            lines << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7")
                         .arg(f->Name())
                         .arg(f->Type())
                         .arg(f->Size())
                         .arg(f->Attributes())
                         .arg(f->AllowZeroLength() ? "Y" : "N")
                         .arg(f->DefaultValue().isEmpty() ? QStringLiteral("-") : f->DefaultValue())
                         .arg(f->OrdinalPosition());
            if (f->Required())
                lines << QStringLiteral("  required %1").arg(f->Name());
        }
        for (const std::shared_ptr<dao::Index>& ix : table->Indexes()) {
            lines << QStringLiteral("  index %1 %2%3").arg(ix->Name(), ix->Fields(), ix->Primary() ? " P" : "");
            // A primary index is expected to be unique and the others not, so a line appears only
            // when the two flags differ, whichever of them is set.
            if (ix->Unique() != ix->Primary())
                lines << QStringLiteral("  unique %1").arg(ix->Name());
        }
    }
    // The closing newline matches the one that ends the last line of kExpectedSchema; join puts
    // newlines only between lines.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList queryNames(dao::Database& db)
{
    QStringList names;
    dao::QueryDefCollection& queries = db.QueryDefs();
    for (int i = 0; i < queries.Count(); ++i)
        names << queries(i)->Name();
    // Sorting makes the result independent of the order in which the collection holds the queries.
    names.sort();
    return names;
}

// Every row of a snapshot, its columns joined by "|" (Null shown as "<null>").
QStringList rows(dao::Database& db, const QString& sql)
{
    QStringList out;
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // A failed open comes back as one row holding the engine's description, so the caller's
    // comparison fails and prints the cause instead of an empty list.
    if (!rs)
        return {QStringLiteral("<open failed: %1>").arg(dao::Err().Description)};
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList values;
        for (int c = 0; c < rs->Fields().Count(); ++c) {
            const QVariant v = rs->Fields(c).Value();
            // Null gets a mark of its own so that it can be told from an empty string, and dates
            // get a fixed format so that the expected texts do not depend on the locale.
            values << (v.isNull() ? QStringLiteral("<null>")
                       : v.typeId() == QMetaType::QDateTime
                           ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           : v.toString());
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

TEST_F(NewDatabaseTest, FileHoldsExactlyTheTablesFieldsAndIndexes)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    // Compared as one text, so anything beyond the expected layout fails the test as surely as
    // something left out.
    EXPECT_EQ(describeSchema(*db).toStdString(), std::string(kExpectedSchema));
}

TEST_F(NewDatabaseTest, FileHoldsTheThreeStoredQueriesWithTheirTexts)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db);
    EXPECT_EQ(queryNames(*db), (QStringList{"Q_CountLocIDStatuses", "Q_CountOpenFolders", "Q_LocationStatusCross"}));
    for (const ov::schema::StoredQueryText& q : ov::schema::creationQueries()) {
        std::shared_ptr<dao::QueryDef> def = db->QueryDefs(QString::fromLatin1(q.name));
        ASSERT_TRUE(def) << q.name;
        // Only the text read from the engine is normalized; the one from creationQueries is merely
        // trimmed, so it has to be written in the normalized form already.
        EXPECT_EQ(ov::schema::normalizedQueryText(def->SQL()), QString::fromLatin1(q.sql).trimmed()) << q.name;
    }
    // The location list reads the chain of three: one row per location, the
    // Trash with no open container.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT LocID, Status FROM Q_CountOpenFolders")),
              QStringList{QStringLiteral("-50|0")});
}

TEST_F(NewDatabaseTest, FileHoldsTheStartingRowsAndNothingElse)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db);

    EXPECT_EQ(rows(*db, QStringLiteral("SELECT TableName, FieldName, NextID FROM IDTable")),
              (QStringList{"Categories|CatID|1", "Items|ID|1", "Keywords|KeywordID|1", "Locations|LocID|1",
                           "Transfers|TransferID|1"}));

    const QString version =
        QStringLiteral("%1.%2.%3").arg(OV_VERSION_MAJOR).arg(OV_VERSION_MINOR).arg(OV_VERSION_REVISION);
    // Ties the version text to its three numbers, so that raising one without the other fails here
    // before the DBInfo row is compared.
    EXPECT_EQ(version, QStringLiteral(OV_VERSION_TEXT));
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT ID, ProgramName, Version, DateCreated, LastBackupTime, MajorVer, "
                                       "MinorVer, RevisionVer FROM DBInfo")),
              QStringList{QStringLiteral("1|Orvane|%1|2026-12-21 09:30:15|<null>|%2|%3|%4")
                              .arg(version)
                              .arg(OV_VERSION_MAJOR)
                              .arg(OV_VERSION_MINOR)
                              .arg(OV_VERSION_REVISION)});

    // The values are not consecutive: there is no 3 between 2 and 4.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT Status FROM StatusTypes")), (QStringList{"0", "1", "2", "4"}));

    // SELECT * gives the columns in table order, so the three zeros are AllowDecimals, MaxCapacity
    // and Viewable, and the Null is ReviewFreqString.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT * FROM Locations")),
              QStringList{QStringLiteral("-50|Trash|Items removed (Tossed) by user;  kept in Trash Location until "
                                         "Trash is emptied.|2026-12-21 09:30:15|0|0|0|<null>")});
    // A Yes/No field is never Null: the Trash, never made viewable, is "not viewable".
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Locations WHERE Viewable = False")), 1);

    for (const char* table : {"Items", "EmptiedTrash", "Categories", "Transfers"})
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM %1").arg(table)), 0) << table;
    // Creating and initialising the file must go through without showing a single box.
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(NewDatabaseTest, CounterTableHandsOutOneForEachKind)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db);
    // The Keywords counter is left out here and so keeps its 1; the last check of the test
    // excludes it for that reason.
    const QStringList kinds{"Categories/CatID", "Items/ID", "Locations/LocID", "Transfers/TransferID"};
    for (const QString& kind : kinds) {
        const QStringList parts = kind.split(QLatin1Char('/'));
        std::unique_ptr<dao::Recordset> rs = db->OpenRecordset(
            QStringLiteral("SELECT * FROM IDTable WHERE TableName='%1' AND FieldName='%2'").arg(parts[0], parts[1]),
            dao::dbOpenDynaset);
        // The null check comes first because a failed open gives no recordset on which EOF_ could
        // be called.
        ASSERT_TRUE(rs && !rs->EOF_()) << qPrintable(kind);
        // Takes a number the way a caller would: read NextID, store it plus one, and use the value
        // read. The first number is therefore 1 and the row then holds 2.
        const int first = rs->value(QStringLiteral("NextID")).toInt();
        ASSERT_TRUE(rs->Edit());
        rs->setValue(QStringLiteral("NextID"), first + 1);
        ASSERT_TRUE(rs->Update());
        EXPECT_EQ(first, 1) << qPrintable(kind);
        rs->MoveNext();
        // The recordset holds just the rows of this table and field, so reaching the end after one
        // step proves that there is no second counter.
        EXPECT_TRUE(rs->EOF_()) << "one row per kind: " << qPrintable(kind);
    }
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT NextID FROM IDTable WHERE TableName <> 'Keywords'")),
              (QStringList{"2", "2", "2", "2"}));
}

// The sqlcipher tool given the file and a script on stdin: exit code and
// what it printed.
struct CliResult {
    // Stays at -1 when the tool could not be started, so such a run cannot pass for the exit code
    // 0 of a good one.
    int exitCode = -1;
    QString out;
};
CliResult runSqlcipher(const QString& file, const QString& script)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/sqlcipher"), {file});
    if (!p.waitForStarted(10000))
        return {};
    p.write(script.toUtf8());
    // Closing the input tells the tool that the script is complete. Without it the tool would go
    // on waiting for more, and the wait below would last its full 30 seconds.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    // Both output channels are joined because results and error messages may arrive on different
    // ones, and the tests search a single text.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed()};
}

// The key and the two cipher settings must come before the SELECT, since sqlcipher derives the key
// when it first reads a page. A wrong key is thus noticed only at the SELECT. The password is
// placed between single quotes as it is, so it must not contain one.
QString keyScript(const QString& password)
{
    return QStringLiteral("PRAGMA key='%1'; PRAGMA cipher_page_size=1024; PRAGMA kdf_iter=64000; "
                          "SELECT count(*) FROM sqlite_master;\n")
        .arg(password);
}

TEST_F(NewDatabaseTest, FileOpensWithTheDatabasePasswordOnly)
{
    // The tool is an optional part of the test machine, so its absence skips the test and does not
    // fail it.
    if (!QFile::exists(QStringLiteral("/usr/bin/sqlcipher")))
        GTEST_SKIP() << "no sqlcipher tool";
    ASSERT_TRUE(makeFile(path()));

    const CliResult good = runSqlcipher(path(), keyScript(QStringLiteral("vomqa51k")));
    EXPECT_EQ(good.exitCode, 0) << qPrintable(good.out);
    bool isNumber = false;
    // Takes the last line because the statements before the SELECT may print lines of their own.
    // Eight is the number of tables in kExpectedSchema; indexes and other entries can only raise
    // the count.
    EXPECT_GE(good.out.section(QLatin1Char('\n'), -1).toInt(&isNumber), 8) << qPrintable(good.out);
    EXPECT_TRUE(isNumber) << qPrintable(good.out);

    struct Case {
        const char* what;
        QString script;
    };
    // The second case differs from the right password only in the case of its last letter, which
    // shows that the comparison is exact.
    const Case refused[] = {
        {"no key", QStringLiteral("SELECT count(*) FROM sqlite_master;\n")},
        {"another password", keyScript(QStringLiteral("vomqa51K"))},
        {"empty password", keyScript(QString())},
    };
    for (const Case& c : refused) {
        const CliResult r = runSqlcipher(path(), c.script);
        // The message is checked along with the exit code, so a run that failed for some other
        // reason, such as a tool that did not start, does not count as a refusal.
        EXPECT_TRUE(r.out.contains(QLatin1String("not a database"))) << c.what << ": " << qPrintable(r.out);
        EXPECT_NE(r.exitCode, 0) << c.what;
    }

    // The engine agrees.
    EXPECT_TRUE(open(path()));
    dao::Workspaces(0)->Close();
    EXPECT_FALSE(open(path(), QStringLiteral("other")));
    // The number shows that the password was the reason, and not a missing or locked file.
    EXPECT_EQ(dao::Err().Number, dao::errNotValidPassword);
}

TEST_F(NewDatabaseTest, ChangedPasswordSettingProtectsNewFiles)
{
    // The setting has to change before makeFile, because the file is protected with the password
    // in force when it is made.
    ASSERT_TRUE(ov::SetDatabasePassword(QStringLiteral("Chang3d!")));
    ASSERT_TRUE(makeFile(path()));
    // open uses the fixture's default password here, which must no longer fit.
    EXPECT_FALSE(open(path()));
    EXPECT_EQ(dao::Err().Number, dao::errNotValidPassword);
    EXPECT_TRUE(open(path(), QStringLiteral("Chang3d!")));
}

TEST_F(NewDatabaseTest, CreatingOverAnExistingFileReplacesItWithoutAsking)
{
    // An old filing database with a location of its own, and a file that is
    // no database at all.
    ASSERT_TRUE(makeFile(path()));
    {
        auto db = open(path());
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (1, 'Cabinet')")));
        // The file must be closed before it is made again; one that is still open is not replaced,
        // as FileInUseIsNotReplaced shows.
        db->Close();
    }
    ASSERT_TRUE(dir.write(QStringLiteral("text.ovd"), "just some text\n"));

    // Both files go through the same steps: the earlier database must lose its Cabinet row, and
    // the plain text must become a database that opens.
    for (const QString& file : {path(), path(QStringLiteral("text.ovd"))}) {
        ASSERT_TRUE(makeFile(file)) << qPrintable(file);
        auto db = open(file);
        ASSERT_TRUE(db) << qPrintable(file);
        // Only the Trash row of a fresh file is left; a surviving Cabinet would add a 1 to the
        // list.
        EXPECT_EQ(rows(*db, QStringLiteral("SELECT LocID FROM Locations")), QStringList{QStringLiteral("-50")});
        db->Close();
    }
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(NewDatabaseTest, FileInUseIsNotReplaced)
{
    ASSERT_TRUE(makeFile(path()));
    auto holder = open(path());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->Execute(QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (1, 'Cabinet')")));

    // The refusal is shown in a box, so an answer has to be queued before the call.
    prompts->expectMessage(ov::PromptAnswer::Ok);
    EXPECT_FALSE(ov::CreateDatabaseSchema(path()));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Could Not create database"));
    // Two rows are the Trash from initialisation and the Cabinet added above, so the holder still
    // sees its own data.
    EXPECT_EQ(scalar(*holder, QStringLiteral("SELECT Count(*) FROM Locations")), 2);
    holder->Close();
    // Opening the file anew shows that the rows are in the file itself and not just in the
    // holder's connection.
    auto again = open(path());
    ASSERT_TRUE(again);
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT Count(*) FROM Locations")), 2);
}

TEST_F(NewDatabaseTest, SchemaAloneHasNoPasswordAndTransferTypeWaitsForInitialisation)
{
    ASSERT_TRUE(ov::CreateDatabaseSchema(path()));
    // No password is passed because the schema step leaves the file without one; it is
    // InitializeNewDatabase that protects it.
    auto db = dao::Workspaces(0)->OpenDatabase(path(), false, false, QString());
    ASSERT_TRUE(db) << "a fresh schema opens without a password";
    EXPECT_EQ(queryNames(*db).size(), 3);
    // kExpectedSchema shows Y for this field, so initialisation is the step that turns the
    // permission on.
    EXPECT_FALSE(db->TableDefs(QStringLiteral("Transfers"))->Fields(QStringLiteral("TransferType")).AllowZeroLength());
    // The tables exist at this point but their starting rows do not; the counters too are written
    // by initialisation.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM IDTable")), 0);
    db->Close();
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(NewDatabaseTest, TransferTypeAcceptsAnEmptyStringAfterInitialisation)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db);
    std::unique_ptr<dao::Recordset> rs = db->OpenRecordset(QStringLiteral("Transfers"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->AddNew());
    rs->setValue(QStringLiteral("TransferID"), 1);
    // QString("") is empty without being null, so the field is given an empty string and not a
    // missing value.
    ASSERT_TRUE(rs->setValue(QStringLiteral("TransferType"), QString(""))) << qPrintable(dao::Err().Description);
    ASSERT_TRUE(rs->Update()) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    rs->Close();
    // The WHERE clause finds only a stored empty string, never Null. Qt treats a null QString as
    // equal to an empty one, so the expected list matches one row with an empty value.
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT TransferType FROM Transfers WHERE TransferType = ''")),
              QStringList{QString()});
}

TEST_F(NewDatabaseTest, WholeItemsRowsGoIntoEmptiedTrash)
{
    ASSERT_TRUE(makeFile(path()));
    auto db = open(path());
    ASSERT_TRUE(db);
    // The date literals are read as month/day/year, so #1/15/27# comes back as 2027-01-15.
    ASSERT_TRUE(db->Execute(
        QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, CatID, ActionDate, "
                       "DateCreated, ReviewFreq, ItemNote, IsTagged, Status) VALUES (7, 3, '3', -50, 'Old lease', "
                       "'home, lease', 2, #1/15/27#, #12/1/26#, 0, 'note', True, 1)")))
        << qPrintable(dao::Err().Description);
    // Without a column list the values are matched by position, so both tables need the same
    // fields in the same order. Adding or moving a field in one of them alone breaks this
    // statement.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO EmptiedTrash SELECT * FROM Items")))
        << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    const QStringList items = rows(*db, QStringLiteral("SELECT * FROM Items"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(rows(*db, QStringLiteral("SELECT * FROM EmptiedTrash")), items);
    // True is stored as -1, which is why the IsTagged column before the final Status reads -1.
    EXPECT_EQ(items.front(), QStringLiteral("7|3|3|-50|Old lease|home, lease|2|2027-01-15 00:00:00|"
                                            "2026-12-01 00:00:00|0|note|-1|1"));
}

TEST_F(NewDatabaseTest, EngineRefusalShowsCouldNotCreateDatabase)
{
    // The folder does not exist.
    const QString blocked = path(QStringLiteral("missing/new.ovd"));
    prompts->expectMessage(ov::PromptAnswer::Ok);
    EXPECT_FALSE(ov::CreateDatabaseSchema(blocked));
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Could Not create database"));
    EXPECT_EQ(prompts->last().icon, ov::PromptIcon::None);
    EXPECT_EQ(prompts->last().title, QStringLiteral("Orvane"));
    EXPECT_FALSE(QFile::exists(blocked));
    // Initialising needs a file that exists; here it reports failure through its result, with no
    // message queued for it.
    EXPECT_FALSE(ov::InitializeNewDatabase(blocked));
}

// A row that cannot be written rolls back every row written before it.
TEST_F(NewDatabaseTest, FailedInitialisationRollsEverythingBack)
{
    // Each case spoils a fresh schema in one way, so that initialisation fails at a different
    // step, and states what must be left afterwards.
    struct Case {
        const char* what;
        std::function<void(dao::Database&)> spoil;
        // True when the failure happens in saving a row, which asks whether to try again; a
        // refused value or a missing table fails without a question.
        bool asksToRetry;
        // Rows expected in Locations after the rollback; only what spoil itself put there may
        // remain.
        int locationsLeft;
        // False when spoil removed StatusTypes, whose rows can then not be counted.
        bool statusTable = true;
    };
    const Case cases[] = {
        {"Trash already there: the save fails and the user gives up",
         [](dao::Database& db) {
             // LocID is the primary key, so this row takes the -50 that the Trash needs and its
             // save fails as a duplicate.
             ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (-50, 'Old')")));
         },
         true, 1},
        {"Trash name does not fit: the value is refused",
         [](dao::Database& db) {
             std::shared_ptr<dao::TableDef> t = db.TableDefs(QStringLiteral("Locations"));
             // The index on the field goes first, so that no index refers to the field when it is
             // deleted.
             ASSERT_TRUE(t->Indexes().Delete(QStringLiteral("LocName")));
             ASSERT_TRUE(t->Fields().Delete(QStringLiteral("LocName")));
             // "Trash" has five characters and the new field holds two, so the value is refused
             // before any save is tried.
             ASSERT_TRUE(t->Fields().Append(t->CreateField(QStringLiteral("LocName"), dao::dbText, 2)));
         },
         false, 0},
        {"status table missing",
         [](dao::Database& db) { ASSERT_TRUE(db.TableDefs().Delete(QStringLiteral("StatusTypes"))); }, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count would otherwise include the box of an earlier case and spoil the checks below.
        prompts->clear();
        // The path is the same for every case, so this also replaces the spoilt file of the case
        // before.
        ASSERT_TRUE(ov::CreateDatabaseSchema(path()));
        {
            // Opened exclusively because spoil may change tables, and without a password because
            // the file has none before initialisation.
            auto db = dao::Workspaces(0)->OpenDatabase(path(), true, false, QString());
            ASSERT_TRUE(db);
            c.spoil(*db);
            // Closed before initialisation so that it finds the file free of this exclusive hold.
            db->Close();
        }
        if (c.asksToRetry)
            prompts->expectMessage(ov::PromptAnswer::No);

        EXPECT_FALSE(ov::InitializeNewDatabase(path()));
        EXPECT_NE(dao::Err().Number, 0) << "the cause stays pending for the caller";
        // Level 0 means that the failed run ended its transaction; one left open would take in the
        // work that follows in this workspace.
        EXPECT_EQ(dao::Workspaces(0)->transactionLevel(), 0);
        if (c.asksToRetry) {
            ASSERT_EQ(prompts->count(), 1);
            EXPECT_EQ(prompts->last().text, QStringLiteral("Update failed:  Do you want to try again?"));
        } else {
            EXPECT_EQ(prompts->count(), 0);
        }

        // Whatever password the file ended with, no starting row survived.
        std::shared_ptr<dao::Database> db;
        // The failure may come before or after the password is set, so both states are tried and
        // the first that opens is used.
        for (const QString& pwd : {QStringLiteral("vomqa51k"), QString()}) {
            if ((db = open(path(), pwd)))
                break;
        }
        ASSERT_TRUE(db) << qPrintable(dao::Err().Description);
        for (const char* table : {"IDTable", "DBInfo"})
            EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM %1").arg(table)), 0) << table;
        // In the first case the 'Old' row was stored before the transaction began and so survives
        // the rollback, which gives 1; the others give 0.
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Locations")), c.locationsLeft);
        const int statusRows = scalar(*db, QStringLiteral("SELECT Count(*) FROM StatusTypes"));
        // A count of -1 is accepted only for the case that deleted the table; elsewhere the table
        // must be there and empty.
        EXPECT_TRUE(statusRows == 0 || (statusRows == -1 && !c.statusTable)) << statusRows;
        // Releases the file so that the next case can create its schema over it.
        db->Close();
    }
}

} // namespace
} // namespace ovtest
