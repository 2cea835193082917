/*
 * Prepares a filing database for each exchange test and reads it back as plain text for
 * comparison. SetUp lets the base class build the database and the prompter first, then answers
 * boxes with OK and collects the status texts. The readers turn rows into strings joined with '|',
 * so one failed comparison shows the whole row. A Null is written as "<null>" to keep it apart
 * from an empty text.
 */
#include "ExchangeFixture.h"

#include "common/Messages.h"
#include "engine/Dao.h"

#include <QFile>

namespace ovtest {

void ExchangeTest::SetUp()
{
    FilingDbTest::SetUp();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    ov::setStatusTextHook([this](const QString& text) { statusTexts << text; });
}

void ExchangeTest::TearDown()
{
    // The hook captures this object, so it is removed before the fixture goes away.
    ov::setStatusTextHook({});
    FilingDbTest::TearDown();
}

QString ExchangeTest::writeFile(const QString& name, const QByteArray& contents)
{
    EXPECT_TRUE(dir.write(name, contents));
    return dir.filePath(name);
}

QByteArray ExchangeTest::readFile(const QString& file) const
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ov::ImportOutcome ExchangeTest::importText(int locID, const QString& locName, const QString& file,
                                           const ov::ExchangeProgress& progress)
{
    ov::ImportRequest r;
    r.kind = QString::fromLatin1(ov::kImportText);
    r.hasTarget = true;
    r.targetLocID = locID;
    r.targetName = locName;
    r.file = file;
    return ov::ImportData(r, progress);
}

QStringList ExchangeTest::containers(int locID)
{
    QStringList out;
    auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Items WHERE LocID=%1 ORDER BY NumItemID").arg(locID),
                                 dao::dbOpenSnapshot);
    // A query that could not be opened gives an empty list here and not a crash.
    for (; rs && !rs->EOF_(); rs->MoveNext()) {
        const QVariant kw = rs->value(QStringLiteral("Keywords"));
        out << rs->value(QStringLiteral("TextItemID")).toString() + QLatin1Char('|')
                   + rs->value(QStringLiteral("Status")).toString() + QLatin1Char('|')
                   + rs->value(QStringLiteral("ItemName")).toString() + QLatin1Char('|')
                   + (kw.isNull() ? QStringLiteral("<null>") : kw.toString());
    }
    return out;
}

int ExchangeTest::capacity(int locID)
{
    return scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(locID));
}

QStringList ExchangeTest::everything()
{
    QStringList out;
    // Each query has a fixed order, so two calls give equal lists when the data is the same.
    for (const char* sql : {"SELECT * FROM Locations ORDER BY LocID", "SELECT * FROM Items ORDER BY ID",
                            "SELECT * FROM IDTable ORDER BY TableName, FieldName"}) {
        for (const QVariantList& row : rows(db(), QString::fromLatin1(sql))) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

} // namespace ovtest
