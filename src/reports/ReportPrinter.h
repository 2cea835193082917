#pragma once
// The printer reports print on, and whether the desktop has one at all.

#include <QPageLayout>

#include <optional>

class QPrinter;

namespace ov {

// The program's printer: the default printer (page size and orientation as
// Printer Setup leaves them), drawn on from the paper's corner.
QPrinter& ReportPrinter();
// The page the reports are laid out on: the printer's when there is one,
// else Letter or A4 after the locale.
QPageLayout ReportPageLayout();
// A printer is installed. Tests may answer for the desktop.
bool ReportPrinterAvailable();
void setReportPrinterAvailableForTests(std::optional<bool> available);

} // namespace ov
