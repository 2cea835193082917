#pragma once
// Label tests: the report fixture with the label templates in its report
// directory, and label sheets read back from their PDFs.

#include "reports/ReportFixture.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace ovtest {

// A word of a PDF page with its box, in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of every page, as pdftotext -bbox gives them.
QList<QList<PdfWord>> PdfWords(const QString& pdf);

class LabelTest : public ReportTest {
protected:
    void SetUp() override;
    static QStringList labelTemplateNames();
};

} // namespace ovtest
