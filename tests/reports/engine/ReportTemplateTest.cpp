// The template reader: the shipped templates, and templates that cannot be
// used, each refused with the file and the line.

#include "reports/engine/ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The macro is a string literal joined to the path by the compiler, so the templates are read from
// the source tree and not from an installed copy.
const QString kSource = QStringLiteral(OV_TEST_SOURCE_DIR "/resources/reports/");

TEST(ReportTemplate, ShippedTemplatesReadAndShowTheDatabase)
{
    // A template that cannot be read ends the whole test at that point, and the trace gives its
    // name. A new template has to be added to this list to be covered.
    for (const char* name : {"browser.rpt", "catlist.rpt", "loclist.rpt", "transfer.rpt", "index.rpt", "bigindex.rpt",
                             "itemlist.rpt", "retent.rpt"}) {
        SCOPED_TRACE(name);
        ov::ReportTemplate tpl;
        QString error;
        ASSERT_TRUE(ov::ReadReportTemplate(kSource + QLatin1String(name), tpl, error)) << qPrintable(error);
        EXPECT_FALSE(tpl.title.isEmpty());
        EXPECT_GE(tpl.columns.size(), 3);
        // The header lines are joined first, so the placeholder may stand anywhere in any of them.
        EXPECT_TRUE(tpl.headerLines.join(QLatin1Char(' ')).contains(QLatin1String("{DATABASE}")));
    }
    ov::ReportTemplate browser;
    QString error;
    ASSERT_TRUE(ov::ReadReportTemplate(kSource + QStringLiteral("browser.rpt"), browser, error));
    // This looks for a whole list entry, so here the subtitle placeholder must be a header line of
    // its own.
    EXPECT_TRUE(browser.headerLines.contains(QStringLiteral("{SUBTITLE}")));
    ov::ReportTemplate big;
    ASSERT_TRUE(ov::ReadReportTemplate(kSource + QStringLiteral("bigindex.rpt"), big, error));
    // Stops the test unless there is exactly one group, because the next lines index it.
    ASSERT_EQ(big.groups.size(), 1);
    EXPECT_EQ(big.groups[0].field, QStringLiteral("LocName"));
    EXPECT_TRUE(big.groups[0].newPage);
}

TEST(ReportTemplate, UnusableTemplatesNameFileAndLine)
{
    // A template text with the line its error must name and a piece of the message to look for.
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"not well formed", "<report title=\"A\">\n<columns>\n<column field=\"X\"\n</columns>\n</report>\n", 4, ""},
        {"not a template", "<?xml version=\"1.0\"?>\n<html/>\n", 2, "not a report template"},
        {"unknown element", "<report>\n<columns>\n<colum field=\"X\"/>\n</columns>\n</report>\n", 3,
         "unknown element <colum>"},
        {"column without field",
         "<report>\n<columns>\n<column field=\"A\"/>\n<column heading=\"B\"/>\n</columns>\n</report>\n", 4,
         "needs the attribute 'field'"},
        {"bad width", "<report>\n<columns>\n<column field=\"A\" width=\"wide\"/>\n</columns>\n</report>\n", 3, "width"},
        {"bad format", "<report>\n<columns>\n<column field=\"A\" format=\"money\"/>\n</columns>\n</report>\n", 3,
         "unknown format 'money'"},
        {"unknown attribute",
         "<report>\n<group field=\"G\" sort=\"up\"/>\n<columns><column field=\"A\"/></columns>\n</report>\n", 2,
         "unknown attribute 'sort'"},
        {"no columns", "<report title=\"A\">\n<header><line>x</line></header>\n</report>\n", 3, "no columns"},
        {"empty file", "", 1, ""},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file, so it is opened with Truncate to leave nothing of a
        // longer earlier text. The blank in the name checks that the message gives the path whole.
        const QString path = dir.filePath(QStringLiteral("bad report.rpt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // Closed before reading, because the reader opens the file by its path and buffered text
        // might not be on disk yet.
        f.close();
        ov::ReportTemplate tpl;
        QString error;
        EXPECT_FALSE(ov::ReadReportTemplate(path, tpl, error));
        // The start of the message is fixed exactly, with path and line; the reason may stand
        // anywhere in it.
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("The report file '%1' cannot be used: line %2: ").arg(path).arg(c.line)))
            << qPrintable(error);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << qPrintable(error);
    }
    ov::ReportTemplate tpl;
    QString error;
    // A file that is not there has no line to name, so its message differs from the one for
    // unusable content.
    EXPECT_FALSE(ov::ReadReportTemplate(dir.filePath(QStringLiteral("missing.rpt")), tpl, error));
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("The report file '%1' cannot be read").arg(dir.filePath(QStringLiteral("missing.rpt")))))
        << qPrintable(error);
}

TEST(ReportTemplate, FillReportText)
{
    // The value contains braces itself: inserted text must not be searched for placeholders again,
    // so {x} stays as it is.
    const QHash<QString, QString> values{{QStringLiteral("DATABASE"), QStringLiteral("home {x}.ovd")}};
    EXPECT_EQ(ov::FillReportText(QStringLiteral("Database: {DATABASE}"), values),
              QStringLiteral("Database: home {x}.ovd"));
    // A name without a value is replaced by nothing, and a brace that is never closed stays as
    // text, so "{SUBTITLE}|{ open" becomes "|{ open".
    EXPECT_EQ(ov::FillReportText(QStringLiteral("{SUBTITLE}|{ open"), values), QStringLiteral("|{ open"));
}

} // namespace
