#pragma once
// The transfer wizard: moves or duplicates the containers selected in the
// browser into another location, with an action date for the new place and
// with or without a later confirmation.

#include "wizards/WizardWindow.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace ov {

class dlgXferWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit dlgXferWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    void SwitchToSummary() override;
    void SwitchToSteps() override;
    bool AddNewRecord() override;
    // The wizard only makes new transfers.
    bool UpdateExistingRecord() override { return false; }
    QWidget* firstField(int element) const override;
    bool stepFieldsValid(int step) override;

    // A target chosen that has an empty container.
    bool ValidateTransfer();

    // The containers to transfer (Items.ID), as selected in the browser.
    void setSelectedRows(const QList<int>& itemRecIDs) { m_rows = itemRecIDs; }
    const QList<int>& selectedRows() const { return m_rows; }

    // Element 1 on its step page, element 0 on the summary page.
    QGroupBox* fraType[2]{};
    QRadioButton* optMove[2]{};
    QRadioButton* optDuplicate[2]{};
    QComboBox* cboLocations[2]{};
    QComboBox* cboActionDate[2]{};
    QCheckBox* chkReqConfirmation[2]{};

private:
    void copyFields(int from, int to);
    void actionDateChosen(int element, const QString& text);
    // The action date box holds an entry of its list or a date; else 10007
    // and the focus back in the box.
    bool actionDateValid(int element);

    QList<int> m_rows;
};

// Opens the wizard on the selected containers. True when the transfers were
// made (the wizard finished).
bool ShowTransferWizard(const QList<int>& itemRecIDs, QWidget* parent = nullptr);

} // namespace ov
