#include "guidance/PrintRTF.h"

#include "common/Messages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace ov {
namespace {

PrintDialogRunner& runner()
{
    static PrintDialogRunner r;
    return r;
}

PrintDialogOutcome systemPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return dialog.exec() == QDialog::Accepted ? PrintDialogOutcome::Accepted : PrintDialogOutcome::Cancelled;
}

} // namespace

void setPrintDialogRunner(PrintDialogRunner r)
{
    runner() = std::move(r);
}

bool PrintDocumentPages(const QTextDocument& document, QPrinter& printer, int copies, int leftTwips, int topTwips,
                        int rightTwips, int bottomTwips)
{
    // The painter's origin is the printable area's corner; the margins are
    // measured from the paper's edge, so the unprintable offsets come off.
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const double offsetX = printable.left() - paper.left();
    const double offsetY = printable.top() - paper.top();
    const double left = leftTwips * dpiX / 1440.0 - offsetX;
    const double top = topTwips * dpiY / 1440.0 - offsetY;
    const double right = paper.width() - rightTwips * dpiX / 1440.0 - offsetX;
    const double bottom = paper.height() - bottomTwips * dpiY / 1440.0 - offsetY;
    const QSizeF area(std::max(1.0, right - left), std::max(1.0, bottom - top));

    std::unique_ptr<QTextDocument> doc(document.clone());
    doc->documentLayout()->setPaintDevice(&printer);
    doc->setDocumentMargin(0);
    doc->setPageSize(area);
    const int pages = std::max(1, doc->pageCount());

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int page = 0; page < pages; ++page) {
            if (!first)
                printer.newPage();
            first = false;
            painter.save();
            painter.setClipRect(QRectF(QPointF(left, top), area));
            painter.translate(left, top - page * area.height());
            // A line that merely touches the page's edge belongs to the next
            // page; drawn here as well it would be clipped from sight but
            // still be in the printer's text.
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, page * area.height() + 1, area.width(), area.height() - 2);
            doc->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    painter.end();
    return true;
}

bool PrintRTF(const QTextDocument& document, const QString& documentName, int leftTwips, int topTwips, int rightTwips,
              int bottomTwips)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(documentName);
    const PrintDialogOutcome outcome = runner() ? runner()(printer) : systemPrintDialog(printer);
    if (outcome == PrintDialogOutcome::Cancelled)
        return false;
    if (outcome == PrintDialogOutcome::Failed || !printer.isValid()) {
        ErrorMessage(10044);
        return false;
    }
    // The copies are printed here, one after the other, not by the printer.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    if (!PrintDocumentPages(document, printer, copies, leftTwips, topTwips, rightTwips, bottomTwips)) {
        ErrorMessage(10044);
        return false;
    }
    ShowMessage(10006, {documentName});
    return true;
}

} // namespace ov
