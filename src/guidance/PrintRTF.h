#pragma once
// Printing of a rich-text page: the system print dialog, then the text laid
// out page by page inside margins given in twips. Used by the
// getting-started window and by the tutorial's printable lists.

#include <QString>

#include <functional>

class QPrinter;
class QTextDocument;

namespace ov {

enum class PrintDialogOutcome { Accepted, Cancelled, Failed };

// The print dialog; tests put in one that sets up a PDF printer. An empty
// function brings back the system dialog.
using PrintDialogRunner = std::function<PrintDialogOutcome(QPrinter& printer)>;
void setPrintDialogRunner(PrintDialogRunner runner);

// Lays the document out on the printer's pages, margins in twips measured
// from the paper's edges, and prints it `copies` times in one print job.
// Pages break between lines. False when the printer would not start.
bool PrintDocumentPages(const QTextDocument& document, QPrinter& printer, int copies, int leftTwips, int topTwips,
                        int rightTwips, int bottomTwips);

// The print dialog (one copy proposed, no selection, page range or print to
// file), then the pages; message 10006 names the document when it went to
// the printer. A cancel is silent; a failure gives message 10044. True when
// the document was printed.
bool PrintRTF(const QTextDocument& document, const QString& documentName, int leftTwips, int topTwips, int rightTwips,
              int bottomTwips);

} // namespace ov
