// Table definitions: what is written comes back (fields, positions with gaps,
// defaults, zero-length permission, indexes), size and zero-length errors,
// adding and deleting fields of a table in the file.

#include "EngineFixture.h"

using namespace enginetest;

namespace {

// Builds a small database file, closes it, and checks on a fresh handle that the engine kept the
// definitions and enforces them. kFields is both input and expected result: makeTrash appends its
// rows as the fields of EmptiedTrash, and the first test walks the same array against what the
// reopened file reports. Each test calls makeTrash for itself and opens the path it returns. The
// two tests that alter EmptiedTrash close and open the file once more, so the change is read from
// disk. A refused call gives a false result and leaves its number in dao::Err(), which the next
// call may overwrite.
struct FieldRow {
    const char* name;
    int type;
    int size;
    int attributes;
    const char* defaultValue;
    int position;
    bool allowZero;
};

// Positions skip numbers but keep rising, so array order is also column order. Keep it that way
// when adding a row, because the first test pairs kFields[i] with Fields(i). The length and
// zero-length cases depend on Code being one character wide with allowZero false.
const FieldRow kFields[] = {
    {"ID", dao::dbLong, 0, dao::dbFixedField, "0", 0, false},
    {"NumItemID", dao::dbDouble, 0, dao::dbFixedField, "0", 1, false},
    {"TextItemID", dao::dbText, 255, dao::dbVariableField, "", 2, true},
    {"Keywords", dao::dbMemo, 0, dao::dbVariableField, "", 5, true},
    {"ActionDate", dao::dbDate, 0, dao::dbFixedField, "", 7, false},
    {"IsTagged", dao::dbBoolean, 0, dao::dbFixedField, "", 11, false},
    {"Code", dao::dbText, 1, dao::dbVariableField, "", 13, false},
    {"Status", dao::dbLong, 0, dao::dbFixedField, "0", 15, false},
};

class SchemaTest : public EngineTest {
protected:
    // Returns a path and not a handle: the database is closed first, so callers see only what
    // reached the file. The checks are EXPECT_ because GoogleTest's ASSERT_ macros return without
    // a value and do not compile in a function returning QString. A failure here is reported, but
    // the calling test carries on.
    QString makeTrash()
    {
        const QString p = path(QStringLiteral("s.ovd"));
        auto db = ws->CreateDatabase(p);
        auto td = db->CreateTableDef(QStringLiteral("EmptiedTrash"));
        for (const FieldRow& s : kFields) {
            auto f = td->CreateField(QString::fromLatin1(s.name), s.type, s.size);
            f->setAttributes(s.attributes);
            f->setDefaultValue(QString::fromLatin1(s.defaultValue));
            f->setOrdinalPosition(s.position);
            f->setAllowZeroLength(s.allowZero);
            EXPECT_TRUE(td->Fields().Append(f));
        }
        // Each index is named after its single column. The one on Status is what later makes
        // deleting that field fail.
        for (const char* ix : {"ActionDate", "Status"}) {
            auto i = td->CreateIndex(QString::fromLatin1(ix));
            i->setFields(QStringLiteral("+") + QString::fromLatin1(ix));
            td->Indexes().Append(i);
        }
        auto pk = td->CreateIndex(QStringLiteral("PrimaryKey"));
        pk->setFields(QStringLiteral("+ID"));
        // Only Primary is set. The first test expects Unique to come back true as well, so the
        // engine has to derive it.
        pk->setPrimary(true);
        td->Indexes().Append(pk);
        EXPECT_TRUE(db->TableDefs().Append(td)) << errText();

        auto info = db->CreateTableDef(QStringLiteral("DBInfo"));
        auto id = info->CreateField(QStringLiteral("ID"), dao::dbLong);
        // In DAO these flags are 1 and 16, which gives the 17 the first test expects.
        id->setAttributes(dao::dbFixedField | dao::dbAutoIncrField);
        info->Fields().Append(id);
        info->Fields().Append(info->CreateField(QStringLiteral("ProgramName"), dao::dbText, 50));
        EXPECT_TRUE(db->TableDefs().Append(info)) << errText();
        db->Close();
        return p;
    }
};

TEST_F(SchemaTest, TableDefinitionsComeBackAsWritten)
{
    auto db = open(makeTrash());
    ASSERT_EQ(db->TableDefs().Count(), 2); // the engine's own tables are not listed
    // Looked up in lower case on purpose of the check below: the match ignores case, while Name()
    // keeps the spelling given at creation.
    auto td = db->TableDefs(QStringLiteral("emptiedtrash"));
    ASSERT_TRUE(td);
    EXPECT_EQ(td->Name(), QStringLiteral("EmptiedTrash"));
    EXPECT_EQ(td->Attributes(), 0);
    ASSERT_EQ(td->Fields().Count(), int(std::size(kFields)));
    for (int i = 0; i < td->Fields().Count(); ++i) {
        const FieldRow& s = kFields[i];
        const dao::Field& f = td->Fields(i);
        SCOPED_TRACE(s.name);
        EXPECT_EQ(f.Name(), QString::fromLatin1(s.name));
        EXPECT_EQ(f.Type(), s.type);
        // kFields carries 0 as the size of the other types, so only text has a declared size to
        // compare.
        if (s.type == dao::dbText) {
            EXPECT_EQ(f.Size(), s.size);
        }
        EXPECT_EQ(f.Attributes(), s.attributes);
        EXPECT_EQ(f.DefaultValue(), QString::fromLatin1(s.defaultValue));
        EXPECT_EQ(f.OrdinalPosition(), s.position);
        EXPECT_EQ(f.AllowZeroLength(), s.allowZero);
        EXPECT_FALSE(f.Required());
    }
    ASSERT_EQ(td->Indexes().Count(), 3);
    auto pk = td->Indexes(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->Fields(), QStringLiteral("+ID"));
    EXPECT_TRUE(pk->Primary());
    EXPECT_TRUE(pk->Unique());
    EXPECT_FALSE(td->Indexes(QStringLiteral("Status"))->Unique());
    EXPECT_EQ(db->TableDefs(QStringLiteral("DBInfo"))->Fields(QStringLiteral("ID")).Attributes(), 17);
    // An internal table cannot be reached by name either; it gives the same error as a name that
    // does not exist.
    EXPECT_FALSE(db->TableDefs(QStringLiteral("ovsys_fields")));
    EXPECT_EQ(dao::Err().Number, 3265);
    EXPECT_EQ(dao::Err().Description, QStringLiteral("Item not found in this collection."));

    // SELECT * follows the positions; defaults apply to SQL inserts too.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO EmptiedTrash (TextItemID) VALUES ('1')")));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM EmptiedTrash"), dao::dbOpenSnapshot);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("ID"));
    // The index counts columns, not ordinal positions: Status has position 15 but is the eighth
    // column, so 7.
    EXPECT_EQ(rs->Fields(7).Name(), QStringLiteral("Status"));
    // The insert named only TextItemID, so this value comes from the default, stored as the text
    // "0" and read back as a number.
    EXPECT_EQ(rs->Fields(QStringLiteral("Status")).Value(), QVariant(0));
    // A Yes/No field is never Null: unset reads as No.
    EXPECT_FALSE(rs->Fields(QStringLiteral("IsTagged")).Value().isNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("IsTagged")).Value().toInt(), 0);
}

TEST_F(SchemaTest, AutoNumberHandsOutNumbers)
{
    auto db = open(makeTrash());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM DBInfo"), dao::dbOpenDynaset);
    for (int i = 0; i < 2; ++i) {
        // ID is never set, so both numbers come from the engine: 1 for the first row of the empty
        // table, then 2.
        ASSERT_TRUE(rs->AddNew());
        rs->Fields(QStringLiteral("ProgramName")).setValue(QStringLiteral("Orvane"));
        ASSERT_TRUE(rs->Update()) << errText();
    }
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Max(ID) FROM DBInfo")), QVariant(2));
    // The added row shows the number it was given.
    ASSERT_TRUE(rs->setBookmark(rs->LastModified()));
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(2));
}

TEST_F(SchemaTest, SizeAndZeroLengthAreEnforced)
{
    auto db = open(makeTrash());
    struct Case {
        QString sql;
        int error;
        QString description;
    };
    const QString tooSmall =
        QStringLiteral("The field is too small to accept the amount of data you attempted to add.  "
                       "Try inserting or pasting less data.");
    // Order matters. The two refused inserts must leave nothing behind, the third stores the only
    // row (Code 'M', ID 0 by default), and the UPDATE needs that row to have something to fail on.
    const Case cases[] = {
        {QStringLiteral("INSERT INTO EmptiedTrash (Code) VALUES ('MD')"), 3163, tooSmall},
        {QStringLiteral("INSERT INTO EmptiedTrash (Code) VALUES ('')"), 3315,
         QStringLiteral("Field 'EmptiedTrash.Code' cannot be a zero-length string.")},
        {QStringLiteral("INSERT INTO EmptiedTrash (Code, TextItemID, Keywords) VALUES ('M', '', '')"), 0, {}},
        {QStringLiteral("UPDATE EmptiedTrash SET Code = 'XY'"), 3163, tooSmall},
    };
    for (const Case& c : cases) {
        // Cleared each time so that an error left by the previous case cannot be taken for this
        // one's.
        dao::Err().Clear();
        EXPECT_EQ(db->Execute(c.sql), c.error == 0) << c.sql.toStdString();
        EXPECT_EQ(dao::Err().Number, c.error) << c.sql.toStdString();
        if (c.error) {
            EXPECT_EQ(dao::Err().Description, c.description);
        }
    }
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM EmptiedTrash"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs->AddNew());
    // Through a recordset the two rules act at different moments: excess length is refused by
    // setValue, while a zero-length value is refused at Update.
    EXPECT_FALSE(rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("MD")));
    EXPECT_EQ(dao::Err().Number, 3163);
    rs->Fields(QStringLiteral("Code")).setValue(QString(""));
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(dao::Err().Number, 3315);
    // Ends the pending AddNew, so the Edit further down starts from a stored row.
    rs->CancelUpdate();

    // Allowing zero-length strings later sticks in the file; a set open on
    // the table still writes to its rows afterwards.
    auto td = db->TableDefs(QStringLiteral("EmptiedTrash"));
    ASSERT_TRUE(td->Fields(QStringLiteral("Code")).setAllowZeroLength(true)) << errText();
    // The first row is the 'M' row from the third case, the only one in the table.
    ASSERT_TRUE(rs->MoveFirst());
    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Code")).setValue(QString(""));
    ASSERT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM EmptiedTrash WHERE Code = ''")), QVariant(1));
    db->Close();
    auto again = open(path(QStringLiteral("s.ovd")));
    EXPECT_TRUE(again->TableDefs(QStringLiteral("EmptiedTrash"))->Fields(QStringLiteral("Code")).AllowZeroLength());
    // ID is given because the existing row already holds the default 0, and a second 0 would break
    // the primary key.
    EXPECT_TRUE(again->Execute(QStringLiteral("INSERT INTO EmptiedTrash (ID, Code) VALUES (9, '')"))) << errText();
}

TEST_F(SchemaTest, FieldsAppendAndDeleteOnATableInTheFile)
{
    auto db = open(makeTrash());
    // The row goes in first so that adding and deleting fields has data to preserve; it is looked
    // up by ID 5 at the end.
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO EmptiedTrash (ID, TextItemID) VALUES (5, 'five')")));
    auto td = db->TableDefs(QStringLiteral("EmptiedTrash"));
    auto added = td->CreateField(QStringLiteral("ReviewFreqString"), dao::dbText, 50);
    added->setAttributes(dao::dbVariableField);
    ASSERT_TRUE(td->Fields().Append(added)) << errText();
    // Differs from the field just added only in case, which still counts as a duplicate.
    EXPECT_FALSE(td->Fields().Append(td->CreateField(QStringLiteral("reviewfreqstring"), dao::dbText, 50)));
    EXPECT_EQ(dao::Err().Number, 3191);
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE EmptiedTrash SET ReviewFreqString = 'Monthly'"))) << errText();

    EXPECT_FALSE(td->Fields().Delete(QStringLiteral("DefaultReviewFreq")));
    EXPECT_EQ(dao::Err().Number, 3265);
    EXPECT_FALSE(td->Fields().Delete(QStringLiteral("Status"))); // indexed
    ASSERT_TRUE(td->Fields().Delete(QStringLiteral("Keywords"))) << errText();
    db->Close();

    auto again = open(path(QStringLiteral("s.ovd")));
    auto t2 = again->TableDefs(QStringLiteral("EmptiedTrash"));
    // Eight fields, plus ReviewFreqString, minus Keywords, makes eight again. The refused calls
    // must not have changed the count.
    EXPECT_EQ(t2->Fields().Count(), int(std::size(kFields)));
    EXPECT_EQ(t2->Fields().find(QStringLiteral("Keywords")), nullptr);
    EXPECT_EQ(t2->Fields(QStringLiteral("ReviewFreqString")).Size(), 50);
    EXPECT_EQ(t2->Indexes().Count(), 3);
    EXPECT_EQ(scalar(*again, QStringLiteral("SELECT ReviewFreqString FROM EmptiedTrash WHERE ID = 5")).toString(),
              QStringLiteral("Monthly"));
    // Checks survive the rebuild.
    EXPECT_FALSE(again->Execute(QStringLiteral("UPDATE EmptiedTrash SET Code = 'XY'")));
    EXPECT_EQ(dao::Err().Number, 3163);
}

TEST_F(SchemaTest, TablesAreReplacedAndDropped)
{
    auto db = open(makeTrash());
    auto dup = db->CreateTableDef(QStringLiteral("DBInfo"));
    dup->Fields().Append(dup->CreateField(QStringLiteral("X"), dao::dbLong));
    EXPECT_FALSE(db->TableDefs().Append(dup));
    EXPECT_EQ(dao::Err().Number, 3010);
    // A definition with no fields is refused.
    EXPECT_FALSE(db->TableDefs().Append(db->CreateTableDef(QStringLiteral("Empty"))));
    ASSERT_TRUE(db->TableDefs().Delete(QStringLiteral("DBInfo"))) << errText();
    // Only EmptiedTrash remains, which also shows that neither refused Append left a table behind.
    EXPECT_EQ(db->TableDefs().Count(), 1);
    EXPECT_FALSE(db->TableDefs().Delete(QStringLiteral("DBInfo")));
    EXPECT_EQ(dao::Err().Number, 3265);
}

} // namespace
