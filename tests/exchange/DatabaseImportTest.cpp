// The database import: the source locations of a file, and the copy of one
// location of a database of this program or of its earlier 16-bit release.
// The source files are made by the test: a filing database of ours, one
// with the older tables of the 16-bit release, one keyed with another
// password and one that is no database at all.

#include "ExchangeFixture.h"

#include "data/DatabasePassword.h"
#include "engine/Dao.h"

#include <QDate>

using namespace ovtest;

namespace {

// Builds source databases in the test's folder and runs ImportData on them through importFrom. The
// tests then compare the rows of the target location, its capacity and the recorded boxes. Each
// make function returns the path of a closed file, so a test can open it again to spoil it before
// the import reads it.
class DatabaseImportTest : public ExchangeTest {
protected:
    // A filing database of this program with location 7 "Old cabinet" of
    // containers 1..30, five of them filed (3, 6, 9, 12, 15), and location 8
    // "Empty box" without containers.
    QString makeSource(const QString& name = QStringLiteral("source.ovd"))
    {
        const QString file = path(name);
        EXPECT_TRUE(makeFilingDatabase(file));
        auto src = openExclusive(file);
        // ASSERT_ returns void and so cannot be used in a function with a result. A failed open is
        // recorded as a test failure, and the path is still returned so that the caller can go on.
        if (!src)
            return file;
        // Location 7 carries a capacity that agrees with the 30 rows made below. Location 8 gets
        // no rows at all, which is the case of a source with nothing to import.
        exec(*src, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (7, 'Old cabinet', 30)"));
        exec(*src, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (8, 'Empty box', 0)"));
        for (int n = 1; n <= 30; ++n) {
            // The filed rows get keywords, a date and CatID 4, and the others leave these Null, so
            // a test can tell which columns were copied. The single number n fills each %1: for n
            // = 9 the row has ID 9, number 9, name 'Paper 9' and the date literal #3/9/2027#.
            if (n % 3 == 0 && n <= 15)
                exec(*src, QStringLiteral(
                               "INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Keywords, Status, "
                               "ActionDate, CatID) VALUES (%1, 7, %1, '%1', 'Paper %1', 'kw %1', 1, #3/%1/2027#, 4)")
                               .arg(n));
            else
                exec(*src,
                     QStringLiteral("INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Status) VALUES "
                                    "(%1, 7, %1, '%1', '(open)', 0)")
                         .arg(n));
        }
        // The file was opened exclusively, so it has to be closed before the import or a test
        // opens it again.
        src->Close();
        return file;
    }

    // A file of the 16-bit release: Locations(LocID, Description) and
    // Items(ID, LocID, ItemID, Description, Keywords), no Status, no dates.
    QString makeSource16()
    {
        const QString file = path(QStringLiteral("old16.ovd"));
        // The database is created empty and not with makeFilingDatabase, so it holds just the two
        // tables defined here, in their older shape.
        auto src = dao::Workspaces(0)->CreateDatabase(file);
        EXPECT_TRUE(src) << qPrintable(dao::Err().Description);
        if (!src)
            return file;
        auto locations = src->CreateTableDef(QStringLiteral("Locations"));
        locations->Fields().Append(locations->CreateField(QStringLiteral("LocID"), dao::dbLong));
        locations->Fields().Append(locations->CreateField(QStringLiteral("Description"), dao::dbText, 50));
        // The fields must be in the definition before it is appended, because appending it to
        // TableDefs is what creates the table.
        EXPECT_TRUE(src->TableDefs().Append(locations));
        auto items = src->CreateTableDef(QStringLiteral("Items"));
        items->Fields().Append(items->CreateField(QStringLiteral("ID"), dao::dbLong));
        items->Fields().Append(items->CreateField(QStringLiteral("LocID"), dao::dbLong));
        items->Fields().Append(items->CreateField(QStringLiteral("ItemID"), dao::dbText, 10));
        items->Fields().Append(items->CreateField(QStringLiteral("Description"), dao::dbText, 255));
        items->Fields().Append(items->CreateField(QStringLiteral("Keywords"), dao::dbMemo));
        EXPECT_TRUE(src->TableDefs().Append(items));
        exec(*src, QStringLiteral("INSERT INTO Locations (LocID, Description) VALUES (3, 'Attic boxes')"));
        // The four rows are the cases of the older format: a filed paper, the open-container text,
        // a missing number, and a missing description that still has keywords.
        exec(*src, QStringLiteral("INSERT INTO Items VALUES (1, 3, '1', 'Letters', 'family, 1990')"));
        exec(*src, QStringLiteral("INSERT INTO Items VALUES (2, 3, '2', '(open)', NULL)"));
        exec(*src, QStringLiteral("INSERT INTO Items VALUES (3, 3, NULL, 'No number', NULL)"));
        exec(*src, QStringLiteral("INSERT INTO Items VALUES (4, 3, '5', NULL, 'lost name')"));
        // The password goes on last, changed from none to the one the program uses. With another
        // password the file would be refused, as happens to other.ovd in the first test.
        EXPECT_TRUE(src->NewPassword(QString(), ov::DatabasePassword())) << qPrintable(dao::Err().Description);
        src->Close();
        return file;
    }

    // Fills in a complete request, with both the target and the source marked as given. A test for
    // a missing source has to build its own request, because hasSource is always set here.
    ov::ImportOutcome importFrom(const QString& kind, const QString& file, int sourceLocID, const QString& sourceName,
                                 int targetLocID, const QString& targetName)
    {
        ov::ImportRequest r;
        r.kind = kind;
        r.hasTarget = true;
        r.targetLocID = targetLocID;
        r.targetName = targetName;
        r.file = file;
        r.hasSource = true;
        r.sourceLocID = sourceLocID;
        r.sourceName = sourceName;
        return ov::ImportData(r);
    }
};

// The text shown by ReadSourceLocations, with the file's path for %1. ImportData words the same
// failure as "The file ...", without "database", so this constant does not serve for its boxes.
const char* const kNotOurs = "The database file '%1' could not be opened as a Orvane database.";

} // namespace

TEST_F(DatabaseImportTest, SourceLocationsOfEachKindAndFilesThatAreNotOurs)
{
    QList<ov::SourceLocation> found;
    ASSERT_TRUE(ov::ReadSourceLocations(QStringLiteral("OV32"), makeSource(), &found));
    QStringList names;
    for (const ov::SourceLocation& l : found)
        names << l.name + QLatin1Char('=') + QString::number(l.locID);
    // Every location of the file, its Trash too.
    names.sort();
    // The names were sorted as text above, so this checks which locations are found and not the
    // order in which they are returned. The Trash comes with makeFilingDatabase; makeSource adds
    // just the other two.
    EXPECT_EQ(names, (QStringList{"Empty box=8", "Old cabinet=7", "Trash=-50"}));
    ASSERT_TRUE(ov::ReadSourceLocations(QStringLiteral("OV"), makeSource16(), &found));
    // The same list held three entries from the call before. One entry now shows that a successful
    // read replaces the contents and does not append to them.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name + QString::number(found[0].locID), QStringLiteral("Attic boxes3"));
    EXPECT_TRUE(boxes().isEmpty());

    const QString other = makeSource(QStringLiteral("other.ovd"));
    {
        auto db = openExclusive(other);
        // The layout stays right and just the password changes, so the refusal below can come from
        // nothing else. The old password has to be given to set a new one.
        ASSERT_TRUE(db && db->NewPassword(ov::DatabasePassword(), QStringLiteral("not ours")));
        db->Close();
    }
    const QString text = writeFile(QStringLiteral("notes.ovd"), "1,\"just\",\"text\"\r\n");
    // Asked for the wrong kind, a file of ours lacks the 16-bit columns.
    const QString wrongKind = path(QStringLiteral("source.ovd"));
    // The third path is the source.ovd left by the first makeSource call of this test; path()
    // alone does not create it.
    for (const QString& file : {other, text, wrongKind}) {
        // The boxes of the previous file are dropped on each pass, so the comparison below sees
        // this file's message alone.
        prompts->clear();
        prompts->answerAllMessages(ov::PromptAnswer::Ok);
        // A marker entry stands in the list beforehand, because a failed read must leave the
        // caller's list as it was.
        QList<ov::SourceLocation> kept{{QStringLiteral("kept"), 1}};
        EXPECT_FALSE(ov::ReadSourceLocations(QStringLiteral("OV"), file, &kept));
        EXPECT_EQ(kept.size(), 1);
        EXPECT_EQ(boxes(), QStringList{QString::fromLatin1(kNotOurs).arg(file)});
    }
}

TEST_F(DatabaseImportTest, ThirtyContainersFiveFiledAreCopiedInOneGo)
{
    const QString source = makeSource();
    const int loc = makeTarget(QStringLiteral("New cabinet"));
    // Read after the target is made and just before the import, so that the difference found later
    // is due to the import alone.
    const int nextBefore = scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'"));
    const ov::ImportOutcome out = importFrom(QStringLiteral("OV32"), source, 7, QStringLiteral("Old cabinet"), loc,
                                             QStringLiteral("New cabinet"));
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished importing 30 items into New cabinet")});
    const QStringList rows = containers(loc);
    ASSERT_EQ(rows.size(), 30);
    // The filter matches status 0, the open text and Null keywords together: 30 rows less the 5
    // filed ones leaves 25.
    EXPECT_EQ(rows.filter(QStringLiteral("|0|(open)|<null>")).size(), 25);
    // The rows come in number order from container 1, so index 2 is container 3 and index 14 is
    // container 15.
    EXPECT_EQ(rows[2], QStringLiteral("3|1|Paper 3|kw 3"));
    EXPECT_EQ(rows[14], QStringLiteral("15|1|Paper 15|kw 15"));
    EXPECT_EQ(capacity(loc), 30);
    // Container 9 was given this date in the source, so exactly one row must have it. The next
    // check finds a date on all five filed rows and on no open one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND ActionDate=#3/9/2027#").arg(loc)),
              1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND ActionDate IS NOT NULL").arg(loc)),
              5);
    // Categories are not copied.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND CatID=4").arg(loc)), 0);
    // Each copied row takes a new ID, open containers included, so the counter moves on by 30 and
    // not by 5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'")), nextBefore + 30);
    // One log line per source row, with its description.
    const QStringList log = logLines().filter(QStringLiteral("szDesc: "));
    ASSERT_EQ(log.size(), 30);
    EXPECT_EQ(log[2], QStringLiteral("szDesc: 'Paper 3'"));
    EXPECT_EQ(log[0], QStringLiteral("szDesc: '(open)'"));
    // The status bar counted records, then was cleared.
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("30 records imported")));
    EXPECT_EQ(statusTexts.last(), QStringLiteral(" "));
}

TEST_F(DatabaseImportTest, PendingTransfersOrNoRowsImportNothing)
{
    const QString source = makeSource();
    {
        auto src = openExclusive(source);
        ASSERT_TRUE(src);
        // A single container of the thirty, number 6, is put into the pending state. That is
        // enough to hold back the whole location.
        exec(*src, QStringLiteral("UPDATE Items SET Status=2 WHERE LocID=7 AND NumItemID=6"));
        src->Close();
    }
    const int loc = makeTarget(QStringLiteral("New cabinet"));
    importFrom(QStringLiteral("OV32"), source, 7, QStringLiteral("Old cabinet"), loc, QStringLiteral("New cabinet"));
    // The reason comes first, and the closing message still follows it with a count of 0.
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("No records were imported.  The location 'Old cabinet' in the "
                                                   "database '%1' includes some pending transfers.  These transfers "
                                                   "need to be confirmed or cancelled before the location can be "
                                                   "imported.")
                                        .arg(source),
                                    QStringLiteral("Finished importing 0 items into New cabinet")}));
    EXPECT_TRUE(containers(loc).isEmpty());

    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    importFrom(QStringLiteral("OV32"), source, 8, QStringLiteral("Empty box"), loc, QStringLiteral("New cabinet"));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("The source location does not contain any items to import."),
                                    QStringLiteral("Finished importing 0 items into New cabinet")}));
    EXPECT_TRUE(containers(loc).isEmpty());
    // The capacity is still 0 after both attempts, so the location remains one that can be
    // imported into.
    EXPECT_EQ(capacity(loc), 0);
}

TEST_F(DatabaseImportTest, SixteenBitSourceByItsOlderColumns)
{
    const QString source = makeSource16();
    const int loc = makeTarget(QStringLiteral("Attic"));
    importFrom(QStringLiteral("OV"), source, 3, QStringLiteral("Attic boxes"), loc, QStringLiteral("Attic"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished importing 4 items into Attic")});
    // No Status column: the pending check is passed over; a row is filed
    // unless its description is the open-container text or empty. A missing
    // number is "0".
    EXPECT_EQ(containers(loc), (QStringList{"0|1|No number|<null>", "1|1|Letters|family, 1990", "2|0|(open)|<null>",
                                            "5|0|(open)|<null>"}));
    // The capacity follows the highest number, 5, and not the count of 4 rows.
    EXPECT_EQ(capacity(loc), 5);
}

TEST_F(DatabaseImportTest, FilesThatCannotBeOpenedImportNothing)
{
    const int loc = makeTarget(QStringLiteral("Target"));
    const QString junk = writeFile(QStringLiteral("junk.ovd"), QByteArray(2048, 'j'));
    importFrom(QStringLiteral("OV32"), junk, 7, QStringLiteral("Old cabinet"), loc, QStringLiteral("Target"));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("The file '%1' could not be opened as a Orvane database.").arg(junk),
                                    QStringLiteral("Finished importing 0 items into Target")}));

    // A 16-bit file asked for as one of this program: the location cannot be read.
    const QString old = makeSource16();
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    importFrom(QStringLiteral("OV32"), old, 3, QStringLiteral("Attic boxes"), loc, QStringLiteral("Target"));
    // The file itself opens, since it has the program's password, but its Locations table has no
    // LocName column. Just the first box is compared, as this check is about the reason given.
    EXPECT_EQ(boxes().first(),
              QStringLiteral("The location 'Attic boxes' could not be read from the Orvane database '%1'").arg(old));
    EXPECT_TRUE(containers(loc).isEmpty());

    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // Built by hand to leave hasSource unset. The request is turned down before any import starts,
    // so a single box appears and no "Finished importing" message follows it.
    ov::ImportRequest r;
    r.kind = QStringLiteral("OV32");
    r.hasTarget = true;
    r.targetLocID = loc;
    r.file = old;
    ov::ImportData(r);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please specify a source Location to import data from.")});
}
