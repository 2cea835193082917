/*
 * Runs the report wizard of its base class with its own pictures and sends the summary's choices
 * to the item list report.
 */
#include "wizards/dlgItemListWiz.h"

#include "reports/PrintReports.h"
#include "ui/WindowMemory.h"

namespace ov {

// The flag is set before the window is shown, because changing a window flag hides a visible
// widget.
dlgItemListWiz::dlgItemListWiz(QWidget* parent)
    : dlgFileIndexWiz(Kind::ItemList, QStringLiteral("Item List Wizard"), parent)
{
    // The close box closes the window as Cancel does.
    setWindowFlag(Qt::WindowCloseButtonHint, true);
}

void dlgItemListWiz::InitWizard()
{
    // Six pictures in step order, since initReportWizard matches them by position.
    initReportWizard(QStringLiteral("ItemListWizard"),
                     {QStringLiteral("IL_location.bmp"), QStringLiteral("IL_category.bmp"),
                      QStringLiteral("IL_actiondate.bmp"), QStringLiteral("IL_irange.bmp"),
                      QStringLiteral("IL_sort.bmp"), QStringLiteral("IL_empty.bmp")});
}

bool dlgItemListWiz::AddNewRecord()
{
    PrintItemListFromWizard(*this);
    return true;
}

void PrintItemListFromWizard(dlgItemListWiz& w)
{
    // Same order of work as the file index: take the choices, print, then tie the preview to the
    // wizard.
    const dlgFileIndexWiz::Choices c = w.summaryChoices();
    PrintItemListReport(c.locID, c.catID, c.after, c.before, c.first, c.last, c.sortByName, c.showEmpty);
    KeepPreviewUsable(&w);
}

void ShowItemListWizard(QWidget* parent)
{
    dlgItemListWiz w(parent);
    RunReportWizard(w);
}

} // namespace ov
