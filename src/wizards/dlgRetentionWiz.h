#pragma once
// The retention worksheet wizard: the file index wizard's steps without the
// category, for the retention worksheet. Its location list has no "All
// Locations": nothing chosen means every location.

#include "wizards/dlgFileIndexWiz.h"

namespace ov {

class dlgRetentionWiz : public dlgFileIndexWiz {
    Q_OBJECT
public:
    explicit dlgRetentionWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    bool AddNewRecord() override;
};

// The finishing routine: the summary's choices to PrintRetentionReport.
void PrintRetentionFromWizard(dlgRetentionWiz& w);

// The opener of the Reports menu's "&Retention Worksheet ...".
void ShowRetentionWizard(QWidget* parent = nullptr);

} // namespace ov
