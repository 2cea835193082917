// The export: the file byte for byte, each container's own number, quotes
// doubled, the file replaced only when whole; the round trip through the
// text import; and a reader nobody here wrote reading the file back.

#include "ExchangeFixture.h"

#include "engine/Dao.h"
#include "filing/Transaction.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace ovtest;

namespace {

// Writes containers straight into the Items table, so a test can choose numbers with gaps, any
// order and awkward texts that makeLocation would not give. The exported file is then compared
// byte for byte, or read back by the import or by Python.
class ExportTest : public ExchangeTest {
protected:
    // Inserts a container directly: status 1 with a name, else empty.
    void put(int locID, int number, const QString& name = QString(), const QString& keywords = QString())
    {
        // Opened for appending alone, so the rows already there need not be fetched. That matters
        // when one test calls this 10,000 times.
        auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset, dao::dbAppendOnly);
        ASSERT_TRUE(rs);
        rs->AddNew();
        rs->setValue(QStringLiteral("ID"), ++m_id);
        rs->setValue(QStringLiteral("LocID"), locID);
        rs->setValue(QStringLiteral("NumItemID"), number);
        rs->setValue(QStringLiteral("TextItemID"), QString::number(number));
        rs->setValue(QStringLiteral("Status"), name.isEmpty() ? 0 : 1);
        // An open container gets the same "(open)" text and Null keywords that the import writes,
        // so rows made here and rows read back can be compared directly.
        rs->setValue(QStringLiteral("ItemName"), name.isEmpty() ? QStringLiteral("(open)") : name);
        if (!keywords.isEmpty())
            rs->setValue(QStringLiteral("Keywords"), keywords);
        ASSERT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
    }
    // The IDs are counted here and not taken from IDTable. The high start, with 100001 as the
    // first one used, keeps them clear of those given to other containers in these tests.
    int m_id = 100000;
};

} // namespace

TEST_F(ExportTest, ThreeContainersAsTheFormatHasThem)
{
    const int loc = makeLocation(QStringLiteral("Cabinet"), 3);
    fileItem(loc, 2, QStringLiteral("Taxes 1997"), QStringLiteral("irs, receipts"));
    const QString file = path(QStringLiteral("out.txt"));
    EXPECT_EQ(ov::ExportData(loc, file), 3);
    // An open container is written with an empty name; its stored text "(open)" does not reach the
    // file.
    EXPECT_EQ(readFile(file), QByteArray("1,\"\",\"\"\r\n2,\"Taxes 1997\",\"irs, receipts\"\r\n3,\"\",\"\"\r\n"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished exporting 3 records.")});

    // Exported again over itself from an empty location: replaced by an empty file.
    const int empty = makeTarget(QStringLiteral("Nothing"));
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // A location without containers is still a successful export. It returns 0 and leaves a file
    // of no bytes in place of the three lines.
    EXPECT_EQ(ov::ExportData(empty, file), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(readFile(file), QByteArray());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished exporting 0 records.")});
}

TEST_F(ExportTest, OwnNumbersInNumberOrderAndQuotesDoubled)
{
    const int loc = makeTarget(QStringLiteral("Gaps"));
    // Made out of order, with gaps.
    put(loc, 7, QStringLiteral("Folder \"seven\""), QStringLiteral("say \"hi\", twice"));
    put(loc, 1, QStringLiteral("One"));
    put(loc, 2);
    const QString file = path(QStringLiteral("out.txt"));
    EXPECT_EQ(ov::ExportData(loc, file), 3);
    // Each quote inside a field becomes two, and the field is quoted as a whole. After seven there
    // are therefore three quotes: two for the one in the name and one that ends the field.
    EXPECT_EQ(readFile(file),
              QByteArray("1,\"One\",\"\"\r\n2,\"\",\"\"\r\n7,\"Folder \"\"seven\"\"\",\"say \"\"hi\"\", twice\"\r\n"));

    // Read back into an empty location: the paper of folder 7 is in folder 7.
    const int target = makeTarget(QStringLiteral("Back"));
    importText(target, QStringLiteral("Back"), file);
    EXPECT_EQ(containers(target),
              (QStringList{"1|1|One|<null>", "2|0|(open)|<null>", "7|1|Folder \"seven\"|say \"hi\", twice"}));
    // The highest number sets the capacity, so three containers numbered up to 7 give 7.
    EXPECT_EQ(capacity(target), 7);
}

TEST_F(ExportTest, AFailedOrCancelledExportLeavesTheEarlierFile)
{
    const int loc = makeLocation(QStringLiteral("Cabinet"), 50);
    const QString file = writeFile(QStringLiteral("old.txt"), "earlier contents");
    int asked = 0;
    EXPECT_EQ(ov::ExportData(loc, file,
                             [&](qint64 done, qint64 total) {
                                 EXPECT_EQ(total, 50);
                                 EXPECT_EQ(done, 10 * (asked + 1));
                                 return ++asked < 2;
                             }),
              -1);
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(readFile(file), QByteArray("earlier contents"));
    // The pattern and the Hidden flag would also find a partly written file left beside the old
    // one. Just old.txt itself may remain.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("old.txt*")}, QDir::Files | QDir::Hidden).size(), 1);

    // A folder that is not there (taken away after Browse): the message and no file.
    const QString nowhere = path(QStringLiteral("gone/out.txt"));
    EXPECT_EQ(ov::ExportData(loc, nowhere), -1);
    ASSERT_EQ(boxes().size(), 1);
    // Just the start of the message is compared, up to the error number; the text after it is left
    // open.
    EXPECT_TRUE(
        boxes()[0].startsWith(QStringLiteral("An error occurred while trying to export your data.\n\nError: 75\n")))
        << qPrintable(boxes()[0]);
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    // The open database is never written over.
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // The bytes are read before the attempt so that they can be compared after it.
    const QByteArray database = readFile(dbPath());
    EXPECT_EQ(ov::ExportData(loc, dbPath()), -1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The file '%1' is an open database; please choose another file to "
                                                  "export to.")
                                       .arg(dbPath())});
    EXPECT_EQ(readFile(dbPath()), database);

    // A location deleted meanwhile: said so, nothing written.
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    exec(QStringLiteral("DELETE FROM Items WHERE LocID=%1").arg(loc));
    exec(QStringLiteral("DELETE FROM Locations WHERE LocID=%1").arg(loc));
    // A missing location is a failure and keeps the earlier file, whereas one that exists without
    // containers replaces it with an empty file.
    EXPECT_EQ(ov::ExportData(loc, file), -1);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The location to export no longer exists.")});
    EXPECT_EQ(readFile(file), QByteArray("earlier contents"));
}

// 10,000 containers with every kind of text the format must carry, and gaps
// in the numbers: exported, imported into an empty location, the same.
TEST_F(ExportTest, RoundTripOfTenThousandContainersLosesNothing)
{
    const int loc = makeTarget(QStringLiteral("Big"));
    const QStringList names = {
        QStringLiteral("Taxes, 1997"),       QStringLiteral("\"Quoted\" name"),
        QStringLiteral("O'Brien's folder"),  QStringLiteral("\"\""),
        QStringLiteral("Ärzte – Übersicht"), QStringLiteral("家計簿 😀🎉"),
        QStringLiteral(" blanks around "),   QStringLiteral("a,\"b\",c,'d'"),
        QString(250, QChar(0x00E9)),
    };
    const QString longKeywords = QString(6000, QLatin1Char('k')) + QStringLiteral(", \"end\" 😀");
    {
        // One transaction holds all the inserts. Otherwise each of the 10,000 rows would be
        // committed on its own, which is far slower.
        ov::FilingTransaction tx;
        int number = 0;
        for (int i = 0; i < 10000; ++i) {
            // The step is 3 at i = 0, 97, 194 and so on. The numbers begin at 3, reach 99 at i =
            // 96 and go on with 102, so 100 and 101 are not used.
            number += (i % 97 == 0) ? 3 : 1; // a gap now and then
            if (i % 4 == 3)
                put(loc, number);
            else
                put(loc, number, names[i % names.size()] + (i % 2 ? QString() : QString::number(i)),
                    i % 5 == 0 ? QString() : (i % 7 == 0 ? longKeywords : QStringLiteral("k, \"%1\"").arg(i)));
        }
        ASSERT_TRUE(tx.commit());
    }
    const QStringList original = containers(loc);
    ASSERT_EQ(original.size(), 10000);
    const QString file = path(QStringLiteral("big.txt"));
    EXPECT_EQ(ov::ExportData(loc, file), 10000);
    // The file is UTF-8 without a byte order mark, which a reader could otherwise take as part of
    // the first number.
    EXPECT_FALSE(readFile(file).startsWith("\xEF\xBB\xBF"));

    const int target = makeTarget(QStringLiteral("Copy"));
    const ov::ImportOutcome out = importText(target, QStringLiteral("Copy"), file);
    EXPECT_EQ(out.count, 10000);
    // The compared strings leave out ID and LocID, which differ between the two locations.
    EXPECT_EQ(containers(target), original);
    // The 104 larger steps each skip two numbers, so the highest number is 10,208 for 10,000
    // containers.
    EXPECT_EQ(capacity(target), scalar(QStringLiteral("SELECT Max(NumItemID) FROM Items WHERE LocID=%1").arg(loc)));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("Finished exporting 10000 records."),
                                    QStringLiteral("Finished importing 10000 items into Copy")}));
}

// Python's csv module reads the export into the same values.
TEST_F(ExportTest, PythonsCsvReaderReadsTheSameValues)
{
    const int loc = makeTarget(QStringLiteral("Mixed"));
    // Listed in number order, because the export sorts by number and the rows are compared by
    // position below. The last name contains a line break, so that one record spans two lines of
    // the file.
    const QList<QStringList> values = {
        {"1", "", ""},
        {"2", "Taxes 1997", "irs, receipts"},
        {"3", "He said \"no\"", "\"\", ,"},
        {"5", "Café 😀 naïve", "O'Neil's"},
        {"9", "two\r\nlines", "tab\there"},
    };
    for (const QStringList& v : values)
        put(loc, v[0].toInt(), v[1], v[2]);
    const QString file = path(QStringLiteral("out.csv"));
    ASSERT_EQ(ov::ExportData(loc, file), int(values.size()));

    QProcess python;
    // The script gets the path as sys.argv[1]. It opens the file with newline='' so that the line
    // break inside a field stays \r\n, and it prints JSON, which escapes the non-ASCII characters
    // and so does not depend on the console's encoding.
    python.start(QStringLiteral(OV_TEST_PYTHON),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  file});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Checked with ASSERT_, because the loop below indexes both lists by the same position.
    ASSERT_EQ(rows.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        QStringList got;
        for (const QJsonValue& v : rows[i].toArray())
            got << v.toString();
        EXPECT_EQ(got, values[i]);
    }
}
