#pragma once
// For tests of the windows that print: the shipped templates in a report
// directory inside the test's folder for as long as the object lives; the
// preview windows opened meanwhile go with it.

#include "common/Settings.h"
#include "reports/ReportControl.h"
#include "reports/ReportPrinter.h"
#include "reports/frmReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace ovtest {

class ShippedReports {
public:
    explicit ShippedReports(const QString& folder) : m_saved(ov::directories().ReportDir)
    {
        QDir().mkpath(folder);
        for (const char* name : {"browser.rpt", "catlist.rpt", "loclist.rpt", "transfer.rpt", "index.rpt",
                                 "bigindex.rpt", "itemlist.rpt", "retent.rpt"})
            QFile::copy(QStringLiteral(OV_TEST_SOURCE_DIR "/resources/reports/") + QLatin1String(name),
                        QDir(folder).filePath(QLatin1String(name)));
        ov::directories().ReportDir = QDir(folder).absolutePath() + QLatin1Char('/');
        ov::setReportPrinterAvailableForTests(false);
        ov::reportControl().LastPreview = nullptr;
    }
    ~ShippedReports()
    {
        QList<QPointer<ov::frmReportPreview>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ov::frmReportPreview*>(w))
                previews << p;
        for (const QPointer<ov::frmReportPreview>& p : previews)
            delete p.data();
        ov::setReportPrinterAvailableForTests(std::nullopt);
        ov::directories().ReportDir = m_saved;
    }
    ShippedReports(const ShippedReports&) = delete;
    ShippedReports& operator=(const ShippedReports&) = delete;

    // The preview the last report opened, or null.
    ov::frmReportPreview* preview() const { return ov::reportControl().LastPreview; }

private:
    QString m_saved;
};

} // namespace ovtest
