// Replays every statement of the corpus against the fixture database.

#include "Fixture.h"
#include "statement_corpus.h"

#include "base/DateText.h"

#include <gtest/gtest.h>

namespace {

using corpus::Outcome;

class Corpus : public testing::TestWithParam<corpus::Case> { };

TEST_P(Corpus, GivesWhatJetGives)
{
    const corpus::Case& c = GetParam();
    // Statements that use the current date would otherwise give other rows each day.
    ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    // A new database for every case, so that one statement's changes cannot alter the next one's
    // counts.
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build()) << fx.lastError().toStdString();

    QVariantList params;
    const QString p = QString::fromUtf8(c.params);
    // Splitting an empty text gives a list with one empty entry, which would be bound as a
    // parameter the statement does not have.
    if (!p.isEmpty()) {
        for (const QString& v : p.split(u'|'))
            params << v;
    }
    jetsql::TranslateOptions options;
    // Row ids are asked for only where rows are compared; the runner cuts its rows to the
    // translated columns.
    options.withRowIds = c.outcome == Outcome::Rows;
    const jettest::RunResult r = fx.run(QString::fromUtf8(c.jet), params, options);
    ASSERT_TRUE(r.translated) << r.error.number << " " << r.error.description.toStdString();
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    EXPECT_EQ(r.translation.parameters.size(), params.size());

    switch (c.outcome) {
    case Outcome::Rows:
        // The size is asserted, not just expected, because front() below needs a row to exist.
        ASSERT_EQ(r.rows.size(), c.count) << r.translation.sql.toStdString();
        if (c.firstRow) {
            const QStringList expected = QString::fromUtf8(c.firstRow).split(u'|');
            // The expected text may name fewer columns than the row has; the leading ones are
            // compared.
            ASSERT_GE(r.rows.front().size(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                EXPECT_EQ(jettest::valueText(r.rows.front()[i]).toStdString(), expected[i].toStdString())
                    << "column " << i << " of " << r.translation.sql.toStdString();
        }
        break;
    case Outcome::Changed: EXPECT_EQ(r.changed, c.count) << r.translation.sql.toStdString(); break;
    case Outcome::Into:
        EXPECT_EQ(r.translation.kind, jetsql::StatementKind::SelectInto);
        EXPECT_EQ(r.translation.targetTable, QStringLiteral("ReportTable"));
        // For a make-table statement this is the number of rows in the new table.
        EXPECT_EQ(r.changed, c.count) << r.translation.sql.toStdString();
        break;
    }
    ov::setFixedNow(QDateTime());
}

// GoogleTest builds the test name from the id, so ids must be unique and made of letters, digits
// and underscores.
std::string caseName(const testing::TestParamInfo<corpus::Case>& info)
{
    return info.param.id;
}

INSTANTIATE_TEST_SUITE_P(Statements, Corpus, testing::ValuesIn(corpus::kStatementCorpus), caseName);

TEST(CorpusTable, IdsAreUnique)
{
    QSet<QString> ids;
    for (const corpus::Case& c : corpus::kStatementCorpus) {
        EXPECT_FALSE(ids.contains(QString::fromUtf8(c.id))) << c.id;
        ids.insert(QString::fromUtf8(c.id));
    }
}

TEST(CorpusTable, BackupCopiesWholeRows)
{
    jettest::FixtureDb fx;
    ASSERT_TRUE(fx.build());
    const jettest::RunResult r = fx.run(QStringLiteral("INSERT INTO Items IN \"Backup.ovd\" SELECT * FROM Items"));
    ASSERT_TRUE(r.executed) << r.sqliteError.toStdString();
    EXPECT_EQ(r.translation.externalFile, QStringLiteral("Backup.ovd"));
    EXPECT_EQ(r.translation.targetTable, QStringLiteral("Items"));
    // run() has already detached the file, so it is attached again here under a name of its own.
    ASSERT_TRUE(fx.exec(QStringLiteral("ATTACH DATABASE '%1' AS b").arg(fx.path(QStringLiteral("Backup.ovd")))));
    // ActionDate is compared with IS because Null = Null is not true in SQL and rows without a
    // date would drop out of the count.
    EXPECT_EQ(fx.scalar(QStringLiteral("SELECT count(*) FROM b.Items i JOIN main.Items m ON i.ID = m.ID AND "
                                       "i.ItemName = m.ItemName AND i.Status = m.Status AND "
                                       "i.ActionDate IS m.ActionDate"))
                  .toInt(),
              9);
}

} // namespace
