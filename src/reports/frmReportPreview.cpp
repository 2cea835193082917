/*
 * Shows the laid out pages of a report in a window of its own, from which they can be printed or
 * saved as a PDF. Preview, printer and PDF draw from the same stored pages. Those pages belong to
 * one page layout, and the two are replaced together when the user prints on other paper; the
 * report's data is kept for that new layout. The toolbar actions drive the preview widget, which
 * calls back to have the pages painted.
 */
#include "reports/frmReportPreview.h"

#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Prompter.h"
#include "reports/ReportPrinter.h"
#include "ui/MainWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace ov {
namespace {

constexpr int kNoPrinterText = 10053;

// A file name out of a window title: letters, digits, blanks and dashes.
QString fileNameFor(const QString& title)
{
    // "Items: A/B" becomes "Items_ A_B.pdf". Runs of blanks shrink to one, and a title with
    // nothing but blanks gives "Report.pdf".
    QString name;
    for (const QChar c : title)
        name += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')) ? c : QLatin1Char('_');
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("Report") : name) + QStringLiteral(".pdf");
}

} // namespace

frmReportPreview::frmReportPreview(LoadedReport report, ReportPages pages, const QPageLayout& layout,
                                   const QString& title, QWidget* owner)
    : QWidget(owner, Qt::Window), m_report(std::move(report)), m_pages(std::move(pages)), m_layout(layout)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(title);

    m_previewPrinter = new QPrinter(QPrinter::HighResolution);
    m_previewPrinter->setOutputFormat(QPrinter::PdfFormat); // never a real printer: it only measures
    m_previewPrinter->setFullPage(true);
    m_previewPrinter->setPageLayout(m_layout);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbrPreview"));
    m_preview = new QPrintPreviewWidget(m_previewPrinter, this);
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_pageText = new QLabel(this);
    m_pageText->setObjectName(QStringLiteral("lblPage"));
    m_pageText->setContentsMargins(8, 0, 8, 0);

    // The object name given here is the key by which action() finds the button's action, so
    // renaming one breaks such lookups.
    auto add = [this](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = m_toolBar->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setToolTip(key.isEmpty()
                          ? text
                          : text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("actFirstPage", QStringLiteral("First"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(1); });
    add("actPreviousPage", QStringLiteral("Previous"), QKeySequence(Qt::Key_PageUp),
        [this] { goToPage(currentPage() - 1); });
    m_toolBar->addWidget(m_pageText);
    add("actNextPage", QStringLiteral("Next"), QKeySequence(Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
    add("actLastPage", QStringLiteral("Last"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { goToPage(pageCount()); });
    m_toolBar->addSeparator();
    add("actZoomIn", QStringLiteral("Zoom In"), QKeySequence(QKeySequence::ZoomIn), [this] { m_preview->zoomIn(); });
    add("actZoomOut", QStringLiteral("Zoom Out"), QKeySequence(QKeySequence::ZoomOut),
        [this] { m_preview->zoomOut(); });
    add("actFitWidth", QStringLiteral("Fit Width"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [this] { m_preview->fitToWidth(); });
    add("actWholePage", QStringLiteral("Whole Page"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [this] { m_preview->fitInView(); });
    m_toolBar->addSeparator();
    add("actPrint", QStringLiteral("&Print..."), QKeySequence(QKeySequence::Print), [this] { printReport(); });
    add("actSavePdf", QStringLiteral("Save as PDF..."), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveAsPdf(); });
    m_toolBar->addSeparator();
    add("actClose", QStringLiteral("&Close"), QKeySequence(Qt::Key_Escape), [this] { close(); });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_toolBar);
    box->addWidget(m_preview, 1);

    // Connected before updatePreview() below, because that call emits paintRequested; without the
    // connection the first preview would have no pages.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &frmReportPreview::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &frmReportPreview::updatePageText);
    m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    resize(900, 700);
    m_preview->updatePreview();
    updatePageText();
    m_preview->setFocus();
}

frmReportPreview::~frmReportPreview()
{
    // The preview widget works on m_previewPrinter, so it has to go first. Left to the base class
    // as a child, it would be deleted only after the printer. The null pointer keeps currentPage()
    // and updatePageText() from using it afterwards.
    delete m_preview;
    m_preview = nullptr;
    delete m_previewPrinter;
}

void frmReportPreview::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Back to the window the user was in: a window manager may activate
    // none of its own when a window closes.
    QPointer<QWidget> back = parentWidget() ? parentWidget() : mainWindowParts().window.data();
    // The activation waits for the event loop, so that closing is finished by then. By that time
    // the other window may be gone, which the QPointer shows, or a modal dialog may be open, which
    // must keep the focus.
    if (back && back->isVisible())
        QTimer::singleShot(0, back, [back] {
            if (back && !QApplication::activeModalWidget())
                back->activateWindow();
        });
}

int frmReportPreview::currentPage() const
{
    return m_preview ? m_preview->currentPage() : 1;
}

void frmReportPreview::goToPage(int page)
{
    // Previous on page 1 asks for page 0 and Next on the last page for one too many; both stay
    // where they are.
    m_preview->setCurrentPage(qBound(1, page, pageCount()));
    updatePageText();
}

QAction* frmReportPreview::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void frmReportPreview::updatePageText()
{
    if (m_pageText && m_preview)
        m_pageText->setText(QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount()));
}

bool frmReportPreview::relayoutFor(const QPageLayout& layout)
{
    // Compares the measurements of the paper, not its name, and the orientation. Other margins
    // alone cause no new layout.
    if (layout.pageSize().isEquivalentTo(m_layout.pageSize()) && layout.orientation() == m_layout.orientation())
        return true;
    // Laid out into a local first: on failure m_pages and m_layout remain the old matching pair. A
    // new layout carries today's date, not that of the first one.
    ReportPages pages;
    QString error;
    if (!LayoutReport(m_report.tpl, m_report.data, m_report.values, layout, today(), pages, error))
        return false;
    m_pages = std::move(pages);
    m_layout = layout;
    return true;
}

void frmReportPreview::paintPages(QPrinter* printer)
{
    RenderReport(*printer, m_pages);
}

void frmReportPreview::printReport()
{
    if (!ReportPrinterAvailable()) {
        ShowMessage(kNoPrinterText);
        return;
    }
    // This is a reference, so the paper and page range chosen in the dialog are already in the
    // printer when printTo() reads them.
    QPrinter& printer = ReportPrinter();
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printTo(printer))
        ShowMessage(QStringLiteral("The report could not be printed."));
}

bool frmReportPreview::printTo(QPrinter& printer)
{
    // The pages follow the paper and orientation the printer has now.
    if (relayoutFor(printer.pageLayout())) {
        m_previewPrinter->setPageLayout(m_layout);
        m_preview->updatePreview();
        updatePageText();
    }
    ReportPages chosen;
    chosen.paper = m_pages.paper;
    // A range without a first page counts as the whole report, and one without a last page runs to
    // the end.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int from = range ? printer.fromPage() : 1;
    const int to = range && printer.toPage() > 0 ? printer.toPage() : pageCount();
    // Page numbers start at 1, list positions at 0: from 2 to 4 takes positions 1 to 3. The range
    // was chosen before the new layout, which may have fewer pages, hence the second limit.
    for (int i = from; i <= to && i <= pageCount(); ++i)
        chosen.pages << m_pages.pages.at(i - 1);
    return RenderReport(printer, chosen);
}

void frmReportPreview::saveAsPdf()
{
    FilePrompt p;
    p.mode = FilePrompt::Mode::Save;
    p.title = QStringLiteral("Save as PDF");
    p.filters = QStringList{QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("All Files (*)")};
    p.startDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    p.defaultName = fileNameFor(windowTitle());
    p.defaultSuffix = QStringLiteral("pdf");
    p.pathMustExist = true;
    p.confirmOverwrite = true;
    const QString path = prompter().fileName(p);
    // An empty path means that no file was chosen, so there is nothing to report.
    if (path.isEmpty())
        return;
    if (!writePdf(path))
        ShowMessage(QStringLiteral("The report could not be saved in the file '<%>'."),
                    {QDir::toNativeSeparators(path)});
}

bool frmReportPreview::writePdf(const QString& path) const
{
    // Uses the current pair of pages and layout, so after printing on other paper the PDF has that
    // paper too.
    return WriteReportPdf(path, m_pages, m_layout, windowTitle());
}

} // namespace ov
