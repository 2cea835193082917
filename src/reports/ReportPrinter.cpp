/*
 * Supplies the printer and the page layout for reports, with a default layout when no printer is
 * available or its layout is invalid.
 */
#include "reports/ReportPrinter.h"

#include "reports/engine/ReportLayout.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace ov {
namespace {

// Empty means that the desktop is asked; a value replaces that answer until it is reset.
std::optional<bool>& availableOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

QPrinter& ReportPrinter()
{
    // Created on first use and kept, so later calls get the same printer with its settings.
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer->setFullPage(true);
    }
    return *printer;
}

QPageLayout ReportPageLayout()
{
    // Asked first so that no QPrinter is created without a printer.
    if (!ReportPrinterAvailable())
        return DefaultReportPageLayout();
    QPageLayout layout = ReportPrinter().pageLayout();
    return layout.isValid() ? layout : DefaultReportPageLayout();
}

bool ReportPrinterAvailable()
{
    if (availableOverride())
        return *availableOverride();
    return !QPrinterInfo::availablePrinters().isEmpty();
}

void setReportPrinterAvailableForTests(std::optional<bool> available)
{
    availableOverride() = available;
}

} // namespace ov
