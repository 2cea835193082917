/*
 * Runs the file index wizard as a retention worksheet wizard: the base class is given the kind,
 * title and pictures, and finishing passes the summary's choices to the retention report.
 */
#include "wizards/dlgRetentionWiz.h"

#include "reports/PrintReports.h"
#include "ui/WindowMemory.h"

namespace ov {

dlgRetentionWiz::dlgRetentionWiz(QWidget* parent)
    : dlgFileIndexWiz(Kind::Retention, QStringLiteral("Retention Worksheet Wizard"), parent)
{ }

void dlgRetentionWiz::InitWizard()
{
    initReportWizard(QStringLiteral("RetentionWorksheetWizard"),
                     {QStringLiteral("RW_location.bmp"), QStringLiteral("RW_actiondate.bmp"),
                      QStringLiteral("RW_irange.bmp"), QStringLiteral("RW_sort.bmp"), QStringLiteral("RW_empty.bmp")});
}

bool dlgRetentionWiz::AddNewRecord()
{
    PrintRetentionFromWizard(*this);
    // Finishing counts as done whatever the report shows, since the print routine returns no
    // result.
    return true;
}

void PrintRetentionFromWizard(dlgRetentionWiz& w)
{
    const dlgFileIndexWiz::Choices c = w.summaryChoices();
    PrintRetentionReport(c.locID, c.after, c.before, c.first, c.last, c.sortByName, c.showEmpty);
    KeepPreviewUsable(&w);
}

void ShowRetentionWizard(QWidget* parent)
{
    dlgRetentionWiz w(parent);
    RunReportWizard(w);
}

} // namespace ov
