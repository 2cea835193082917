#pragma once
// The label wizard: the location, the label stock, the fields each label
// shows and all containers or a range; on its last step the first free label
// of a partly used sheet, and beside the stock the offsets that align the
// printer with it. The window stays open after each preview.

#include "wizards/WizardWindow.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ov {

struct LabelOptions;

class dlgLabelWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit dlgLabelWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    void SwitchToSummary() override;
    void SwitchToSteps() override;
    bool AddNewRecord() override;
    bool UpdateExistingRecord() override { return false; }
    QWidget* firstField(int element) const override;

    // Fills both range lists with the location's containers, the first and
    // the last chosen.
    void FillContainerRange(int locID);
    // A location and a label size chosen on the summary page.
    bool ValidateLabels();
    // The template of the summary's size and fields; empty for none.
    QString chosenTemplate() const;
    // The summary's start position and offsets.
    LabelOptions chosenOptions() const;
    // The alignment page of the chosen stock.
    void printAlignmentPage();

    // Element 1 on its step page, element 0 on the summary page.
    QComboBox* cboLocation[2]{};
    QComboBox* cboLabelSize[2]{};
    QGroupBox* fraFields[2]{};
    QCheckBox* chkLocation[2]{};
    QCheckBox* chkItemID[2]{};
    QCheckBox* chkItemName[2]{};
    QGroupBox* fraHowMany[2]{};
    QRadioButton* optPrintAll[2]{};
    QRadioButton* optPrintRange[2]{};
    QComboBox* cboStart[2]{};
    QComboBox* cboEnd[2]{};
    QSpinBox* spnStartRow[2]{};
    QSpinBox* spnStartColumn[2]{};
    QDoubleSpinBox* spnOffsetAcross[2]{};
    QDoubleSpinBox* spnOffsetDown[2]{};
    QPushButton* btnAlignment[2]{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyFields(int from, int to);
    void locationChosen(int element);
    void sizeChosen(int element);
    QString templateOf(int element) const;
};

// The finishing routine: the summary's choices to PrintLabels, or message
// 11007 for a size that is not in the table.
void PrintLabelsFromWizard(dlgLabelWiz& w);

// The opener of the Reports menu's "Print &Labels ...".
void ShowLabelWizard(QWidget* parent = nullptr);

} // namespace ov
