// Printing rich text to a PDF printer: every line once, pages broken between
// lines, the margins where they were asked for, copies, cancel and failure.

#include "guidance/PrintRTF.h"
#include "guidance/frmPrintLists.h"

#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class PrintRtf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, but TearDown still runs. It then clears a
        // runner that was not set here, which does no harm.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        pdf = tmp.filePath("out.pdf");
        // The runner captures this, so it must not outlive the fixture; TearDown replaces it with
        // an empty one.
        ov::setPrintDialogRunner([this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::Letter));
            p.setCopyCount(copies);
            ++dialogs;
            // The printer is fully set up even for Cancelled and Failed. A PDF file that appears
            // after a cancel would therefore mean that PrintRTF ignored the outcome.
            return outcome;
        });
    }
    void TearDown() override { ov::setPrintDialogRunner({}); }

    // Runs pdftotext on the last PDF; the closing "-" sends the text to standard output instead of
    // a file. The extra options must come before the file name.
    QString pdfText(const QStringList& extra = {}) const
    {
        QProcess p;
        p.start("pdftotext", QStringList{"-layout"} + extra + QStringList{pdf, "-"});
        // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in
        // a function that returns one.
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // pdftotext ends each page with a form feed, the last one too, so their number is the number
    // of pages.
    int pageCount() const { return int(pdfText().count(QChar('\f'))); }

    static void fillLines(QTextDocument& doc, int lines)
    {
        QString html;
        for (int i = 1; i <= lines; ++i)
            html += QStringLiteral("<p style='margin:0'>Line %1 of the page</p>").arg(i, 3, 10, QChar('0'));
        doc.setHtml(html);
        doc.setDefaultFont(QFont("DejaVu Sans", 12));
    }

    ovtest::ProgramStateGuard state;
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompter;
    QTemporaryDir tmp;
    QString pdf;
    int copies = 1;
    int dialogs = 0;
    ov::PrintDialogOutcome outcome = ov::PrintDialogOutcome::Accepted;
};

TEST_F(PrintRtf, EveryLineIsPrintedOnceAndPagesBreakBetweenLines)
{
    QTextDocument doc;
    fillLines(doc, 150);
    // The expected message is announced first, because PrintRTF shows it before it returns.
    prompter->expectMessage();
    ASSERT_TRUE(ov::PrintRTF(doc, "Getting Started", 1440, 1440, 1440, 1440));
    EXPECT_EQ(prompter->last().text, "Getting Started has been sent to the printer.");
    const QString text = pdfText();
    for (int i = 1; i <= 150; ++i) {
        const QString line = QStringLiteral("Line %1 of the page").arg(i, 3, 10, QChar('0'));
        // Exactly one: 0 would be a line lost at a page break, 2 a line repeated on the next page.
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
    }
    // A line cut by a page end would lose its letters on one page or the other.
    EXPECT_EQ(text.count(QRegularExpression("Line \\d{3} of the page")), 150);
    // Letter paper is 792 points high. Margins of 1440 twips, an inch each, leave 648, so lines at
    // least 12 points high fit 54 to a page at most, and 150 of them need 3 pages.
    EXPECT_GE(pageCount(), 3);
}

TEST_F(PrintRtf, TheMarginsAreMeasuredFromThePaperEdge)
{
    QTextDocument doc;
    fillLines(doc, 5);
    prompter->expectMessage();
    // The first two margins are twice the other two, so a print that used the one-inch margins
    // throughout would put the first word at 72 points and fail.
    ASSERT_TRUE(ov::PrintRTF(doc, "Margins", 2880, 2880, 1440, 1440));
    // pdftotext -bbox gives word positions in points: 2880 twips is 144 pt.
    const QString bbox = pdfText({"-bbox"});
    const QRegularExpression first("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Line</word>");
    const QRegularExpressionMatch m = first.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.left(400).toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 144.0, 2.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 144.0, 6.0);
}

TEST_F(PrintRtf, TwoCopiesPrintThePagesTwiceAndTellOnce)
{
    QTextDocument doc;
    fillLines(doc, 150);
    copies = 1;
    prompter->expectMessage();
    ASSERT_TRUE(ov::PrintRTF(doc, "Getting Started", 1440, 1440, 1440, 1440));
    // The page count of a single copy is measured, not written down, so the check holds whatever
    // the font's line height gives.
    const int onePass = pageCount();
    copies = 2;
    prompter->expectMessage();
    ASSERT_TRUE(ov::PrintRTF(doc, "Getting Started", 1440, 1440, 1440, 1440));
    // Both prints go to the same file name, so the count covers the second print alone.
    EXPECT_EQ(pageCount(), 2 * onePass);
    EXPECT_EQ(pdfText().count("Line 001 of the page"), 2);
    // One message for each call of PrintRTF, not for each copy: the first call and the two-copy
    // call make 2.
    EXPECT_EQ(prompter->count(), 2);
}

TEST_F(PrintRtf, CancelIsSilentAndAFailureGives10044)
{
    QTextDocument doc;
    fillLines(doc, 3);
    // Cancel is tried first, while the temporary folder has no PDF yet and the prompter has shown
    // nothing; after another print neither check would prove anything.
    outcome = ov::PrintDialogOutcome::Cancelled;
    EXPECT_FALSE(ov::PrintRTF(doc, "Getting Started", 1440, 1440, 1440, 1440));
    EXPECT_EQ(prompter->count(), 0);
    EXPECT_FALSE(QFile::exists(pdf));

    outcome = ov::PrintDialogOutcome::Failed;
    prompter->expectMessage();
    EXPECT_FALSE(ov::PrintRTF(doc, "Getting Started", 1440, 1440, 1440, 1440));
    // An ASSERT, since last() on the next line needs a message to look at.
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_TRUE(prompter->last().text.startsWith("Could not initialize the print job."));
}

TEST_F(PrintRtf, TheListWindowPrintsAListFileOrSaysItIsMissing)
{
    // The path lies in a fresh temporary folder, so the first call finds no file. The same path is
    // then written and printed, which leaves the file's presence as the only difference between
    // the two calls.
    const QString list = tmp.filePath("List3.rtf");
    prompter->expectMessage();
    EXPECT_FALSE(ov::PrintListFile(list));
    EXPECT_EQ(prompter->last().text, "The list could not be printed because the file '" + list
                                         + "' was not found.  Please verify that you have the Orvane CD inserted, "
                                           "and then try to print again.");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\b Moving a paper}\\par Select the item and click Transfer.\\par}");
    // Closing flushes the text to disk before PrintListFile opens the file by name.
    f.close();
    prompter->expectMessage();
    EXPECT_TRUE(ov::PrintListFile(list));
    EXPECT_EQ(prompter->last().text, "The Requested List has been sent to the printer.");
    EXPECT_TRUE(pdfText().contains("Select the item and click Transfer."));
    // Printing through this window must not leave it on the screen.
    EXPECT_FALSE(ov::PrintListsWindow()->isVisible());
}

} // namespace
