/*
 * Prepares label tests and reads their results back. The fixture copies the label templates into
 * the report directory, and PdfWords() turns a finished PDF into words with boxes by running
 * pdftotext and parsing its output.
 */
#include "reports/LabelsFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace ovtest {

QList<QList<PdfWord>> PdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failure the parsing still runs, on whatever output there is.
    EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext (poppler-utils, installed by scripts/setup)";
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The lazy match ends each page at its own closing tag instead of the last one.
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<QList<PdfWord>> pages;
    for (auto pi = page.globalMatch(html); pi.hasNext();) {
        const QString body = pi.next().captured(1);
        QList<PdfWord> words;
        for (auto wi = word.globalMatch(body); wi.hasNext();) {
            const auto m = wi.next();
            QString text = m.captured(5);
            // The ampersand comes last: done first, "&amp;lt;" would become "&lt;" and then
            // wrongly "<".
            text.replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            words << PdfWord{text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
        }
        // A page without words adds an empty list, so list positions still match page numbers.
        pages << words;
    }
    return pages;
}

QStringList LabelTest::labelTemplateNames()
{
    return {QStringLiteral("a5267.rpt"),    QStringLiteral("a5066.rpt"),  QStringLiteral("a11136.rpt"),
            QStringLiteral("a11136-1.rpt"), QStringLiteral("a11137.rpt"), QStringLiteral("a11137-1.rpt")};
}

void LabelTest::SetUp()
{
    ReportTest::SetUp();
    // A failed ASSERT in the base SetUp() returns only from there, so it must be checked here.
    if (HasFatalFailure())
        return;
    for (const QString& name : labelTemplateNames()) {
        const QString to = QDir(reportDir()).filePath(name);
        // QFile::copy does not overwrite an existing file.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(templateSource(name), to)) << qPrintable(name);
    }
}

} // namespace ovtest
