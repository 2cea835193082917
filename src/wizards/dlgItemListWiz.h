#pragma once
// The item list wizard: the file index wizard's steps for the item list
// report; this window also has a close box.

#include "wizards/dlgFileIndexWiz.h"

namespace ov {

class dlgItemListWiz : public dlgFileIndexWiz {
    Q_OBJECT
public:
    explicit dlgItemListWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    bool AddNewRecord() override;
};

// The finishing routine: the summary's choices to PrintItemListReport.
void PrintItemListFromWizard(dlgItemListWiz& w);

// The opener of the Reports menu's "&Item List Report ...".
void ShowItemListWizard(QWidget* parent = nullptr);

} // namespace ov
