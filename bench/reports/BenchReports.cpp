// Reports at scale: an item list of 10,000 filed containers, from its
// statement to a PDF file (report table, rows read, pages laid out and
// written), and from the report routine to the first page of its preview
// painted. Next to them, bare SQLCipher reading the same rows in the same
// run: the part of the time that is only the data. The closing lines give
// the times against their budgets (PDF under 3 s, first page under 1 s).

#include "common/WindowBench.h"

#include "common/Settings.h"
#include "filing/Locations.h"
#include "filing/Transaction.h"
#include "reports/PrintReports.h"
#include "reports/ReportControl.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportStatements.h"
#include "reports/frmReportPreview.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Also the number of rows each measurement expects back, so it must not change after the database
// is made.
int g_rows = 10000;
bool g_failed = false;
ovbench::BestTimes g_best;
QString g_path;
QString g_pdf;
// Set by makeDatabase and used by the report query, the preview and the raw query, so that all
// three select the same containers.
int g_locID = 0;
sqlite3* g_raw = nullptr;

bool makeDatabase(const QString& path)
{
    dao::Database* db = ovbench::makeCurrentDatabase(path);
    if (!db)
        return false;
    ov::FilingTransaction tx;
    g_locID = ov::SaveLocation(0, QStringLiteral("Archive"), QString(), g_rows, true, QStringLiteral("Monthly"));
    if (g_locID < 0 || !ov::SetLocationCapacity(g_locID, g_rows))
        return false;
    // Every container is filed, because the raw query leaves out status 0 and its row count is
    // compared with g_rows.
    if (!db->Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='Bank statement ' & TextItemID, "
                                    "Keywords='bank, monthly, statement', ActionDate=#1/31/99# WHERE LocID=%1")
                         .arg(g_locID)))
        return false;
    return tx.commit();
}

// The arguments must match those of PrintItemListReport in firstPreviewPage; otherwise the PDF and
// the preview would measure different selections.
ov::clsQuery itemList()
{
    return ov::ItemReportQuery(g_locID, -1, QString(), QString(), QString(), QString(), true, false);
}

double toPdf()
{
    // The file of the previous iteration is removed before the timer starts, so each run writes a
    // new one.
    QFile::remove(g_pdf);
    QElapsedTimer t;
    t.start();
    ov::clsQuery q = itemList();
    // Fills the report table first, since the job below takes its rows from the report database
    // and not from the filing database.
    if (!ov::CreateReportTable(q)) {
        g_failed = true;
        return 0;
    }
    ov::ReportJob job;
    job.ReportFileName = ov::ReportTemplatePath(QStringLiteral("itemlist.rpt"));
    job.DataFile = ov::ReportDatabasePath();
    job.Formulas = QStringList{QStringLiteral("DATABASE=\"bench.ovd\"")};
    ov::LoadedReport report;
    QString error;
    ov::ReportPages pages;
    // The same layout goes to LayoutReport and WriteReportPdf, so the pages are written at the
    // size they were laid out for.
    const QPageLayout layout = ov::DefaultReportPageLayout();
    // The steps run in order and stop at the first failure. LoadReport signals success with 0,
    // while the other two return true. The date is fixed, so the layout does not depend on the day
    // of the run.
    if (ov::LoadReport(job, report, error) != 0
        || !ov::LayoutReport(report.tpl, report.data, report.values, layout, QDate(2026, 12, 21), pages, error)
        || !ov::WriteReportPdf(g_pdf, pages, layout, QStringLiteral("Item List"))) {
        std::fprintf(stderr, "report failed: %s\n", error.toLocal8Bit().constData());
        g_failed = true;
        return 0;
    }
    const double s = t.nsecsElapsed() / 1e9;
    // Checked after the clock is read: a report that lost rows would look fast, so it fails the
    // run.
    if (report.data.rows.size() != g_rows)
        g_failed = true;
    return s;
}

double firstPreviewPage()
{
    QElapsedTimer t;
    t.start();
    ov::PrintItemListReport(g_locID, -1, QString(), QString(), QString(), QString(), true, false);
    // The report routine does not hand back its window, so the preview is picked up from the
    // report control. None there means the report did not get as far as a window.
    ov::frmReportPreview* p = ov::reportControl().LastPreview;
    if (!p) {
        g_failed = true;
        return 0;
    }
    // Paints the preview into a pixmap at once, so the time ends with a page drawn and not just
    // with a window created.
    benchmark::DoNotOptimize(p->grab());
    const double s = t.nsecsElapsed() / 1e9;
    // A lower bound on the length, reckoned at no more than 80 rows a page: 10,000 rows need at
    // least 125 pages, 200 rows at least 2. The preview widget must also hold as many pages as the
    // window reports.
    if (p->pageCount() < g_rows / 80 || p->previewWidget()->pageCount() != p->pageCount())
        g_failed = true;
    // Each iteration opens a preview of its own, so this one is deleted, after the time is taken,
    // to keep them from piling up.
    delete p;
    return s;
}

double rawRows()
{
    QElapsedTimer t;
    t.start();
    // arg() replaces only the lowest marker, %1. The %10 in '%10s' also reads as a marker and
    // survives because arg() is called just once; a second call would overwrite it. In SQLite the
    // printf then pads '9' to ten characters.
    const QByteArray sql =
        QStringLiteral(
            "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, Items.CatID, "
            "Locations.LocName, Categories.CatName, Locations.LocName || printf('%10s', Items.TextItemID) FROM (Items "
            "LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
            "Locations.LocID WHERE Items.LocID=%1 AND Items.Status <> 0 ORDER BY Items.ItemName, Items.NumItemID")
            .arg(g_locID)
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_raw, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query: %s\n", sqlite3_errmsg(g_raw));
        g_failed = true;
        return 0;
    }
    // Asks for one row more than expected: 10,001 wanted and 10,000 read proves that the result
    // has ended and holds no extra rows.
    if (ovbench::readFirstRows(st, g_rows + 1) != g_rows)
        g_failed = true;
    return t.nsecsElapsed() / 1e9;
}

// One loop serves all three measurements. The function returns seconds, and the name is the key
// under which main finds the time.
void BM(benchmark::State& state, double (*measure)(), const char* name)
{
    for (auto _ : state) {
        const double s = measure();
        state.SetIterationTime(s);
        g_best.record(name, s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = ovbench::takeFlag(argc, argv, "--smoke");
    if (smoke)
        g_rows = 200;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ov::setIniFilePath(QDir(dir.path()).filePath(QStringLiteral("orvdesk.ini")));
    ov::LoadOptions();
    ovbench::QuietPrompter prompter(g_failed);
    ov::installPrompter(&prompter);
    // The shipped templates in a report directory of the run.
    const QString reports = QDir(dir.path()).filePath(QStringLiteral("Reports"));
    // QFile::copy does not create directories, so this one must exist before the templates are
    // copied. They come from the source tree, whose path is compiled in, so that tree has to be
    // present at run time.
    QDir().mkpath(reports);
    for (const char* name : {"itemlist.rpt"})
        QFile::copy(QStringLiteral(OV_SOURCE_DIR "/resources/reports/") + QLatin1String(name),
                    QDir(reports).filePath(QLatin1String(name)));
    ov::directories().ReportDir = reports + QLatin1Char('/');
    g_path = QDir(dir.path()).filePath(QStringLiteral("bench.ovd"));
    g_pdf = QDir(dir.path()).filePath(QStringLiteral("items.pdf"));
    std::fprintf(stderr, "making a location of %d filed containers...\n", g_rows);
    if (!makeDatabase(g_path)) {
        std::fprintf(stderr, "set-up failed: %s\n", dao::Err().Description.toLocal8Bit().constData());
        return 1;
    }
    if (!ovbench::openRawReader(g_path, &g_raw)) {
        std::fprintf(stderr, "raw open failed\n");
        return 1;
    }
    const int iterations = smoke ? 1 : 5;
    benchmark::RegisterBenchmark("reports/item_list_to_pdf", BM, toPdf, "pdf")
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reports/first_preview_page", BM, firstPreviewPage, "preview")
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("raw/item_list_rows", BM, rawRows, "raw")
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The raw time is the divisor of both ratios; if it is 0 they print as 0.0.
    const double raw = g_best["raw"];
    if (g_best.has("pdf"))
        std::printf("item list of %d rows to PDF: %7.1f ms (budget 3000 ms), bare SQLCipher reading the rows %6.1f ms, "
                    "ratio %.1f\n",
                    g_rows, g_best["pdf"] * 1e3, raw * 1e3, raw > 0 ? g_best["pdf"] / raw : 0.0);
    if (g_best.has("preview"))
        std::printf("item list of %d rows, first preview page: %7.1f ms (budget 1000 ms), ratio %.1f\n", g_rows,
                    g_best["preview"] * 1e3, raw > 0 ? g_best["preview"] / raw : 0.0);
    sqlite3_close(g_raw);
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    dao::Workspaces(0)->Close();
    // The times are in seconds, so the limits are 3 s and 1 s. A smoke run is exempt, since 200
    // rows measured once say nothing about the budgets. Going over makes the exit code 1.
    if (!smoke && (g_best["pdf"] > 3.0 || g_best["preview"] > 1.0)) {
        std::fprintf(stderr, "over budget\n");
        g_failed = true;
    }
    return g_failed ? 1 : 0;
}
