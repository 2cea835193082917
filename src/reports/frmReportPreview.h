#pragma once
// The preview window of one report: its pages as they will print, page by
// page or zoomed, with Print (the system print dialog), Save as PDF and
// Close. It keeps its rows and pages, so it stays usable whatever happens to
// the databases after it opened.

#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportLayout.h"

#include <QPageLayout>
#include <QWidget>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace ov {

class frmReportPreview : public QWidget {
    Q_OBJECT
public:
    frmReportPreview(LoadedReport report, ReportPages pages, const QPageLayout& layout, const QString& title,
                     QWidget* owner);
    ~frmReportPreview() override;

    int pageCount() const { return int(m_pages.pages.size()); }
    int currentPage() const; // 1 upward
    void goToPage(int page);
    const ReportPages& pages() const { return m_pages; }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }
    QAction* action(const QString& objectName) const;

    // The toolbar's commands.
    void printReport();
    // Prints the pages (the printer's page range, when it has one), laid out
    // again first when the printer's paper differs from the preview's.
    bool printTo(QPrinter& printer);
    // Asks for a file through the Prompter and writes the pages there.
    void saveAsPdf();
    bool writePdf(const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void paintPages(QPrinter* printer);
    // Lays the report out again when a printer's page differs.
    bool relayoutFor(const QPageLayout& layout);
    void updatePageText();

    LoadedReport m_report;
    ReportPages m_pages;
    QPageLayout m_layout;
    QPrinter* m_previewPrinter = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_pageText = nullptr;
};

} // namespace ov
