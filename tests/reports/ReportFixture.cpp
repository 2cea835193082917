/*
 * Builds a small filing database whose items, categories and templates are known exactly, and
 * reads back what a report wrote into its own database. SetUp swaps the global report directory
 * for a folder of the test and keeps the old value, which TearDown restores before the base
 * fixture cleans up. useReportDir sets the member and the global setting together, so the tests
 * look in the folder the reports are told to use. reportColumn builds on reportRows, which opens
 * the report file afresh for each call.
 */
#include "ReportFixture.h"

#include "common/Settings.h"
#include "engine/Dao.h"

#include <QDir>
#include <QFile>

namespace ovtest {

QStringList ReportTest::templateNames()
{
    return {QStringLiteral("browser.rpt"),  QStringLiteral("catlist.rpt"), QStringLiteral("loclist.rpt"),
            QStringLiteral("transfer.rpt"), QStringLiteral("index.rpt"),   QStringLiteral("bigindex.rpt"),
            QStringLiteral("itemlist.rpt"), QStringLiteral("retent.rpt")};
}

QString ReportTest::templateSource(const QString& name)
{
    return QStringLiteral(OV_TEST_SOURCE_DIR "/resources/reports/") + name;
}

void ReportTest::SetUp()
{
    FilingDbTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function; without this check the
    // statements below would run on a database that may not be open.
    if (HasFatalFailure())
        return;
    m_savedReportDir = ov::directories().ReportDir;
    useReportDir(dir.filePath(QStringLiteral("Reports")));

    // Categories already in the database would turn up in the category report, so they go before
    // the two known ones come in.
    exec(db(), QStringLiteral("DELETE FROM Categories"));
    exec(db(), QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES (901, 'Taxes', True)"));
    exec(db(), QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES (902, 'Bills', True)"));
    taxes = 901;
    bills = 902;
    drawer = makeLocation(QStringLiteral("Drawer"), 5, QStringLiteral("Monthly"));
    cabinet = makeLocation(QStringLiteral("Cabinet"), 3);
    box = makeLocation(QStringLiteral("Box"), 2);
    fileItem(drawer, 1, QStringLiteral("Tax 2024"), QStringLiteral("income"), taxes,
             QDateTime(QDate(1998, 3, 1), QTime()));
    fileItem(drawer, 2, QStringLiteral("Electricity"), QString(), bills, QDateTime(QDate(1997, 6, 1), QTime()));
    fileItem(drawer, 4, QStringLiteral("Apartment lease"), QString(), 0, QDateTime(QDate(1999, 1, 15), QTime()));
    fileItem(cabinet, 1, QStringLiteral("Water"), QString(), bills, QDateTime(QDate(1998, 7, 1), QTime()));
    fileItem(cabinet, 3, QStringLiteral("Tax 2023"), QString(), taxes, QVariant());
}

void ReportTest::TearDown()
{
    ov::directories().ReportDir = m_savedReportDir;
    FilingDbTest::TearDown();
}

QString ReportTest::useReportDir(const QString& folder)
{
    QDir().mkpath(folder);
    for (const QString& name : templateNames()) {
        const QString to = QDir(folder).filePath(name);
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(templateSource(name), to)) << qPrintable(name);
    }
    m_reportDir = QDir(folder).absolutePath() + QLatin1Char('/');
    ov::directories().ReportDir = m_reportDir;
    return m_reportDir;
}

QList<QVariantList> ReportTest::reportRows(const QString& sql)
{
    // Opened read-only and closed again below, because the next report has to replace this file.
    auto report = dao::Workspaces(0)->OpenDatabase(reportDb(), false, true);
    EXPECT_TRUE(report) << qPrintable(dao::Err().Description);
    if (!report)
        return {};
    QList<QVariantList> result = rows(*report, sql);
    report->Close();
    return result;
}

QStringList ReportTest::reportColumn(const QString& field, const QString& order)
{
    QStringList values;
    QString sql = QStringLiteral("SELECT %1 FROM ReportTable").arg(field);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    for (const QVariantList& row : reportRows(sql))
        values << row.value(0).toString();
    return values;
}

} // namespace ovtest
