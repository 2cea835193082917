#pragma once
// The location wizard: creates a storage location or changes one (name and
// notes, default review frequency, capacity, browser tab).

#include "wizards/WizardWindow.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ov {

struct LocationFields;

class dlgLocationWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit dlgLocationWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    void SwitchToSummary() override;
    void SwitchToSteps() override;
    bool AddNewRecord() override;
    bool UpdateExistingRecord() override;
    QWidget* firstField(int element) const override;

    // Element 1 on its step page, element 0 on the summary page.
    QLineEdit* txtName[2]{};
    QPlainTextEdit* txtNotes[2]{};
    QComboBox* cboReviewFreq[2]{};
    QLineEdit* txtCapacity[2]{};
    QCheckBox* chkViewable[2]{};
    QLabel* lblLocID = nullptr;

    // Puts the location's stored values into both elements of each pair;
    // the Trash keeps only its tab setting changeable. False when the
    // location cannot be read.
    bool loadLocation(int locID);

private:
    void copyFields(int from, int to);
    LocationFields summaryFields() const;
    bool finish(bool adding);
    void reviewFreqChosen(int element, const QString& text);
};

// Opens the wizard: without a number to make a new location, with one to
// change it. True when the wizard finished (the location was saved).
bool ShowLocationWizard(std::optional<int> locID = std::nullopt, QWidget* parent = nullptr);

} // namespace ov
