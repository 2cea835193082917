// Files and passwords: plain and protected files, the errors for wrong
// passwords and for files that are no database, the command-line tool's view
// of a protected file, compaction and repair.

#include "EngineFixture.h"
#include "engine/detail/Connection.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/Secret.h"
#include "engine/detail/Sqlite.h"

#include <QFile>
#include <QProcess>

#include <sys/prctl.h>
#include <sys/resource.h>

using namespace enginetest;

namespace {

const QString kPwd = QStringLiteral("vomqa51k");
const QString kConnect = QStringLiteral(";pwd=vomqa51k");

class FilesPasswordTest : public EngineTest {
protected:
    // A file with two rows, protected with kPwd.
    QString makeProtected(const QString& name = QStringLiteral("p.ovd"))
    {
        const QString p = makeFile(name);
        // Opened exclusively because NewPassword refuses a shared database with 3621.
        auto db = open(p, true);
        EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (1, 'one')")));
        EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (2, 'two')")));
        EXPECT_TRUE(db->NewPassword(QString(), kPwd)) << errText();
        // Written after the password was set and through the same database, so the open connection
        // has to go on working on the encrypted file. Tests that use this file therefore count
        // three rows.
        EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (3, 'three')"))) << errText();
        db->Close();
        return p;
    }

    // Feeds the script to the sqlcipher tool on stdin; closing the channel is what ends the tool's
    // session. Errors go to stderr, which is appended to the output so that a test can look for
    // either in one string.
    static QString runCli(const QString& file, const QString& script)
    {
        QProcess cli;
        cli.start(QStringLiteral("/usr/bin/sqlcipher"), {file});
        cli.write(script.toUtf8());
        cli.closeWriteChannel();
        cli.waitForFinished(20000);
        return QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
    }
};

// A password given for a file that has none is ignored and not treated as an error.
TEST_F(FilesPasswordTest, PlainFileOpensWithAnyPassword)
{
    const QString p = makeFile();
    for (const QString& connect : {QString(), QStringLiteral(";pwd=whatever")}) {
        auto db = open(p, false, connect);
        ASSERT_TRUE(db);
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(0));
    }
    // Creating a database does not overwrite a file that is already there.
    EXPECT_FALSE(ws->CreateDatabase(p));
    EXPECT_EQ(dao::Err().Number, 3204);
}

TEST_F(FilesPasswordTest, ProtectedFileNeedsItsPassword)
{
    const QString p = makeProtected();
    {
        auto db = open(p, false, kConnect);
        ASSERT_TRUE(db);
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
        EXPECT_EQ(db->TableDefs().Count(), 2);
    }
    // No password, a wrong one, and the right one in capitals: the comparison is case sensitive.
    for (const QString& connect : {QString(), QStringLiteral(";pwd=wrong"), QStringLiteral(";pwd=VOMQA51K")}) {
        dao::Err().Clear();
        EXPECT_FALSE(ws->OpenDatabase(p, false, false, connect));
        EXPECT_EQ(dao::Err().Number, 3031);
        EXPECT_EQ(dao::Err().Description, QStringLiteral("Not a valid password."));
        // One failed open leaves exactly one entry in Errors, and it agrees with Err.
        EXPECT_EQ(dao::Errors().Count(), 1);
        EXPECT_EQ(dao::Errors()(0).Number, 3031);
    }
    // Neither the file nor a message holds the password in the clear.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(kPwd.toUtf8()));
    // A plain SQLite file starts with this text and stores table names readably, so their absence
    // shows that the header and the schema are encrypted along with the rows.
    EXPECT_FALSE(bytes.contains("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Items"));
    EXPECT_FALSE(dao::Err().Description.contains(kPwd));
}

// Setting a password needs an exclusive open, and changing one needs the old password too.
TEST_F(FilesPasswordTest, PasswordRulesOfNewPassword)
{
    const QString p = makeFile();
    {
        auto shared = open(p);
        EXPECT_FALSE(shared->NewPassword(QString(), kPwd));
        EXPECT_EQ(dao::Err().Number, 3621);
    }
    const QString q = makeProtected(QStringLiteral("q.ovd"));
    auto db = open(q, true, kConnect);
    // The refusal leaves the database open and unchanged, as the next call succeeds with the right
    // old password.
    EXPECT_FALSE(db->NewPassword(QStringLiteral("wrong"), QStringLiteral("next")));
    EXPECT_EQ(dao::Err().Number, 3031);
    // Changing and removing the password keep the rows.
    ASSERT_TRUE(db->NewPassword(kPwd, QStringLiteral("next"))) << errText();
    // An empty new password takes the protection away; the open below gives no password and still
    // finds the three rows.
    ASSERT_TRUE(db->NewPassword(QStringLiteral("next"), QString())) << errText();
    db->Close();
    auto plain = open(q);
    ASSERT_TRUE(plain);
    EXPECT_EQ(scalar(*plain, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
}

// Encrypting writes the content into a new form, and the user version sits in the file header
// outside the tables, so it has to be carried over separately.
TEST_F(FilesPasswordTest, UserVersionSurvivesEncryption)
{
    const QString p = makeFile();
    {
        sqlite3* raw = nullptr;
        // The file is still plain at this point, so SQLite can open it without a key.
        ASSERT_EQ(sqlite3_open(p.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA user_version = 42", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    auto db = open(p, true);
    ASSERT_TRUE(db->NewPassword(QString(), kPwd));
    db->Close();
    // Read with the tool and not the engine, so the value is known to be in the file itself.
    EXPECT_TRUE(runCli(p, QStringLiteral("PRAGMA key = '%1';\nPRAGMA user_version;\n").arg(kPwd))
                    .contains(QLatin1String("42")));
}

TEST_F(FilesPasswordTest, CommandLineToolOpensProtectedFileOnlyWithKey)
{
    const QString p = makeProtected();
    const QString good =
        runCli(p, QStringLiteral("PRAGMA key = '%1';\nSELECT Name FROM Items WHERE ID = 2;\n").arg(kPwd));
    EXPECT_TRUE(good.contains(QLatin1String("two"))) << good.toStdString();
    // SQLCipher does not judge a key when it is set; the error appears at the first read. That is
    // why both failing scripts query sqlite_master.
    const QString none = runCli(p, QStringLiteral("SELECT count(*) FROM sqlite_master;\n"));
    EXPECT_TRUE(none.contains(QLatin1String("not a database"))) << none.toStdString();
    const QString wrong = runCli(p, QStringLiteral("PRAGMA key = 'other';\nSELECT count(*) FROM sqlite_master;\n"));
    EXPECT_TRUE(wrong.contains(QLatin1String("not a database"))) << wrong.toStdString();
}

// Damaged and foreign files have to be told apart from protected ones, whose bytes look just as
// unlike a SQLite header.
TEST_F(FilesPasswordTest, FilesThatAreNoDatabase)
{
    const QString good = makeFile();
    QFile src(good);
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray whole = src.readAll();

    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    };
    const QByteArray text = QByteArray("Location,Item\\r\\nCabinet,Taxes\\r\\n").repeated(64);
    // cut.ovd and half.ovd begin like a real database and then break off, the first 100 bytes past
    // the middle; the others have no database header at all.
    const Case cases[] = {
        {"text.ovd", text, 3343},
        {"text1024.ovd", text.left(1024), 3343},
        {"empty.ovd", QByteArray(), 3343},
        {"cut.ovd", whole.left(whole.size() / 2 + 100), 3343},
        {"half.ovd", whole.left(whole.size() / 2), 3343},
        {"short.ovd", QByteArray(700, 'x'), 3343},
    };
    for (const Case& c : cases) {
        QFile f(path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        dao::Err().Clear();
        // The password is given on purpose: the answer must be 3343 for the format and not 3031
        // for the password.
        EXPECT_FALSE(ws->OpenDatabase(f.fileName(), false, false, kConnect)) << c.name;
        EXPECT_EQ(dao::Err().Number, c.error) << c.name;
        if (c.error == 3343) {
            EXPECT_EQ(dao::Err().Description, QStringLiteral("Unrecognized database format '%1'.").arg(f.fileName()));
        }
    }
    EXPECT_FALSE(ws->OpenDatabase(path(QStringLiteral("missing.ovd"))));
    EXPECT_EQ(dao::Err().Number, 3024);
    // SQLite's plain open creates a missing file, so this checks that a failed open leaves no
    // empty one behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.ovd"))));
}

// A backup takes its schema from the schema file and its rows from the open
// file for the tables named; it is keyed like the open file (no key
// derivation of its own, the same salt), never written over an existing
// file or through a link, and a named table the schema lacks fails it.
TEST_F(FilesPasswordTest, BackupIsKeyedLikeItsFileAndWrittenOnlyAsANewFile)
{
    // Makes a table Extra with Long columns in the order given, so that the two files can hold the
    // same columns in a different order.
    auto makeTable = [](dao::Database& d, const QStringList& columns) {
        auto t = d.CreateTableDef(QStringLiteral("Extra"));
        for (const QString& c : columns)
            t->Fields().Append(t->CreateField(c, dao::dbLong));
        return d.TableDefs().Append(t);
    };
    const QString p = makeProtected();
    const QString schema = makeFile(QStringLiteral("schema.ovd"));
    {
        auto s = open(schema, true);
        ASSERT_TRUE(s->Execute(QStringLiteral("INSERT INTO Locs (LocID, LocName) VALUES (7, 'from the schema')")));
        // Rows of the schema file in a table named for the backup must not come along; its Locs
        // row must, because Locs is not named below.
        ASSERT_TRUE(s->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (9, 'not copied')")));
        // The rows go into the schema's columns by name.
        ASSERT_TRUE(makeTable(*s, {QStringLiteral("B"), QStringLiteral("A")})) << errText();
        s->Close();
    }
    auto db = open(p, false, kConnect);
    ASSERT_TRUE(db);
    // The opposite case: a row in the open file whose table is not named, so the backup leaves it
    // out.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Locs (LocID, LocName) VALUES (1, 'not copied')")));
    ASSERT_TRUE(makeTable(*db, {QStringLiteral("A"), QStringLiteral("B")})) << errText();
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Extra (A, B) VALUES (1, 2)"))) << errText();
    const int before = dao::detail::keyDerivations();
    const QString b = path(QStringLiteral("b.ovd"));
    // "items" is written in lower case although the table is Items, so table names are matched
    // without regard to case.
    ASSERT_TRUE(db->WriteBackup(schema, b, {QStringLiteral("items"), QStringLiteral("Extra")}, kPwd)) << errText();
    // The backup reuses the key the open file already has; the count would rise by one if it
    // derived its own.
    EXPECT_EQ(dao::detail::keyDerivations(), before);
    // SQLCipher keeps the salt in the first 16 bytes of the file. An unreadable file gives an
    // empty array.
    auto salt = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    };
    EXPECT_EQ(salt(b), salt(p));
    // Qt reports the current user's rights next to the owner's, so those bits are masked out
    // first. What remains is read and write for the owner and nothing for group or others.
    EXPECT_EQ(QFile::permissions(b) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // Three rows come from the open file and the Locs row from the schema. Extra ends in 1|2
    // because values follow the column names; copied by position into B, A they would come out as
    // 2|1.
    EXPECT_EQ(runCli(b, QStringLiteral("PRAGMA key = '%1';\nSELECT Name FROM Items ORDER BY ID;\nSELECT LocName FROM "
                                       "Locs;\nSELECT A, B FROM Extra;\n")
                            .arg(kPwd))
                  .trimmed()
                  .toStdString(),
              "one\ntwo\nthree\nfrom the schema\n1|2");

    struct Case {
        const char* what;
        QString target;
        QStringList tables;
        int error;
    };
    const QString link = path(QStringLiteral("link.ovd"));
    // The link's target does not exist, so a check that follows links would take the name for
    // free; the backup has to notice the link itself.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere.ovd")), link));
    const Case cases[] = {
        {"an existing file", b, {QStringLiteral("Items")}, 3043},
        {"a link", link, {QStringLiteral("Items")}, 3043},
        {"a table the schema lacks",
         path(QStringLiteral("c.ovd")),
         {QStringLiteral("Items"), QStringLiteral("Keywords")},
         3078},
    };
    // Taken after the good backup and before the failing ones, to compare the file byte for byte
    // afterwards.
    const QByteArray bytes = [&] {
        QFile f(b);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Case& c : cases) {
        dao::Err().Clear();
        EXPECT_FALSE(db->WriteBackup(schema, c.target, c.tables, kPwd)) << c.what;
        EXPECT_EQ(dao::Err().Number, c.error) << c.what;
    }
    QFile again(b);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes) << "an existing file is left as it was";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("elsewhere.ovd")))) << "nothing is written through a link";
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("c.ovd")))) << "a failed backup leaves nothing";
    // The open file goes on as before.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
    // Three failed backups have not left a lock or a pending transaction that would stop a write.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (4, 'four')"))) << errText();

    // A plain file's backup takes the password it is given.
    auto plain = open(makeFile(QStringLiteral("plain.ovd")));
    // This source has no key to pass on, so the backup has to be protected from the password
    // argument alone.
    ASSERT_TRUE(plain->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (1, 'one')")));
    const QString d = path(QStringLiteral("d.ovd"));
    ASSERT_TRUE(plain->WriteBackup(schema, d, {QStringLiteral("Items")}, kPwd)) << errText();
    EXPECT_EQ(runCli(d, QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(kPwd)).trimmed(),
              QStringLiteral("1"));
    EXPECT_TRUE(runCli(d, QStringLiteral("SELECT count(*) FROM Items;\n")).contains(QLatin1String("not a database")));
}

// The log and shared memory of a connection in another process are not ours
// to remove, nor the file under it ours to replace.
TEST_F(FilesPasswordTest, NewPasswordLeavesAFileAnotherProcessHasOpen)
{
    const QString p = makeProtected();
    // The tool stands in for a foreign program that uses the file without the engine's own lock.
    QProcess cli;
    cli.start(QStringLiteral("/usr/bin/sqlcipher"), {p});
    cli.write(QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(kPwd).toUtf8());
    QByteArray out;
    // Waits for the count of 3, which shows that the tool has read the file. Its input stays open,
    // so it keeps running and holds its connection.
    while (!out.contains("3") && cli.waitForReadyRead(10000))
        out += cli.readAllStandardOutput();
    ASSERT_TRUE(out.contains("3")) << out.constData();
    // The -shm file exists while a connection in write-ahead mode uses the database; it is the
    // trace of the other process that must survive.
    ASSERT_TRUE(QFile::exists(p + QStringLiteral("-shm")));

    // The exclusive open still succeeds with the tool connected, so the refusal has to come from
    // NewPassword.
    auto db = open(p, true, kConnect);
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->NewPassword(kPwd, QStringLiteral("other")));
    EXPECT_EQ(dao::Err().Number, 3045);
    EXPECT_TRUE(QFile::exists(p + QStringLiteral("-shm")));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
    db->Close();
    // Asks for the count plus one, so that the answer 4 cannot be confused with the 3 printed
    // earlier.
    cli.write("SELECT count(*) + 1 FROM Items;\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_TRUE(cli.readAllStandardOutput().contains("4")) << "the other process reads on";
    auto again = open(p, false, kConnect);
    ASSERT_TRUE(again) << "the password is still the old one";
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
}

TEST_F(FilesPasswordTest, CompactNeedsThePasswordOfAProtectedFile)
{
    const QString p = makeProtected();
    const QString dst = path(QStringLiteral("compact.ovd"));
    // Fails before anything is written: the target must not exist afterwards.
    EXPECT_FALSE(dao::CompactDatabase(p, dst));
    EXPECT_EQ(dao::Err().Number, 3031);
    EXPECT_FALSE(QFile::exists(dst));
    // The third argument describes the copy and the last one opens the source. Left empty, the
    // third lets the copy keep the source's password, as the open below shows.
    ASSERT_TRUE(dao::CompactDatabase(p, dst, QString(), 0, kConnect)) << errText();
    auto copy = open(dst, false, kConnect);
    ASSERT_TRUE(copy);
    EXPECT_EQ(scalar(*copy, QStringLiteral("SELECT Name FROM Items WHERE ID = 3")).toString(), QStringLiteral("three"));
    // The target exists by now, and compaction does not write over it.
    EXPECT_FALSE(dao::CompactDatabase(p, dst, QString(), 0, kConnect));
    EXPECT_EQ(dao::Err().Number, 3204);

    const QString plain = makeFile(QStringLiteral("plain.ovd"));
    const QString dst2 = path(QStringLiteral("plain2.ovd"));
    ASSERT_TRUE(dao::CompactDatabase(plain, dst2)) << errText();
    EXPECT_TRUE(open(dst2));
    const QString dst3 = path(QStringLiteral("protected3.ovd"));
    // A password in the third argument protects the copy of a plain file, so compaction can add
    // protection as well as keep it.
    ASSERT_TRUE(dao::CompactDatabase(plain, dst3, QString::fromLatin1(dao::dbLangGeneral) + kConnect)) << errText();
    EXPECT_FALSE(ws->OpenDatabase(dst3));
    EXPECT_EQ(dao::Err().Number, 3031);
    EXPECT_TRUE(open(dst3, false, kConnect));
}

// A protected file needs its password for repair too; an undamaged one passes with its rows
// unchanged.
TEST_F(FilesPasswordTest, RepairChecksAndRebuilds)
{
    const QString p = makeProtected();
    EXPECT_FALSE(dao::RepairDatabase(p));
    EXPECT_EQ(dao::Err().Number, 3031);
    EXPECT_TRUE(dao::RepairDatabase(p, kConnect)) << errText();
    auto db = open(p, false, kConnect);
    ASSERT_TRUE(db);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
    db->Close();

    QFile text(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words\n");
    text.close();
    // A file that is no database is refused with 3343 and not turned into an empty database.
    EXPECT_FALSE(dao::RepairDatabase(text.fileName()));
    EXPECT_EQ(dao::Err().Number, 3343);
}

// Breaks pages that belong to an index, whose content can be made again from the table's rows, so
// no row may be lost.
TEST_F(FilesPasswordTest, RepairRebuildsADamagedIndex)
{
    const QString p = makeFile();
    {
        auto db = open(p);
        // One transaction for the 3000 inserts, since a commit per row would be far slower.
        ws->BeginTrans();
        for (int i = 1; i <= 3000; ++i)
            ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (%1, 'row %1')").arg(i)));
        ws->CommitTrans();
        // An index made last sits in the last pages of the file.
        auto td = db->TableDefs(QStringLiteral("Items"));
        auto ix = td->CreateIndex(QStringLiteral("ItemName"));
        ix->setFields(QStringLiteral("+Name"));
        ASSERT_TRUE(td->Indexes().Append(ix)) << errText();
    }
    {
        // The database went out of scope with the block above, so the bytes are changed while the
        // engine does not have the file open.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites 2000 bytes starting 3000 before the end, so the last 1000 stay as they were
        // and the file keeps its size.
        ASSERT_TRUE(f.seek(f.size() - 3000));
        f.write(QByteArray(2000, '\x5a'));
    }
    ASSERT_TRUE(dao::RepairDatabase(p)) << errText();
    auto db = open(p);
    ASSERT_TRUE(db);
    // The condition is on the indexed column and matches the 3000 names "row 1" to "row 3000", so
    // the query can run through the rebuilt index.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE Name >= 'row'")), QVariant(3000));
    // PrimaryKey and ItemName: the damaged index was made again and not dropped.
    EXPECT_EQ(db->TableDefs(QStringLiteral("Items"))->Indexes().Count(), 2);
}

// What the program does before it opens a file (a check, a look for other
// users, a compacted copy) and the open itself derive the key once; the
// copy keeps the file's salt, and the command-line tool opens it, and a copy
// with a password of its own, with the password alone.
TEST_F(FilesPasswordTest, OneKeyDerivationPerFileAndRunAndTheToolNeedsOnlyThePassword)
{
    const QString p = makeProtected();
    // Making the file derived keys of its own, so the store is emptied and the count taken afresh
    // from here.
    dao::detail::forgetDerivedKeys();
    const int before = dao::detail::keyDerivations();
    ASSERT_TRUE(dao::RepairDatabase(p, kConnect)) << errText();
    {
        auto probe = open(p, true, kConnect);
        ASSERT_TRUE(probe);
        probe->Close();
    }
    const QString q = path(QStringLiteral("q.ovd"));
    ASSERT_TRUE(dao::CompactDatabase(p, q, QString(), 0, kConnect)) << errText();
    auto db = open(q, false, kConnect);
    ASSERT_TRUE(db);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3));
    // Repair, the exclusive probe, the compaction and this open shared one derivation. The probe's
    // Close did not drop the key, and the copy could use it because it has the same salt.
    EXPECT_EQ(dao::detail::keyDerivations() - before, 1);
    // The program's own database closing lets its key go.
    db->Close();
    auto again = open(q, false, kConnect);
    ASSERT_TRUE(again);
    // Closing the shared database did drop the key, so opening the same file again costs the
    // second derivation.
    EXPECT_EQ(dao::detail::keyDerivations() - before, 2);
    again->Close();

    auto salt = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    };
    EXPECT_EQ(salt(q), salt(p));
    const QString r = path(QStringLiteral("r.ovd"));
    // With a password of its own the copy gets a new salt too, so nothing of the old key is
    // reused.
    ASSERT_TRUE(dao::CompactDatabase(q, r, QStringLiteral(";pwd=other"), 0, kConnect)) << errText();
    EXPECT_NE(salt(r), salt(q));
    EXPECT_EQ(runCli(q, QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(kPwd)).trimmed(),
              QStringLiteral("3"));
    EXPECT_EQ(runCli(r, QStringLiteral("PRAGMA key = 'other';\nSELECT count(*) FROM Items;\n")).trimmed(),
              QStringLiteral("3"));
    // The old password no longer opens the copy that was given another one.
    EXPECT_TRUE(runCli(r, QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(kPwd))
                    .contains(QLatin1String("not a database")));

    // A wrong password's key opens nothing and is not kept.
    const int beforeWrong = dao::detail::keyDerivations();
    // Two attempts with the same wrong password cost two derivations; a kept key would have made
    // it one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(ws->OpenDatabase(q, true, false, QStringLiteral(";pwd=wrong")));
        EXPECT_EQ(dao::Err().Number, 3031);
    }
    EXPECT_EQ(dao::detail::keyDerivations() - beforeWrong, 2);
}

// The compacted copy is the same database: rows, indexes, the counters of
// counter fields (past deleted rows), the user version; a counter table
// dropped earlier leaves nothing behind that stops the copy.
TEST_F(FilesPasswordTest, CompactedCopyKeepsCountersIndexesAndUserVersion)
{
    const QString p = makeProtected();
    {
        auto db = open(p, true, kConnect);
        ASSERT_TRUE(db);
        // Both tables get a counter field and three rows, so each counter stands at 3. Counted
        // stays; Dropped is deleted again before the copy.
        for (const char* name : {"Counted", "Dropped"}) {
            auto td = db->CreateTableDef(QString::fromLatin1(name));
            auto id = td->CreateField(QStringLiteral("ID"), dao::dbLong);
            id->setAttributes(dao::dbFixedField | dao::dbAutoIncrField);
            td->Fields().Append(id);
            td->Fields().Append(td->CreateField(QStringLiteral("Tag"), dao::dbText, 10));
            ASSERT_TRUE(db->TableDefs().Append(td)) << errText();
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(
                    db->Execute(QStringLiteral("INSERT INTO %1 (Tag) VALUES ('t')").arg(QString::fromLatin1(name))));
        }
        // Leaves 2 as the highest ID while the counter remains at 3, so a copy that worked out the
        // counter from its rows would be one short.
        ASSERT_TRUE(db->Execute(QStringLiteral("DELETE FROM Counted WHERE ID = 3")));
        ASSERT_TRUE(db->TableDefs().Delete(QStringLiteral("Dropped"))) << errText();
        auto ix = db->TableDefs(QStringLiteral("Items"))->CreateIndex(QStringLiteral("ByName"));
        ix->setFields(QStringLiteral("+Name"));
        ASSERT_TRUE(db->TableDefs(QStringLiteral("Items"))->Indexes().Append(ix)) << errText();
        // Closed before the file is opened again below through SQLite directly.
        db->Close();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(p.toUtf8().constData(), &raw), SQLITE_OK);
        // The key has to be set before anything is read, and the page size after the key but
        // before the first page is needed, because SQLCipher uses both to decrypt the pages. The 8
        // is the length of the password in bytes.
        sqlite3_key(raw, "vomqa51k", 8);
        EXPECT_EQ(
            sqlite3_exec(raw, "PRAGMA cipher_page_size = 1024; PRAGMA user_version = 7", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    const QString q = path(QStringLiteral("compacted.ovd"));
    ASSERT_TRUE(dao::CompactDatabase(p, q, QString(), 0, kConnect)) << errText();
    auto db = open(q, false, kConnect);
    ASSERT_TRUE(db);
    // The names one, three and two all sort after 'o', so the condition on the indexed column
    // finds the three rows.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE Name >= 'o'")), QVariant(3));
    EXPECT_EQ(db->TableDefs(QStringLiteral("Items"))->Indexes().Count(), 2);
    EXPECT_FALSE(db->TableDefs(QStringLiteral("Dropped")));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Counted (Tag) VALUES ('new')")));
    // The deleted 3 is not given out again: the new row gets 4, as it would have in the original
    // file.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ID FROM Counted WHERE Tag = 'new'")), QVariant(4));
    db->Close();
    EXPECT_EQ(runCli(q, QStringLiteral("PRAGMA key = '%1';\nPRAGMA user_version;\n").arg(kPwd)).trimmed(),
              QStringLiteral("7"));
}

// A damaged protected file is rebuilt under its own key and salt: it opens
// as before, in the program and in the tool.
TEST_F(FilesPasswordTest, RepairOfAProtectedFileKeepsItsPassword)
{
    const QString p = makeProtected();
    {
        auto db = open(p, true, kConnect);
        ASSERT_TRUE(db);
        ws->BeginTrans();
        // IDs 10 to 3009 are 3000 rows on top of the three from makeProtected, which gives the
        // 3003 expected at the end.
        for (int i = 10; i < 3010; ++i)
            ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (%1, 'row %1')").arg(i)));
        ws->CommitTrans();
        auto td = db->TableDefs(QStringLiteral("Items"));
        auto ix = td->CreateIndex(QStringLiteral("ItemName"));
        ix->setFields(QStringLiteral("+Name"));
        ASSERT_TRUE(td->Indexes().Append(ix)) << errText();
    }
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The same damage as for the plain file, in the pages of the index made last, but here it
        // hits encrypted bytes.
        ASSERT_TRUE(f.seek(f.size() - 3000));
        f.write(QByteArray(2000, '\x5a'));
    }
    ASSERT_TRUE(dao::RepairDatabase(p, kConnect)) << errText();
    auto db = open(p, false, kConnect);
    ASSERT_TRUE(db);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3003));
    db->Close();
    // The tool knows nothing but the password, so its count shows that the rebuilt file is still
    // protected under the old one.
    EXPECT_EQ(runCli(p, QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM Items;\n").arg(kPwd)).trimmed(),
              QStringLiteral("3003"));
}

// The key is zeroed where it lies, so a copy that shared its buffer shows
// the zeros too; copies of a Secret are its own; a literal is left alone.
TEST(KeyMaterial, WipingZeroesTheCharactersInPlace)
{
    // Joined at run time so that the characters lie in a buffer of their own that can be written
    // to, unlike those of a single literal.
    QString password = QStringLiteral("sec") + QStringLiteral("ret");
    const QString alias = password; // shares the buffer
    dao::detail::Secret secret(password);
    const dao::detail::Secret copy = secret;
    dao::WipeSecret(password);
    EXPECT_TRUE(password.isEmpty());
    // Changing a shared QString normally detaches it first, which would zero a fresh copy and
    // leave the characters here. Six zero characters show that the shared buffer itself was
    // overwritten, with its length kept.
    EXPECT_EQ(alias, QString(6, QChar(0)));
    EXPECT_TRUE(copy.equals(u"secret"));
    // Wiping one Secret does not reach its copy, so each holder has to wipe its own.
    secret.wipe();
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_TRUE(copy.equals(u"secret"));

    QString literal = QStringLiteral("shipped");
    // A literal's characters belong to the program's constant data, where a write could crash or
    // change later uses; the variable is emptied and the characters are left.
    dao::WipeSecret(literal);
    EXPECT_TRUE(literal.isEmpty());
    EXPECT_EQ(QStringLiteral("shipped"), QLatin1String("shipped"));
}

// The engine's copy of a password lives as long as the connection: gone at
// Close, or when the pending transaction a closed database joined ends.
TEST_F(FilesPasswordTest, ThePasswordIsWipedWhenTheFileCloses)
{
    const QString p = makeProtected();
    {
        auto db = open(p, false, kConnect);
        ASSERT_TRUE(db);
        // Holding the connection keeps it alive past Close, so that its key can still be looked
        // at.
        const auto conn = db->connection();
        EXPECT_TRUE(conn->key().equals(kPwd));
        db->Close();
        EXPECT_TRUE(conn->key().isEmpty());
    }
    auto db = open(p, false, kConnect);
    ASSERT_TRUE(db);
    const auto conn = db->connection();
    // Begun before the insert, so that the database takes part in the transaction and its
    // connection must outlast the Close below.
    ASSERT_TRUE(ws->BeginTrans());
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (9, 'nine')")));
    db->Close();
    EXPECT_FALSE(conn->key().isEmpty()); // still needed to commit
    ASSERT_TRUE(ws->CommitTrans()) << errText();
    // The commit was the last use of the connection, and the key goes with it; row 9 below shows
    // that the insert was written although its database was closed first.
    EXPECT_TRUE(conn->key().isEmpty());
    auto again = open(p, false, kConnect);
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT Name FROM Items WHERE ID = 9")), QVariant(QStringLiteral("nine")));
}

// A release build without the sanitizers leaves no core dump (holding the
// key) once a file is open; elsewhere the check has nothing to look at.
TEST_F(FilesPasswordTest, NoCoreDumpWhileAFileIsOpen)
{
    if (!dao::detail::dumpProtectionApplies())
        GTEST_SKIP() << "core dumps stay allowed in debug and sanitizer builds";
    // The file is opened before the limits are read, since the protection is tied to an open and
    // not to the start of the program.
    auto db = open(makeProtected(), false, kConnect);
    ASSERT_TRUE(db);
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, rlim_t(0));
    // The hard limit is zero as well, so an unprivileged process cannot raise the soft one again.
    EXPECT_EQ(core.rlim_max, rlim_t(0));
    // Checked apart from the limits, because Linux does not apply the core size limit when dumps
    // are piped to a program; a process that is not dumpable leaves none there either.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
}

} // namespace
