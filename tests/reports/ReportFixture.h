#pragma once
// Reports over a small known filing database: a report directory in the
// test's folder holding the shipped templates, three locations, a few
// categories and a pending transfer.

#include "support/FilingFixture.h"

#include <QString>
#include <QStringList>

namespace ovtest {

class ReportTest : public FilingDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the report directory at folder (made, with the templates copied
    // into it); the directory ends with "/".
    QString useReportDir(const QString& folder);
    QString reportDir() const { return m_reportDir; }
    QString reportDb() const { return m_reportDir + QStringLiteral("RTable.mdb"); }
    // Every row of a statement over the report database's ReportTable.
    QList<QVariantList> reportRows(const QString& sql);
    QStringList reportColumn(const QString& field, const QString& order = QString());
    // The shipped templates.
    static QString templateSource(const QString& name);
    static QStringList templateNames();

    int drawer = 0; // "Drawer": 5 containers, 3 filed
    int cabinet = 0; // "Cabinet": 3 containers, 2 filed
    int box = 0; // "Box": 2 containers, empty
    int taxes = 0; // categories
    int bills = 0;

private:
    QString m_reportDir;
    QString m_savedReportDir;
};

} // namespace ovtest
